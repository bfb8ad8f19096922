// The checker's own version: the commit it was built from, with "-dirty"
// when the tree had changes to tracked files at build time, and the compiler.
#pragma once

namespace check {

const char* CheckerCommit();
const char* CheckerCompiler();

}  // namespace check
