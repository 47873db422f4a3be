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
# CPack would write scripts calling ldconfig, which the trigger replaces.
foreach(script postinst postrm)
  file(WRITE ${LUDRIN2_DEB_CONTROL}/${script}
       "#!/bin/sh\n# Nothing to do: ldconfig runs from the package's trigger.\nset -e\ncase \"$1\" in\n    *) ;;\nesac\n")
  file(CHMOD ${LUDRIN2_DEB_CONTROL}/${script} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
       GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endforeach()
configure_file(${CMAKE_CURRENT_LIST_DIR}/CPackLibraryConfig.cmake.in
               ${PROJECT_BINARY_DIR}/CPackLibraryConfig.cmake @ONLY)
