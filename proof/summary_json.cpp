/*
 * Writes the facts of a run and its statements as JSON text, built piece by piece on a stream.
 * WriteSummaryJson walks the groups in order, keeps the chosen statements and pairs each with its
 * outcome by name. WriteStatement then writes one object per statement, short when there is no
 * outcome. Free text passes through JsonString, which supplies both quotes and escapes.
 */
#include "proof/summary_json.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ostream>

#include "proof/certificate_writer.h"
#include "proof/parameter_text.h"
#include "proof/run_display.h"

namespace {

// The format must take exactly one double. snprintf cuts the text at 39 characters, and 1.5 with
// "%.3f" gives "1.500".
std::string Number(const char* format, double value) {
  char text[40];
  std::snprintf(text, sizeof(text), format, value);
  return text;
}

const char* Bool(bool value) { return value ? "true" : "false"; }

// {"lo": .., "hi": .., "lo_hex": "..", "hi_hex": ".."}
std::string IntervalJson(const INTERVAL& x) {
  // The hexadecimal forms are quoted because JSON has no hexadecimal numbers.
  return "{\"lo\": " + ShortestDecimal(x.inf) + ", \"hi\": " + ShortestDecimal(x.sup) + ", \"lo_hex\": " +
         JsonString(HexDouble(x.inf)) + ", \"hi_hex\": " + JsonString(HexDouble(x.sup)) + "}";
}

// A null outcome yields just name, group and verdict, so a reader of the file can't count on the
// other keys being there.
void WriteStatement(std::ostream& out, const std::string& name, int group, const StatementOutcome* outcome) {
  out << "    {\"name\": " << JsonString(name) << ", \"group\": " << group;
  if (outcome == nullptr) {
    out << ", \"verdict\": \"skipped\"}";
    return;
  }
  // The word comes from the verdict alone, so a refuted statement still reads "failed" here and
  // its refutation gets a key of its own. Lowering the case turns "FAILED" into "failed"; the
  // lambda takes unsigned char because tolower is undefined for negative values other than EOF.
  std::string verdict = VerdictWord(outcome->verdict);
  std::transform(verdict.begin(), verdict.end(), verdict.begin(), [](unsigned char c) { return std::tolower(c); });
  out << ", \"verdict\": " << JsonString(verdict) << ", \"examined\": " << outcome->examined
      << ", \"settled\": " << outcome->settled << ", \"max_stack\": " << outcome->max_stack
      << ", \"cpu_seconds\": " << Number("%.3f", outcome->cpu_seconds)
      << ", \"wall_seconds\": " << Number("%.3f", outcome->wall_seconds)
      << ", \"files_complete\": " << Bool(outcome->files_complete);
  // When no refutation was tried, the key is absent; a witness appears only with "refuted".
  if (outcome->refutation == RefutationResult::kUndecided) out << ", \"refutation\": \"undecided\"";
  if (outcome->refutation == RefutationResult::kRefuted) {
    out << ", \"refutation\": \"refuted\", \"witness\": {\"angle\": " << IntervalJson(outcome->witness(1))
        << ", \"velocity\": " << IntervalJson(outcome->witness(2)) << "}";
  }
  out << "}";
}

}  // namespace

// gmtime_r fills a local structure instead of shared static storage. The text takes 20 characters
// for a four-digit year; date 0 gives "1970-01-01T00:00:00Z".
std::string IsoDate(std::time_t date) {
  char text[32];
  std::tm utc{};
  gmtime_r(&date, &utc);
  std::strftime(text, sizeof(text), "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

std::string JsonString(const std::string& text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char code[8];
      std::snprintf(code, sizeof(code), "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
      quoted += code;
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

void WriteSummaryJson(std::ostream& out, const RunFacts& facts, const std::vector<StatementGroup>& groups,
                      const std::vector<std::string>& chosen, const std::vector<StatementOutcome>& outcomes) {
  out << "{\n"
      << "  \"program\": \"pendulum_proof\",\n"
      << "  \"version\": " << JsonString(facts.version) << ",\n"
      << "  \"compiler\": " << JsonString(facts.compiler) << ",\n"
      << "  \"flags\": " << JsonString(facts.flags) << ",\n"
      << "  \"threshold\": " << ShortestDecimal(facts.threshold) << ",\n"
      << "  \"parameter_threshold\": " << ShortestDecimal(facts.parameter_threshold) << ",\n"
      << "  \"parameters\": {\"damping\": " << IntervalJson(facts.parameters.damping)
      << ", \"forcing\": " << IntervalJson(facts.parameters.forcing)
      << ", \"default\": " << Bool(IsDefault(facts.parameters)) << "},\n"
      << "  \"jobs\": " << facts.jobs << ",\n"
      << "  \"date\": " << JsonString(IsoDate(facts.date)) << ",\n"
      << "  \"all_proved\": " << Bool(facts.all_proved) << ",\n"
      << "  \"files_complete\": " << Bool(facts.files_complete) << ",\n"
      << "  \"statements\": [";
  // Written before each statement and changed to a comma after the first, so no comma trails the
  // last one and an empty list is still valid JSON.
  const char* separator = "\n";
  for (std::size_t g = 0; g < groups.size(); ++g) {
    for (const Statement& statement : groups[g].statements) {
      // The name is compared by content, and the order of chosen has no effect on the output.
      if (std::find(chosen.begin(), chosen.end(), statement.name) == chosen.end()) continue;
      const StatementOutcome* outcome = nullptr;
      // The loop runs to the end, so of several outcomes with one name the last is reported.
      for (const StatementOutcome& o : outcomes) {
        if (o.name == statement.name) outcome = &o;
      }
      out << separator;
      // Groups are numbered from 1 in the output, so index 0 is written as group 1.
      WriteStatement(out, statement.name, static_cast<int>(g + 1), outcome);
      separator = ",\n";
    }
  }
  out << "\n  ]\n}\n";
}
