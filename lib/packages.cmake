# SPDX-License-Identifier: MIT
# The library's Debian packages beside the program's own: their copyright
# and changelog (the program's, packaging.cmake writes them) under each
# package's name, and a CPack configuration of their own.
set(doc ${PROJECT_BINARY_DIR}/doc)
install(FILES ${doc}/copyright ${doc}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/libludrin2-2
        COMPONENT library EXCLUDE_FROM_ALL)
install(FILES ${doc}/copyright ${doc}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/libludrin2-dev
        COMPONENT library_dev EXCLUDE_FROM_ALL)
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE LUDRIN2_DEB_ARCH
                OUTPUT_STRIP_TRAILING_WHITESPACE)
set(LUDRIN_PACKAGE_CONTACT "ルドリン制作室 <ludrin2@example.org>"
    CACHE STRING "Maintainer of the packages: name <address>")
set(LUDRIN2_DEB_CONTROL ${CMAKE_CURRENT_BINARY_DIR}/deb-control)
file(WRITE ${LUDRIN2_DEB_CONTROL}/shlibs "libludrin2 2 libludrin2-2 (>= ${LUDRIN2_VERSION})\n")
file(WRITE ${LUDRIN2_DEB_CONTROL}/triggers "activate-noawait ldconfig\n")
# Every exported symbol with the version that brought it, so a program built
# against a later 2.x asks for that version at least: a new function is added
# to this file with its version (deb_test.sh holds the file to the library).
configure_file(${CMAKE_CURRENT_LIST_DIR}/libludrin2-2.symbols ${LUDRIN2_DEB_CONTROL}/symbols COPYONLY)
# CPack would write scripts calling ldconfig, which the trigger replaces.
foreach(script postinst postrm)
  file(WRITE ${LUDRIN2_DEB_CONTROL}/${script}
       "#!/bin/sh\n# Nothing to do: ldconfig runs from the package's trigger.\nset -e\ncase \"$1\" in\n    *) ;;\nesac\n")
  file(CHMOD ${LUDRIN2_DEB_CONTROL}/${script} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
       GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endforeach()
configure_file(${CMAKE_CURRENT_LIST_DIR}/CPackLibraryConfig.cmake.in
               ${PROJECT_BINARY_DIR}/CPackLibraryConfig.cmake @ONLY)

# Stripped as Debian strips (dh_strip), when the install strips at all (cpack
# for the packages, `cmake --install --strip`): the shared library without
# its .comment and .note sections too, the static one of its debug info.
set(installed "\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${libdir}")
install(CODE "if(CMAKE_INSTALL_DO_STRIP)
  execute_process(COMMAND ${CMAKE_STRIP} --remove-section=.comment --remove-section=.note
                          --strip-unneeded ${installed}/libludrin2.so.${LUDRIN2_VERSION} COMMAND_ERROR_IS_FATAL ANY)
endif()" COMPONENT library EXCLUDE_FROM_ALL)
install(CODE "if(CMAKE_INSTALL_DO_STRIP)
  execute_process(COMMAND ${CMAKE_STRIP} --strip-debug --remove-section=.comment --remove-section=.note
                          --enable-deterministic-archives ${installed}/libludrin2.a COMMAND_ERROR_IS_FATAL ANY)
endif()" COMPONENT library_dev EXCLUDE_FROM_ALL)
