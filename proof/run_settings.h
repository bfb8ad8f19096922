// The settings of one run of the program, chosen on its command line and read
// by every Proof call. The defaults are the program without arguments, except
// that the bisection runs on one thread unless a run asks for more.
#pragma once

#include <iosfwd>
#include <string>

#include "flow/pendulum_parameters.h"
#include "proof/statement_outcome.h"

struct RunSettings {
  std::string result_dir = "Result";     // where the result files go
  int jobs = 1;                          // workers of the bisection; <= 0: every core
  bool reports = true;                   // the solver's integration reports on standard output
  std::ostream* messages = nullptr;      // the solver's messages; null: standard error
  StatementObserver* observer = nullptr; // told about every statement; may be null
  // The statements are proved for every (c, A) of this box. Other than the
  // default, the boxes of the bisection get the two parameter components.
  PendulumParameters parameters = DefaultParameters();
  bool drawings = true;                  // write the four drawings of every statement
  bool console = true;                   // the boxes of a failure on standard output
  bool refute = false;                   // look for a refutation of a failed statement
};

// The settings in force; the defaults until a ScopedRunSettings is alive.
const RunSettings& CurrentRunSettings();

// Puts settings in force for its lifetime.
class ScopedRunSettings {
 public:
  explicit ScopedRunSettings(const RunSettings& settings);
  ScopedRunSettings(const ScopedRunSettings&) = delete;
  ScopedRunSettings& operator=(const ScopedRunSettings&) = delete;
  ~ScopedRunSettings();

 private:
  const RunSettings* saved_;
};
