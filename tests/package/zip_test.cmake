# SPDX-License-Identifier: MIT
# Builds the Windows .zip with cpack and checks what it holds: the two
# executables, README.md and LICENSE, and the library (ludrin2.dll with its
# import library and headers; from the 32-bit build, the 64-bit ones too in
# x64/), in one top folder named like the zip, and nothing else.
#   cmake -DBUILD_DIR=build/mingw -P tests/package/zip_test.cmake
cmake_minimum_required(VERSION 3.25)
get_filename_component(BUILD_DIR ${BUILD_DIR} ABSOLUTE)
get_filename_component(source_dir ${CMAKE_CURRENT_LIST_DIR}/../.. ABSOLUTE)
get_filename_component(cmake_bin_dir ${CMAKE_COMMAND} DIRECTORY)
set(WORK_DIR ${BUILD_DIR}/tests/package/zip)

file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND ${cmake_bin_dir}/cpack --config ${BUILD_DIR}/CPackConfig.cmake -G ZIP
                        -B ${WORK_DIR}/out
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cpack failed: ${result}\n${out}")
endif()

file(GLOB zips ${WORK_DIR}/out/*.zip)
list(LENGTH zips count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one .zip, found: ${zips}")
endif()
get_filename_component(top ${zips} NAME_WLE)

execute_process(COMMAND ${CMAKE_COMMAND} -E tar tf ${zips} RESULT_VARIABLE result
                OUTPUT_VARIABLE listing ERROR_VARIABLE listing)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cannot list ${zips}:\n${listing}")
endif()
string(REPLACE "\n" ";" entries "${listing}")
list(FILTER entries EXCLUDE REGEX "(^|/)$")  # folders
list(SORT entries)
set(expected ${top}/LICENSE ${top}/README.md ${top}/bin/ludrin2-names.exe ${top}/bin/ludrin2.exe)
# The library for other programs: the DLL, its import library, the static
# library, the headers and what CMake and pkg-config read.
list(APPEND expected ${top}/bin/ludrin2.dll ${top}/include/ludrin2/ludrin2.h
     ${top}/include/ludrin2/ludrin2.hpp ${top}/lib/cmake/ludrin2/ludrin2Config.cmake
     ${top}/lib/cmake/ludrin2/ludrin2ConfigVersion.cmake
     ${top}/lib/cmake/ludrin2/ludrin2Targets-release.cmake ${top}/lib/cmake/ludrin2/ludrin2Targets.cmake
     ${top}/lib/libludrin2.a ${top}/lib/libludrin2.dll.a ${top}/lib/pkgconfig/ludrin2.pc)
# The 32-bit build's zip: the 64-bit library as well, in a prefix of its own.
file(STRINGS ${BUILD_DIR}/CMakeCache.txt triplet REGEX "^LUDRIN_MINGW_TRIPLET:")
if(triplet MATCHES "i686")
  foreach(entry IN LISTS expected)
    if(entry MATCHES "^${top}/(bin/ludrin2\\.dll|lib/.*|include/.*)$")
      list(APPEND expected ${top}/x64/${CMAKE_MATCH_1})
    endif()
  endforeach()
endif()
list(SORT expected)
if(NOT entries STREQUAL expected)
  message(FATAL_ERROR "the zip holds:\n  ${entries}\nexpected:\n  ${expected}")
endif()

# Unpacked: the documents as in the sources, the executables as PE files.
file(MAKE_DIRECTORY ${WORK_DIR}/unpacked)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${zips} WORKING_DIRECTORY ${WORK_DIR}/unpacked
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cannot unpack ${zips}")
endif()
foreach(doc README.md LICENSE)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${source_dir}/${doc}
                          ${WORK_DIR}/unpacked/${top}/${doc} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${doc} in the zip differs from the sources")
  endif()
endforeach()
foreach(exe ludrin2.exe ludrin2-names.exe)
  file(READ ${WORK_DIR}/unpacked/${top}/bin/${exe} magic LIMIT 2 HEX)
  if(NOT magic STREQUAL "4d5a")
    message(FATAL_ERROR "${exe} in the zip is not a Windows executable")
  endif()
endforeach()
# Each DLL built for its width: the PE header's machine field.
function(pe_machine file out)
  file(READ ${file} offset OFFSET 60 LIMIT 4 HEX)
  string(REGEX REPLACE "(..)(..)(..)(..)" "\\4\\3\\2\\1" offset ${offset})
  math(EXPR offset "0x${offset} + 4")
  file(READ ${file} machine OFFSET ${offset} LIMIT 2 HEX)
  set(${out} ${machine} PARENT_SCOPE)
endfunction()
# IMAGE_FILE_MACHINE_I386 and _AMD64, as the file's bytes read.
if(triplet MATCHES "i686")
  set(dlls bin/ludrin2.dll 4c01 x64/bin/ludrin2.dll 6486)
else()
  set(dlls bin/ludrin2.dll 6486)
endif()
while(dlls)
  list(POP_FRONT dlls dll want)
  pe_machine(${WORK_DIR}/unpacked/${top}/${dll} machine)
  if(NOT machine STREQUAL want)
    message(FATAL_ERROR "${dll} in the zip is for machine ${machine}, not ${want}")
  endif()
endwhile()
message(STATUS "${top}.zip: ${entries}")
