# SPDX-License-Identifier: MIT
# The Qt window, ludrin2, and its desktop integration.
find_package(Qt6 6.4 REQUIRED COMPONENTS Widgets)

qt_add_executable(ludrin2 main_qt.cpp ludrin2.qrc)
set_target_properties(ludrin2 PROPERTIES AUTORCC ON)
target_link_libraries(ludrin2 PRIVATE ludrin::ui_qt)
target_compile_definitions(ludrin2 PRIVATE LUDRIN_APP_ID="${LUDRIN_APP_ID}")

# The desktop entry and the metainfo carry the version and the id, and
# their names and descriptions in every language of po/: written in
# Japanese, English for any language without its own.
set(LUDRIN_DESKTOP_FILE ${CMAKE_CURRENT_BINARY_DIR}/${LUDRIN_APP_ID}.desktop)
set(LUDRIN_METAINFO_FILE ${CMAKE_CURRENT_BINARY_DIR}/${LUDRIN_APP_ID}.metainfo.xml)
configure_file(linux/ludrin2.desktop.in ${LUDRIN_DESKTOP_FILE}.ja @ONLY)
configure_file(linux/ludrin2.metainfo.xml.in ${LUDRIN_METAINFO_FILE}.ja @ONLY)
file(GLOB _catalogues CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/po/*.po)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_catalogues}
                                                               ${PROJECT_SOURCE_DIR}/texts/texts_codegen.py)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
foreach(_kind desktop metainfo)
  set(_file ${LUDRIN_DESKTOP_FILE})
  if(_kind STREQUAL metainfo)
    set(_file ${LUDRIN_METAINFO_FILE})
  endif()
  execute_process(COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/texts/texts_codegen.py ${_kind}
                          ${_file}.ja ${_file} ${_catalogues}
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()

install(TARGETS ludrin2 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${LUDRIN_DESKTOP_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${LUDRIN_METAINFO_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES icons/ludrin2-32.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps
        RENAME ${LUDRIN_APP_ID}.png)

# The window benchmark needs the Qt targets above.
if(LUDRIN_BUILD_BENCH)
  add_subdirectory(${PROJECT_SOURCE_DIR}/bench/window ${PROJECT_BINARY_DIR}/bench/window)
endif()
