/*
 * Keeps one pointer per stream and thread, null meaning the standard stream. Redirects nest by
 * saving the pointers they replace, so they must end in reverse order, and the streams given must
 * outlive them.
 */
#include "flow/flow_streams.h"

#include <iostream>

namespace {

thread_local std::ostream* report_stream = nullptr;
thread_local std::ostream* message_stream = nullptr;

}  // namespace

std::ostream& FlowReportStream() { return report_stream != nullptr ? *report_stream : std::cout; }
std::ostream& FlowMessageStream() { return message_stream != nullptr ? *message_stream : std::cerr; }

FlowStreamRedirect::FlowStreamRedirect(std::ostream& report, std::ostream& messages)
    : saved_report_(report_stream), saved_messages_(message_stream) {
  report_stream = &report;
  message_stream = &messages;
}

FlowStreamRedirect::~FlowStreamRedirect() {
  report_stream = saved_report_;
  message_stream = saved_messages_;
}
