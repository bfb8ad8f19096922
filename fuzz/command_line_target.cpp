// Fuzzes the prover's command line. The input is argv[1..], the arguments
// separated by NUL bytes. ParseCommandLine must accept (run), refuse with
// status 2 and a message on standard error, or stop with status 0 after
// --help or --version; and an accepted command line must carry every value
// exactly as written. The values are derived again below from the words
// themselves, one rule per option (kOptionRules); an option added to the
// program gets its row there. Any departure aborts.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <mpfr.h>

#include "proof/command_line.h"

namespace {

constexpr size_t kMaxArguments = 24;

[[noreturn]] void Fail(const std::string& what, const std::vector<std::string>& words) {
  std::fprintf(stderr, "command line fuzz: %s\n  argv:", what.c_str());
  for (const std::string& w : words) std::fprintf(stderr, " [%s]", w.c_str());
  std::fprintf(stderr, "\n");
  std::abort();
}

// How many words an option takes after it: none (a flag), one, or, for a
// list, every following word up to the next that starts with '-' (as CLI11
// reads "--only Cond11 Cond32" and "--only=Cond11 Cond32").
enum class Arity { kFlag, kOne, kList };

// The values given to an option NAME, as "--NAME VALUE..." or "--NAME=VALUE",
// in order; `present` counts every use, with or without a value. A "--"
// only ends a list: CLI11 reads the options after it as options.
struct Given {
  std::vector<std::string> values;
  int present = 0;
};

Given ValuesOf(const std::vector<std::string>& words, const std::string& name, Arity arity) {
  Given given;
  const std::string flag = "--" + name, with_value = flag + "=";
  for (size_t i = 0; i < words.size(); ++i) {
    if (words[i] == flag) {
      ++given.present;
      if (arity == Arity::kOne && i + 1 < words.size()) given.values.push_back(words[++i]);
    } else if (words[i].rfind(with_value, 0) == 0) {
      ++given.present;
      given.values.push_back(words[i].substr(with_value.size()));
    } else {
      continue;
    }
    // A list goes on, in both spellings ("--only=Cond11 Cond32" too).
    while (arity == Arity::kList && i + 1 < words.size() && words[i + 1].rfind('-', 0) != 0) {
      given.values.push_back(words[++i]);
    }
  }
  return given;
}

// A plain decimal integer: digits only, as a user types a count.
bool PlainDecimal(const std::string& s, long* value) {
  if (s.empty() || s.size() > 9) return false;
  long v = 0;
  for (char ch : s) {
    if (ch < '0' || ch > '9') return false;
    v = v * 10 + (ch - '0');
  }
  *value = v;
  return true;
}

std::vector<std::string> SplitAtCommas(const std::string& s) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream stream(s);
  while (std::getline(stream, part, ',')) parts.push_back(part);
  return parts;
}

// One option's rule: whether it takes a value, and a check of the parsed
// options against the words given to it. A check calls Fail.
struct OptionRule {
  const char* name;
  Arity arity;
  void (*check)(const Given& given, const ProgramOptions& options, const std::vector<std::string>& words);
};

// An accepted option given once or more holds the last value given.
const std::string* LastValue(const Given& given) { return given.values.empty() ? nullptr : &given.values.back(); }

void CheckJobs(const Given& given, const ProgramOptions& options, const std::vector<std::string>& words) {
  long expected = 0;
  if (const std::string* v = LastValue(given)) {
    if (!PlainDecimal(*v, &expected)) Fail("--jobs accepted a value that is not a plain decimal count", words);
  }
  if (options.jobs != expected) Fail("--jobs holds " + std::to_string(options.jobs), words);
}

void CheckOnly(const Given& given, const ProgramOptions& options, const std::vector<std::string>& words) {
  // An empty name (a doubled or trailing comma) is refused, so an accepted
  // --only holds every name given and never becomes "every statement".
  std::vector<std::string> expected;
  for (const std::string& v : given.values) {
    for (std::string name : SplitAtCommas(v)) {
      if (name.empty()) Fail("--only accepted an empty name", words);
      // CLI11's spelling of a list: "[Cond11,Cond32]", "[]" for none, and
      // brackets inside brackets, all dropped.
      const size_t first = name.find_first_not_of('['), last = name.find_last_not_of(']');
      name = first == std::string::npos || last == std::string::npos || last < first
                 ? std::string()
                 : name.substr(first, last - first + 1);
      if (!name.empty()) expected.push_back(name);
    }
  }
  if (options.only != expected) Fail("--only holds other names than given", words);
  if (given.present > 0 && expected.empty()) Fail("--only without a name selects every statement", words);
}

void CheckResultDir(const Given& given, const ProgramOptions& options, const std::vector<std::string>& words) {
  const std::string* v = LastValue(given);
  if (options.result_dir != (v ? *v : "")) Fail("--result-dir holds \"" + options.result_dir + "\"", words);
  if (v && v->empty()) Fail("--result-dir accepted an empty name", words);
}

void CheckLog(const Given& given, const ProgramOptions& options, const std::vector<std::string>& words) {
  const std::string* v = LastValue(given);
  if (options.log != (v ? *v : "")) Fail("--log holds \"" + options.log + "\"", words);
}

// A flag is set exactly when it is given (a value such as --quiet=false is
// CLI11's business and not checked here).
template <bool ProgramOptions::*flag>
void CheckFlag(const Given& given, const ProgramOptions& options, const std::vector<std::string>& words) {
  if (!given.values.empty()) return;
  if (options.*flag != (given.present > 0)) Fail("a flag does not match its presence", words);
}

// A parameter given as a decimal d or a range LO:HI must be held as the
// outward enclosure of the decimals: lo the largest double <= LO, hi the
// smallest double >= HI (MPFR reads the decimal exactly and rounds once).
void CheckDecimalEnclosure(const std::string& text, double lo, double hi,
                                            const std::vector<std::string>& words) {
  const size_t colon = text.find(':');
  const std::string lo_text = text.substr(0, colon);
  const std::string hi_text = colon == std::string::npos ? text : text.substr(colon + 1);
  mpfr_t v;
  mpfr_init2(v, 53);
  char* end = nullptr;
  mpfr_strtofr(v, lo_text.c_str(), &end, 10, MPFR_RNDD);
  const bool lo_ok = *end == '\0';
  const double lo_expected = mpfr_get_d(v, MPFR_RNDD);
  mpfr_strtofr(v, hi_text.c_str(), &end, 10, MPFR_RNDU);
  const bool hi_ok = *end == '\0';
  const double hi_expected = mpfr_get_d(v, MPFR_RNDU);
  mpfr_clear(v);
  if (lo_text.empty() || hi_text.empty() || !lo_ok || !hi_ok) Fail("accepted a parameter that is not a decimal", words);
  if (lo != lo_expected || hi != hi_expected) Fail("a parameter is not the outward enclosure of " + text, words);
}

// --damping and --forcing: the last value given, enclosed outward; the
// default box (c = 1/10, A = 1) when none is given.
template <INTERVAL PendulumParameters::*parameter>
void CheckParameter(const Given& given, const ProgramOptions& options, const std::vector<std::string>& words) {
  const INTERVAL held = options.parameters.*parameter;
  if (const std::string* v = LastValue(given)) {
    CheckDecimalEnclosure(*v, held.inf, held.sup, words);
    return;
  }
  const INTERVAL expected = DefaultParameters().*parameter;
  if (held.inf != expected.inf || held.sup != expected.sup) Fail("a parameter not given is not the default", words);
}

const OptionRule kOptionRules[] = {
    {"jobs", Arity::kOne, CheckJobs},
    {"only", Arity::kList, CheckOnly},
    {"result-dir", Arity::kOne, CheckResultDir},
    {"log", Arity::kOne, CheckLog},
    {"quiet", Arity::kFlag, CheckFlag<&ProgramOptions::quiet>},
    {"no-pause", Arity::kFlag, CheckFlag<&ProgramOptions::no_pause>},
    {"damping", Arity::kOne, CheckParameter<&PendulumParameters::damping>},
    {"forcing", Arity::kOne, CheckParameter<&PendulumParameters::forcing>},
};

// --help, --version, or a group of short flags that starts with -h (CLI11
// reads "-hq" as -h followed by -q), anywhere: CLI11 answers them even after
// a "--".
bool AsksForHelpOrVersion(const std::vector<std::string>& words) {
  for (const std::string& w : words) {
    const std::string name = w.substr(0, w.find('='));
    if (name == "--help" || name == "--version" || w.rfind("-h", 0) == 0) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> words;
  std::string word;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] != 0) {
      word.push_back(static_cast<char>(data[i]));
      continue;
    }
    words.push_back(word);
    word.clear();
  }
  if (size > 0) words.push_back(word);
  if (words.size() > kMaxArguments) return 0;

  std::vector<const char*> argv{"pendulum_proof"};
  for (const std::string& w : words) argv.push_back(w.c_str());
  argv.push_back(nullptr);
  std::ostringstream out, err;
  const ParsedCommandLine parsed = ParseCommandLine(static_cast<int>(argv.size() - 1), argv.data(), out, err);

  if (!parsed.run) {
    if (parsed.status == 0) {
      if (!AsksForHelpOrVersion(words)) Fail("status 0 without --help or --version", words);
      if (out.str().empty()) Fail("--help or --version printed nothing", words);
    } else if (parsed.status == 2) {
      if (err.str().empty()) Fail("refused without a message on standard error", words);
    } else {
      Fail("status " + std::to_string(parsed.status) + " from the command line", words);
    }
    return 0;
  }
  if (!out.str().empty() || !err.str().empty()) Fail("an accepted command line printed something", words);
  for (const OptionRule& rule : kOptionRules) rule.check(ValuesOf(words, rule.name, rule.arity), parsed.options, words);
  return 0;
}
