# Checks quarvel-cli's manual page against the program:
#   cmake -DCLI=quarvel-cli -DPAGE=quarvel-cli.1 -DGROFF=groff -P CheckManPage.cmake
# Every command that --help lists (but help and version) has its section, and groff
# formats the page without a warning.
include(${CMAKE_CURRENT_LIST_DIR}/ManPageScripts.cmake)
quarvel_require_variables(CheckManPage.cmake CLI PAGE GROFF)
quarvel_cli_commands(${CLI} names)
list(LENGTH names count)
if(count LESS 1)
  message(FATAL_ERROR "no commands in the --help of ${CLI}")
endif()
file(READ "${PAGE}" page)
foreach(name ${names})
  string(TOUPPER "${name}" title)
  string(FIND "${page}" ".SH \"COMMAND ${title}\"\n.nf\nUsage: quarvel-cli ${name} " at)
  if(at LESS 0)
    message(FATAL_ERROR "the manual page has no section with the --help of ${name}")
  endif()
endforeach()

execute_process(COMMAND ${GROFF} -man -Tutf8 -ww -z "${PAGE}" ERROR_VARIABLE warnings RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
  message(FATAL_ERROR "groff warns of the manual page:\n${warnings}")
endif()
message(STATUS "${count} commands, each with its section; groff has no warning")
