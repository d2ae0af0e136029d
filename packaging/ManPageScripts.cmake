# What the manual page's scripts (ManPage.cmake, CheckManPage.cmake) share.

# Stops the script `script` unless every variable named after it was given (-DNAME=...).
function(quarvel_require_variables script)
  foreach(variable ${ARGN})
    if(NOT ${variable})
      message(FATAL_ERROR "${script} needs -D${variable}=...")
    endif()
  endforeach()
endfunction()

# quarvel_cli_commands(CLI VARIABLE): the commands that `CLI --help` lists under
# "Commands:" (but help and version, which have no --help of their own) into VARIABLE.
function(quarvel_cli_commands cli variable)
  execute_process(COMMAND ${cli} --help OUTPUT_VARIABLE usage RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${cli} --help failed")
  endif()
  string(REGEX MATCH "Commands:\n(  [^\n]*\n)+" listed "${usage}")
  string(REGEX MATCHALL "\n  [a-z]+" lines "${listed}")
  set(names "")
  foreach(line ${lines})
    string(STRIP "${line}" name)
    if(NOT name STREQUAL "help" AND NOT name STREQUAL "version")
      list(APPEND names ${name})
    endif()
  endforeach()
  set(${variable} ${names} PARENT_SCOPE)
endfunction()
