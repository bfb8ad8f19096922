# Writes build_info.cpp from build_info.cpp.in with the commit of the source
# tree and a dirty flag; run at every build, it rewrites the file only when
# the text changes (so only a new commit or a change of state recompiles it).
# Needs SOURCE_DIR, INPUT, OUTPUT and CHECK_COMPILER.
execute_process(COMMAND git rev-parse --short=12 HEAD
  WORKING_DIRECTORY ${SOURCE_DIR}
  OUTPUT_VARIABLE CHECK_GIT_COMMIT OUTPUT_STRIP_TRAILING_WHITESPACE
  RESULT_VARIABLE git_status ERROR_QUIET)
if(NOT git_status EQUAL 0 OR CHECK_GIT_COMMIT STREQUAL "")
  set(CHECK_GIT_COMMIT "unknown")
else()
  execute_process(COMMAND git status --porcelain --untracked-files=no
    WORKING_DIRECTORY ${SOURCE_DIR}
    OUTPUT_VARIABLE changes OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT changes STREQUAL "")
    string(APPEND CHECK_GIT_COMMIT "-dirty")
  endif()
endif()
configure_file(${INPUT} ${OUTPUT} @ONLY)
