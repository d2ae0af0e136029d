# Writes quarvel-cli's manual page with help2man:
#   cmake -DCLI=quarvel-cli -DHELP2MAN=help2man -DOUT=quarvel-cli.1 -P ManPage.cmake
# The page holds what the program says to --help and --version, and a section for each
# command that the --help text lists, with what that command says to --help.
include(${CMAKE_CURRENT_LIST_DIR}/ManPageScripts.cmake)
quarvel_require_variables(ManPage.cmake CLI HELP2MAN OUT)
quarvel_cli_commands(${CLI} names)
set(include_text "")
foreach(name ${names})
  execute_process(COMMAND ${CLI} ${name} --help OUTPUT_VARIABLE text RESULT_VARIABLE status ERROR_QUIET)
  if(NOT status EQUAL 0 OR text STREQUAL "")
    continue()  # a command that tells no more than the list says
  endif()
  # The text as it stands: no filling, backslashes and leading dots kept literal.
  string(REPLACE "\\" "\\e" text "${text}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  string(TOUPPER "${name}" title)
  string(APPEND include_text "[COMMAND ${title}]\n.nf\n${text}.fi\n\n")
endforeach()
get_filename_component(folder "${OUT}" DIRECTORY)
set(include_file "${folder}/quarvel-cli.h2m")
file(WRITE "${include_file}" "${include_text}")

execute_process(
  COMMAND ${HELP2MAN} --no-info --no-discard-stderr --section=1
          "--name=check RollerCoaster Tycoon 2 object files" "--include=${include_file}" --output=${OUT} ${CLI}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "help2man failed for ${CLI}")
endif()

# The list of commands gives each command's line and, indented below it, what it does;
# help2man makes two paragraphs of them, which read as one tagged paragraph each.
file(READ "${OUT}" page)
string(FIND "${page}" ".SS \"Commands:\"\n" begin)
if(begin LESS 0)
  message(FATAL_ERROR "no list of commands in the manual page of ${CLI}")
endif()
string(SUBSTRING "${page}" ${begin} -1 list)
string(FIND "${list}" "\n.PP\n" end)
string(SUBSTRING "${list}" 0 ${end} list)
string(REGEX REPLACE "\\.IP\n([^\n]*)\n\\.IP\n([^\n]*)\n" ".TP\n\\1\n\\2\n" tagged "${list}\n")
string(REPLACE "${list}\n" "${tagged}" page "${page}")
file(WRITE "${OUT}" "${page}")
