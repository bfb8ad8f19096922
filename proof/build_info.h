// How this program was built, recorded when the build was configured.
#pragma once

const char* BuildCommit();    // git commit of the source tree, "unknown" outside a checkout
const char* BuildCompiler();  // compiler name and version
const char* BuildFlags();     // compile options of the build
