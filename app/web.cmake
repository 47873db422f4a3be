# SPDX-License-Identifier: MIT
# The web page: one folder of static files, site/, that any static host
# serves: the page with its style, its script with the engine's loader, the
# engine compiled to WebAssembly, the manifest and icons that let a phone add
# it to its home screen, and the service worker that keeps it all for
# visits with no connection.
set(LUDRIN_SITE_DIR ${PROJECT_BINARY_DIR}/site)
# The engine's loader is not served alone: it goes out in the page's script.
set(_engine_dir ${PROJECT_BINARY_DIR}/engine)

# One module for the page and its find worker, each with an API of its own.
add_executable(ludrin2-web ${PROJECT_SOURCE_DIR}/ui/web/web_module.cpp
                          ${PROJECT_SOURCE_DIR}/ui/web/worker_module.cpp)
target_link_libraries(ludrin2-web PRIVATE ludrin::ui_web)
set_target_properties(ludrin2-web PROPERTIES OUTPUT_NAME ludrin2-engine SUFFIX .js
                                             RUNTIME_OUTPUT_DIRECTORY ${_engine_dir}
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
  # Every browser the page runs in has TextDecoder: no decoder of its own.
  -sTEXTDECODER=2
  # Nothing on the page reads errno from the runtime's JavaScript.
  -sSUPPORT_ERRNO=0
  # Binaryen's passes run until the module stops shrinking.
  -sBINARYEN_EXTRA_PASSES=--converge
  $<$<CONFIG:MinSizeRel>:-Oz>)

# The page's script with the engine's loader, and its style sheet, go out
# minified (Debian's terser and clean-css): they are a third of what a
# visitor downloads. Terser compresses twice: its second pass finds what the
# first one left. The sources stay as they are written. Before the first
# grid a visitor fetches three files: the page with its style inline, one
# script and the module, which the browser compiles while it downloads.
find_program(LUDRIN_TERSER terser REQUIRED)
find_program(LUDRIN_CLEANCSS cleancss REQUIRED)
# The icons go out recompressed by zopflipng: the same pixels in fewer bytes.
find_program(LUDRIN_ZOPFLIPNG zopflipng REQUIRED)
find_program(LUDRIN_PYTHON python3 REQUIRED)
set(_node_env ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

set(_site_outputs ${LUDRIN_SITE_DIR}/index.html ${LUDRIN_SITE_DIR}/ludrin2.js
                  ${LUDRIN_SITE_DIR}/ludrin2-engine.wasm ${LUDRIN_SITE_DIR}/icon.png)
add_custom_command(
  OUTPUT ${PROJECT_BINARY_DIR}/ludrin2.min.css
  COMMAND ${_node_env} ${LUDRIN_CLEANCSS} -o ${PROJECT_BINARY_DIR}/ludrin2.min.css
          ${CMAKE_CURRENT_SOURCE_DIR}/web/ludrin2.css
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/ludrin2.css
  VERBATIM)
# The page with the find panel's and the shortlist's markup, made from their
# descriptions.
add_custom_command(
  OUTPUT ${PROJECT_BINARY_DIR}/index.html
  COMMAND ${LUDRIN_PYTHON} ${PROJECT_SOURCE_DIR}/ui/form/form_codegen.py --page
          ${PROJECT_SOURCE_DIR}/ui/form/find_panel.ui ${PROJECT_SOURCE_DIR}/ui/form/shortlist_window.ui
          ${CMAKE_CURRENT_SOURCE_DIR}/web/index.html ${PROJECT_BINARY_DIR}/index.html
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/index.html ${PROJECT_SOURCE_DIR}/ui/form/find_panel.ui
          ${PROJECT_SOURCE_DIR}/ui/form/shortlist_window.ui ${PROJECT_SOURCE_DIR}/ui/form/form_codegen.py
  VERBATIM)
add_custom_command(
  OUTPUT ${LUDRIN_SITE_DIR}/index.html
  COMMAND ${LUDRIN_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/web/inline-style.py
          ${PROJECT_BINARY_DIR}/index.html ${PROJECT_BINARY_DIR}/ludrin2.min.css
          ${LUDRIN_SITE_DIR}/index.html
  DEPENDS ${PROJECT_BINARY_DIR}/index.html ${PROJECT_BINARY_DIR}/ludrin2.min.css
          ${CMAKE_CURRENT_SOURCE_DIR}/web/inline-style.py
  VERBATIM)
# The page's script is written in parts by what they do, in one scope: put
# together in this order (the engine's caller first, the start last).
set(_script_parts)
foreach(_part engine page language menu shortlist find offline start)
  list(APPEND _script_parts ${CMAKE_CURRENT_SOURCE_DIR}/web/script/${_part}.js)
endforeach()
add_custom_command(
  OUTPUT ${PROJECT_BINARY_DIR}/ludrin2.js
  COMMAND ${CMAKE_COMMAND} -E cat ${_script_parts} > ${PROJECT_BINARY_DIR}/ludrin2.js
  DEPENDS ${_script_parts}
  VERBATIM)
add_custom_command(
  OUTPUT ${LUDRIN_SITE_DIR}/ludrin2.js
  COMMAND ${_node_env} ${LUDRIN_TERSER} ${_engine_dir}/ludrin2-engine.js
          ${PROJECT_BINARY_DIR}/ludrin2.js --compress passes=2 --mangle
          --output ${LUDRIN_SITE_DIR}/ludrin2.js
  DEPENDS ludrin2-web ${PROJECT_BINARY_DIR}/ludrin2.js
  VERBATIM)
# The find panel's worker: it loads the engine through the page's script.
add_custom_command(
  OUTPUT ${LUDRIN_SITE_DIR}/find-worker.js
  COMMAND ${_node_env} ${LUDRIN_TERSER} ${CMAKE_CURRENT_SOURCE_DIR}/web/find-worker.js
          --compress passes=2 --mangle --output ${LUDRIN_SITE_DIR}/find-worker.js
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/find-worker.js
  VERBATIM)
list(APPEND _site_outputs ${LUDRIN_SITE_DIR}/find-worker.js)
add_custom_command(
  OUTPUT ${LUDRIN_SITE_DIR}/ludrin2-engine.wasm
  COMMAND ${CMAKE_COMMAND} -E copy ${_engine_dir}/ludrin2-engine.wasm ${LUDRIN_SITE_DIR}/ludrin2-engine.wasm
  DEPENDS ludrin2-web
  VERBATIM)
add_custom_command(
  OUTPUT ${LUDRIN_SITE_DIR}/icon.png
  COMMAND ${LUDRIN_ZOPFLIPNG} -y -m ${CMAKE_CURRENT_SOURCE_DIR}/icons/ludrin2-32.png
          ${LUDRIN_SITE_DIR}/icon.png
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/icons/ludrin2-32.png
  VERBATIM)
add_custom_command(
  OUTPUT ${LUDRIN_SITE_DIR}/manifest.webmanifest
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/web/manifest.webmanifest
          ${LUDRIN_SITE_DIR}/manifest.webmanifest
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/manifest.webmanifest
  VERBATIM)
list(APPEND _site_outputs ${LUDRIN_SITE_DIR}/manifest.webmanifest)
# The same in each catalogue's language, manifest.TAG.webmanifest, for the
# home screen's name in the language the page speaks.
file(GLOB _catalogues CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/po/*.po)
foreach(_po ${_catalogues})
  get_filename_component(_tag ${_po} NAME_WE)
  add_custom_command(
    OUTPUT ${LUDRIN_SITE_DIR}/manifest.${_tag}.webmanifest
    COMMAND ${LUDRIN_PYTHON} ${PROJECT_SOURCE_DIR}/texts/texts_codegen.py manifest
            ${CMAKE_CURRENT_SOURCE_DIR}/web/manifest.webmanifest
            ${LUDRIN_SITE_DIR}/manifest.${_tag}.webmanifest ${_po}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/manifest.webmanifest ${_po}
            ${PROJECT_SOURCE_DIR}/texts/texts_codegen.py
    VERBATIM)
  list(APPEND _site_outputs ${LUDRIN_SITE_DIR}/manifest.${_tag}.webmanifest)
endforeach()

# The home screen's icons, the window's icon scaled by whole pixels so it
# stays sharp; without their dates, so an unchanged build stays the same
# version for the service worker.
find_program(LUDRIN_CONVERT convert REQUIRED)
foreach(_size 192 512)
  add_custom_command(
    OUTPUT ${LUDRIN_SITE_DIR}/icon-${_size}.png
    COMMAND ${LUDRIN_CONVERT} ${CMAKE_CURRENT_SOURCE_DIR}/icons/ludrin2-32.png -filter point
            -resize ${_size}x${_size} -strip PNG8:${PROJECT_BINARY_DIR}/icon-${_size}.png
    COMMAND ${LUDRIN_ZOPFLIPNG} -y -m ${PROJECT_BINARY_DIR}/icon-${_size}.png
            ${LUDRIN_SITE_DIR}/icon-${_size}.png
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/icons/ludrin2-32.png
    VERBATIM)
  list(APPEND _site_outputs ${LUDRIN_SITE_DIR}/icon-${_size}.png)
endforeach()

# The service worker last, sealed to every other file of the site.
set(_site_names)
foreach(_output ${_site_outputs})
  get_filename_component(_name ${_output} NAME)
  list(APPEND _site_names ${_name})
endforeach()
add_custom_command(
  OUTPUT ${LUDRIN_SITE_DIR}/service-worker.js
  COMMAND ${LUDRIN_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/web/seal-site.py
          ${CMAKE_CURRENT_SOURCE_DIR}/web/service-worker.js ${LUDRIN_SITE_DIR} ${_site_names}
  COMMAND ${_node_env} ${LUDRIN_TERSER} ${LUDRIN_SITE_DIR}/service-worker.js --compress passes=2 --mangle
          --output ${LUDRIN_SITE_DIR}/service-worker.js
  DEPENDS ${_site_outputs} ludrin2-web ${CMAKE_CURRENT_SOURCE_DIR}/web/seal-site.py
          ${CMAKE_CURRENT_SOURCE_DIR}/web/service-worker.js
  VERBATIM)

# The site's budget, checked once it is sealed: 186 534 bytes as stored and
# 82 657 gzipped, all files together, in Japanese and English. A build over it
# fails, with both figures. Each further catalogue brings its texts and its
# manifest (about 3.3 KB, 0.6 KB gzipped, for one as long as English) and
# 4 KB and 1 KB more room, so adding a language is still one file. Of it,
# 1 958 bytes and 737 gzipped are what the command bar, its help and the
# long press on a cell added to 180 KB and 80 KB when they came (the page's
# markup and script made smaller beside them: buttons in no form without a
# type, ARIA states through the elements' properties), and 256 bytes the
# export's file name from the windows' own rule (候補リスト.tsv) when the page
# took it instead of a name of its own.
list(LENGTH _catalogues _more_languages)
if(_more_languages GREATER 0)
  math(EXPR _more_languages "${_more_languages} - 1")
endif()
math(EXPR LUDRIN_SITE_MAX_BYTES "186534 + 4096 * ${_more_languages}")
math(EXPR LUDRIN_SITE_MAX_GZIP_BYTES "82657 + 1024 * ${_more_languages}")
add_custom_command(
  OUTPUT ${PROJECT_BINARY_DIR}/site-size.txt
  COMMAND ${LUDRIN_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/web/check-size.py ${LUDRIN_SITE_DIR}
          ${LUDRIN_SITE_MAX_BYTES} ${LUDRIN_SITE_MAX_GZIP_BYTES} ${PROJECT_BINARY_DIR}/site-size.txt
  DEPENDS ${_site_outputs} ${LUDRIN_SITE_DIR}/service-worker.js
          ${CMAKE_CURRENT_SOURCE_DIR}/web/check-size.py
  VERBATIM)

add_custom_target(ludrin2-site ALL DEPENDS ${_site_outputs} ${LUDRIN_SITE_DIR}/service-worker.js
                                           ${PROJECT_BINARY_DIR}/site-size.txt ludrin2-web)
