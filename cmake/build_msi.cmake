# SPDX-License-Identifier: MIT
# Builds the Windows installer from app/windows/ludrin2.wxs with wixl
# (msitools), for the `msi` target and for the installer test's second,
# newer package:
#   cmake -DVERSION=2.0.0.0 -DBUILD_DIR=build/mingw -DOUTPUT=ludrin2-2.0.0.0.msi
#         [-DLANGUAGE=en] -P cmake/build_msi.cmake
# The package holds what `cmake --install BUILD_DIR --strip` puts in place,
# as the .zip does. It speaks Japanese, the .wxs's own language, or with
# LANGUAGE the language of po/LANGUAGE.po: texts_codegen.py writes the .wxs
# again in it, with that language's id and code page.
#
# wixl writes the database's strings in no code page, and drops every
# character outside ASCII: the texts of the .wxs (the product's and the
# maker's names, the Start-menu entry, the message that refuses a downgrade)
# are written again afterwards with msibuild, into a database set to the
# .wxs's code page (Japanese: 932), and the summary says the package's
# language, which wixl leaves as 1033 whatever the .wxs says.
cmake_minimum_required(VERSION 3.25)
foreach(var VERSION BUILD_DIR OUTPUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "build_msi.cmake: ${var} is not set")
  endif()
endforeach()
get_filename_component(source_dir ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
get_filename_component(BUILD_DIR ${BUILD_DIR} ABSOLUTE)
get_filename_component(OUTPUT ${OUTPUT} ABSOLUTE)
set(wxs ${source_dir}/app/windows/ludrin2.wxs)
find_program(WIXL wixl REQUIRED)
find_program(MSIBUILD msibuild REQUIRED)

get_filename_component(out_dir ${OUTPUT} DIRECTORY)
get_filename_component(out_name ${OUTPUT} NAME)
set(stage ${out_dir}/${out_name}.stage)
set(partial ${OUTPUT}.partial)
file(REMOVE_RECURSE ${stage} ${partial})
file(MAKE_DIRECTORY ${out_dir})

if(DEFINED LANGUAGE AND NOT LANGUAGE STREQUAL "ja")
  set(catalogue ${source_dir}/po/${LANGUAGE}.po)
  if(NOT EXISTS ${catalogue})
    message(FATAL_ERROR "build_msi.cmake: no catalogue ${catalogue}")
  endif()
  find_program(PYTHON3 python3 REQUIRED)
  set(translated ${out_dir}/${out_name}.wxs)
  execute_process(COMMAND ${PYTHON3} ${source_dir}/texts/texts_codegen.py wxs ${wxs} ${translated}
                          ${catalogue}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT result EQUAL 0)
    file(REMOVE ${translated})
    message(FATAL_ERROR "the installer's texts in ${LANGUAGE}: ${result}\n${out}")
  endif()
  set(wxs ${translated})
endif()

# What the .zip holds too: the build's install, its executables stripped.
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${stage} --strip
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install ${BUILD_DIR} failed: ${result}\n${out}")
endif()

# wixl finds the files from the .wxs's folder, and only by relative paths.
get_filename_component(wxs_dir ${wxs} DIRECTORY)
file(RELATIVE_PATH rel_stage ${wxs_dir} ${stage})
file(RELATIVE_PATH rel_source ${wxs_dir} ${source_dir})
execute_process(COMMAND ${WIXL} -a x86 -D Version=${VERSION} -D StageDir=${rel_stage}
                        -D SourceDir=${rel_source} -o ${partial} ${wxs}
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT result EQUAL 0 OR NOT EXISTS ${partial})
  message(FATAL_ERROR "wixl failed: ${result}\n${out}")
endif()

# The texts, from the .wxs: attribute ATTR of the first ELEMENT.
file(READ ${wxs} text)
macro(wxs_attribute var element attr)
  if(NOT text MATCHES "<${element}[ \n][^>]*${attr}=\"([^\"]*)\"")
    message(FATAL_ERROR "build_msi.cmake: no ${attr} on <${element}> in ${wxs}")
  endif()
  set(${var} "${CMAKE_MATCH_1}")
endmacro()
wxs_attribute(product_name Product " Name")
wxs_attribute(manufacturer Product Manufacturer)
wxs_attribute(shortcut_name Shortcut " Name")
wxs_attribute(shortcut_description Shortcut Description)
wxs_attribute(newer_message Condition Message)
wxs_attribute(codepage Product Codepage)
wxs_attribute(languages Package Languages)
wxs_attribute(description Package Description)
string(REPLACE "$(var.Version)" "${VERSION}" description "${description}")
if(NOT text MATCHES "<Condition [^>]*>([^<]*)</Condition>")
  message(FATAL_ERROR "build_msi.cmake: no launch condition in ${wxs}")
endif()
set(newer_condition "${CMAKE_MATCH_1}")

set(codepage_idt ${out_dir}/_ForceCodepage.idt)
file(WRITE ${codepage_idt} "\n\n${codepage}\t_ForceCodepage\n")
set(queries
    "UPDATE `Property` SET `Value`='${product_name}' WHERE `Property`='ProductName'"
    "UPDATE `Property` SET `Value`='${manufacturer}' WHERE `Property`='Manufacturer'"
    "UPDATE `Shortcut` SET `Name`='${shortcut_name}', `Description`='${shortcut_description}' WHERE `Shortcut`='StartMenuWindow'"
    "UPDATE `LaunchCondition` SET `Description`='${newer_message}' WHERE `Condition`='${newer_condition}'"
)
execute_process(COMMAND ${MSIBUILD} ${partial} -i ${codepage_idt} RESULT_VARIABLE result
                OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "msibuild could not set the code page: ${result}\n${out}")
endif()
foreach(query IN LISTS queries)
  execute_process(COMMAND ${MSIBUILD} ${partial} -q "${query}" RESULT_VARIABLE result
                  OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "msibuild failed on ${query}: ${result}\n${out}")
  endif()
endforeach()
# The summary's subject (the description), author and language.
execute_process(COMMAND ${MSIBUILD} ${partial} -s "${description}" "${manufacturer}"
                        "Intel;${languages}"
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "msibuild could not write the summary: ${result}\n${out}")
endif()
file(REMOVE_RECURSE ${codepage_idt} ${stage} ${translated})
file(RENAME ${partial} ${OUTPUT})
