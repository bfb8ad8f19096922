// Where the flow layer writes its text: the integration report, "Eroor" and
// "Hiba" go to the report stream (standard output unless redirected), the
// solver's own messages to the message stream (standard error unless
// redirected). The choice is per thread, so that each worker of a parallel
// proof can collect the text of the box it maps.
#pragma once

#include <iosfwd>

std::ostream& FlowReportStream();
std::ostream& FlowMessageStream();

// Redirects the calling thread's two streams for its lifetime.
class FlowStreamRedirect {
 public:
  FlowStreamRedirect(std::ostream& report, std::ostream& messages);
  FlowStreamRedirect(const FlowStreamRedirect&) = delete;
  FlowStreamRedirect& operator=(const FlowStreamRedirect&) = delete;
  ~FlowStreamRedirect();

 private:
  std::ostream* saved_report_;
  std::ostream* saved_messages_;
};
