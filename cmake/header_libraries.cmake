# SPDX-License-Identifier: MIT
# Header-only libraries from Debian: nlohmann-json (JSON) and CLI11 (the
# pager's options). A native build finds them through their CMake packages. A
# cross build cannot put the host's /usr/include on its include path (glibc's
# headers would shadow the target's), so it copies just their folders into
# the build tree and uses that.
if(NOT CMAKE_CROSSCOMPILING)
  find_package(nlohmann_json 3.10 REQUIRED)
  find_package(CLI11 2.1 REQUIRED)
  return()
endif()

set(_host_headers ${PROJECT_BINARY_DIR}/host-headers)
foreach(lib nlohmann_json CLI11)
  if(lib STREQUAL nlohmann_json)
    set(_folder nlohmann)
    set(_probe nlohmann/json.hpp)
  else()
    set(_folder CLI)
    set(_probe CLI/CLI.hpp)
  endif()
  find_path(LUDRIN_${lib}_HOST_DIR ${_probe} PATHS /usr/include NO_DEFAULT_PATH
            NO_CMAKE_FIND_ROOT_PATH)
  if(NOT LUDRIN_${lib}_HOST_DIR)
    message(FATAL_ERROR "${_probe} not found in /usr/include (scripts/packages-base.txt)")
  endif()
  file(COPY ${LUDRIN_${lib}_HOST_DIR}/${_folder} DESTINATION ${_host_headers})
  add_library(${lib}::${lib} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${lib}::${lib} SYSTEM INTERFACE ${_host_headers})
endforeach()
