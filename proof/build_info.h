// How this program was built: the source tree's commit, whether the tree was
// modified, the compiler and its options. The commit and the dirty flag are
// read at every build; the compiler and options when the build is configured.
#pragma once

#include <cstddef>
#include <string>

const char* BuildCommit();           // git commit of the source tree, "unknown" outside a checkout
const char* BuildVersion();          // the commit, with "-dirty" when tracked files differed from it
const char* BuildCompilerId();       // CMake's compiler id, e.g. "GNU", "Clang"
const char* BuildCompilerVersion();  // e.g. "12.2.0"
const char* BuildCompiler();         // id and version, e.g. "GNU 12.2.0"
const char* BuildFlags();            // compile options of the build

// One line naming the program and its build, as certificates carry it:
// "PROGRAM VERSION COMPILER-VERSION", e.g.
// "pendulum_proof 853c516c0a1b-dirty gcc-12.2.0". Printable ASCII only (any
// other character becomes '?'), no leading or trailing space, at most
// kMaxProgramTextLength characters.
std::string ProgramVersionText(const std::string& program);

// The same from given parts (ProgramVersionText uses this program's build).
std::string ProgramVersionText(const std::string& program, const std::string& version,
                               const std::string& compiler_id, const std::string& compiler_version);

constexpr std::size_t kMaxProgramTextLength = 200;
