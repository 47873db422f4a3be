# SPDX-License-Identifier: MIT
# ludrin2.exe, the window for Windows, with its icon, version record and
# manifest. The pager ludrin2-names.exe is built in pager/.
enable_language(RC)

set(LUDRIN_RC_ICON ${CMAKE_CURRENT_SOURCE_DIR}/icons/ludrin2.ico)
set(LUDRIN_RC_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/ludrin2.manifest)
configure_file(windows/ludrin2.manifest.in ${LUDRIN_RC_MANIFEST} @ONLY)
configure_file(windows/ludrin2.rc.in ${CMAKE_CURRENT_BINARY_DIR}/ludrin2.rc @ONLY)
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/ludrin2.rc PROPERTIES OBJECT_DEPENDS
                            "${LUDRIN_RC_ICON};${LUDRIN_RC_MANIFEST}")

add_executable(ludrin2 WIN32 windows/main_win32.cpp ${CMAKE_CURRENT_BINARY_DIR}/ludrin2.rc)
target_link_libraries(ludrin2 PRIVATE ludrin::ui_win32)
# The .rc includes ui/win32/resource_ids.h by its path from the project root.
target_include_directories(ludrin2 PRIVATE ${PROJECT_SOURCE_DIR})
install(TARGETS ludrin2 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
