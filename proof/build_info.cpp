#include "proof/build_info.h"

#include <algorithm>
#include <cctype>

namespace {

// "gcc" and "clang" as their users name them; other ids in lower case.
std::string CompilerName(const std::string& id) {
  if (id == "GNU") return "gcc";
  if (id == "Clang" || id == "AppleClang") return "clang";
  std::string name = id;
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  return name;
}

// Characters outside 0x20..0x7e become '?'; spaces at either end go, as
// does everything past the length limit.
std::string PrintableLine(std::string text) {
  for (char& c : text) {
    const auto code = static_cast<unsigned char>(c);
    if (code < 0x20 || code > 0x7e) c = '?';
  }
  if (text.size() > kMaxProgramTextLength) text.resize(kMaxProgramTextLength);
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::string ProgramVersionText(const std::string& program, const std::string& version,
                               const std::string& compiler_id, const std::string& compiler_version) {
  std::string compiler = CompilerName(compiler_id);
  if (!compiler_version.empty()) compiler += (compiler.empty() ? "" : "-") + compiler_version;
  std::string text = program;
  if (!version.empty()) text += " " + version;
  if (!compiler.empty()) text += " " + compiler;
  return PrintableLine(text);
}

std::string ProgramVersionText(const std::string& program) {
  return ProgramVersionText(program, BuildVersion(), BuildCompilerId(), BuildCompilerVersion());
}
