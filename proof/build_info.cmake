# Writes build_info_values.cpp from its template with the source tree's
# commit and whether its tracked files differ from that commit ("-dirty"). Run at every
# build (cmake -P), so an edit after configuring is seen; configure_file
# rewrites the output only when its text changes, so an unchanged tree
# recompiles nothing.
# Input variables: SOURCE_DIR, TEMPLATE, OUTPUT, COMPILER_ID,
# COMPILER_VERSION, FLAGS.
execute_process(COMMAND git rev-parse --short=12 HEAD
  WORKING_DIRECTORY ${SOURCE_DIR}
  OUTPUT_VARIABLE PENDULUM_GIT_COMMIT OUTPUT_STRIP_TRAILING_WHITESPACE
  RESULT_VARIABLE git_status ERROR_QUIET)
set(PENDULUM_GIT_DIRTY "")
if(NOT git_status EQUAL 0 OR PENDULUM_GIT_COMMIT STREQUAL "")
  set(PENDULUM_GIT_COMMIT "unknown")
else()
  # Staged or unstaged changes of tracked files; untracked files (results,
  # build folders) do not change what is built.
  execute_process(COMMAND git status --porcelain --untracked-files=no
    WORKING_DIRECTORY ${SOURCE_DIR}
    OUTPUT_VARIABLE git_changes OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE git_status ERROR_QUIET)
  if(NOT git_status EQUAL 0 OR NOT git_changes STREQUAL "")
    set(PENDULUM_GIT_DIRTY "-dirty")
  endif()
endif()
set(PENDULUM_COMPILER_ID "${COMPILER_ID}")
set(PENDULUM_COMPILER_VERSION "${COMPILER_VERSION}")
set(PENDULUM_BUILD_FLAGS "${FLAGS}")
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
