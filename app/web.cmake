# SPDX-License-Identifier: MIT
# The web page: one folder of static files, site/, that any static host
# serves: the page, its style sheet and script, and the engine compiled to
# WebAssembly with its loader.
set(LUDRIN_SITE_DIR ${PROJECT_BINARY_DIR}/site)

add_executable(ludrin2-web web/web_module.cpp)
target_link_libraries(ludrin2-web PRIVATE ludrin::ui_web)
set_target_properties(ludrin2-web PROPERTIES OUTPUT_NAME ludrin2-engine SUFFIX .js
                                             RUNTIME_OUTPUT_DIRECTORY ${LUDRIN_SITE_DIR}
                                             # The linker's JavaScript tools find their parser here.
                                             CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=/usr/share/nodejs")
target_link_options(ludrin2-web PRIVATE
  -sMODULARIZE=1
  -sEXPORT_NAME=createLudrinEngine
  -sENVIRONMENT=web
  -sFILESYSTEM=0
  -sINCOMING_MODULE_JS_API=[]
  -sEXPORTED_FUNCTIONS=_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString,stringToUTF8,lengthBytesUTF8
  -sMALLOC=emmalloc
  -sDYNAMIC_EXECUTION=0
  $<$<CONFIG:MinSizeRel>:-Oz>)

set(_page_files index.html ludrin2.css ludrin2.js)
set(_site_outputs)
foreach(file ${_page_files})
  add_custom_command(
    OUTPUT ${LUDRIN_SITE_DIR}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/web/${file} ${LUDRIN_SITE_DIR}/${file}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/${file}
    VERBATIM)
  list(APPEND _site_outputs ${LUDRIN_SITE_DIR}/${file})
endforeach()
add_custom_command(
  OUTPUT ${LUDRIN_SITE_DIR}/icon.png
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/icons/ludrin2-32.png ${LUDRIN_SITE_DIR}/icon.png
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/icons/ludrin2-32.png
  VERBATIM)
add_custom_target(ludrin2-site ALL DEPENDS ${_site_outputs} ${LUDRIN_SITE_DIR}/icon.png ludrin2-web)
