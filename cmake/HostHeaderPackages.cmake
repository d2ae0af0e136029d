# Header-only packages of the build machine, offered to a cross build: Debian ships
# nlohmann-json for the build machine only, and its headers serve any target. The
# package's own configuration would add the build machine's whole /usr/include, so the
# cross build gets a folder with just the package's headers and a configuration for it
# (the package's own version check, which does not depend on the target).
set(_host_json /usr/share/cmake/nlohmann_json)
if(NOT nlohmann_json_DIR AND EXISTS /usr/include/nlohmann/json.hpp
   AND EXISTS ${_host_json}/nlohmann_jsonConfigVersion.cmake)
  set(_headers ${CMAKE_BINARY_DIR}/host-headers)
  file(MAKE_DIRECTORY ${_headers}/include)
  file(CREATE_LINK /usr/include/nlohmann ${_headers}/include/nlohmann SYMBOLIC)
  file(COPY_FILE ${_host_json}/nlohmann_jsonConfigVersion.cmake ${_headers}/nlohmann_jsonConfigVersion.cmake)
  file(WRITE ${_headers}/nlohmann_jsonConfig.cmake
    "if(NOT TARGET nlohmann_json::nlohmann_json)\n"
    "  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)\n"
    "  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES\n"
    "    INTERFACE_INCLUDE_DIRECTORIES \"${_headers}/include\")\n"
    "endif()\n")
  set(nlohmann_json_DIR ${_headers} CACHE PATH "nlohmann-json for the target" FORCE)
endif()
