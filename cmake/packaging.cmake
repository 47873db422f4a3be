# SPDX-License-Identifier: MIT
# Release packages made with CPack, from what `cmake --install` puts in place:
#   Linux:   a Debian package of the Qt window and the pager, its
#            dependencies computed from the binaries by dpkg-shlibdeps
#   Windows: a .zip of ludrin2.exe and ludrin2-names.exe with README.md and
#            LICENSE
#   cpack --config <build>/CPackConfig.cmake -B <build>/packages
# and on Windows the installer of the same files, built with the rest by the
# `msi` target: <build>/packages/ludrin2-<version>.msi

set(LUDRIN_PACKAGE_CONTACT "ルドリン制作室 <ludrin2@example.org>"
    CACHE STRING "Maintainer of the packages: name <address>")

# Writes FILE with CONTENT unless it already holds it, so that what is made
# from FILE is not remade at every configure.
function(ludrin_write_if_changed file content)
  file(WRITE ${file}.new "${content}")
  file(COPY_FILE ${file}.new ${file} ONLY_IF_DIFFERENT)
  file(REMOVE ${file}.new)
endfunction()

# The Debian copyright file: LICENSE's holder and text as an Expat licence.
function(ludrin_write_copyright file)
  file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
  if(NOT license MATCHES "Copyright \\(c\\) ([^\n]+)\n+(.*)$")
    message(FATAL_ERROR "LICENSE has no 'Copyright (c) ...' line")
  endif()
  set(holder ${CMAKE_MATCH_1})
  string(STRIP "${CMAKE_MATCH_2}" text)
  # Every line indented by one space; an empty line becomes " .".
  string(REPLACE "\n" "\n " text " ${text}")
  string(REGEX REPLACE "\n \n" "\n .\n" text "${text}")
  string(REGEX REPLACE "\n \n" "\n .\n" text "${text}")
  ludrin_write_if_changed(${file} "\
Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: ${PROJECT_NAME}
Upstream-Contact: ${LUDRIN_PACKAGE_CONTACT}

Files: *
Copyright: ${holder}
License: Expat
${text}
")
endfunction()

# A Debian changelog with one entry: this version, dated as the newest release
# in the metainfo.
function(ludrin_write_changelog file)
  file(STRINGS ${PROJECT_SOURCE_DIR}/app/linux/ludrin2.metainfo.xml.in release LIMIT_COUNT 1
       REGEX "<release [^>]*date=\"[0-9]+-[0-9]+-[0-9]+\"")
  if(NOT release MATCHES "date=\"([0-9]+)-0*([0-9]+)-0*([0-9]+)\"")
    message(FATAL_ERROR "the metainfo has no release with a date")
  endif()
  set(year ${CMAKE_MATCH_1})
  set(month ${CMAKE_MATCH_2})
  set(day ${CMAKE_MATCH_3})
  # The day of the week (Sakamoto's method), which the date line must carry.
  set(y ${year})
  if(month LESS 3)
    math(EXPR y "${year} - 1")
  endif()
  math(EXPR m "${month} - 1")
  set(month_offsets 0 3 2 5 0 3 5 1 4 6 2 4)
  list(GET month_offsets ${m} offset)
  math(EXPR weekday "(${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + ${offset} + ${day}) % 7")
  set(weekdays Sun Mon Tue Wed Thu Fri Sat)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(GET weekdays ${weekday} weekday)
  list(GET months ${m} month)
  if(day LESS 10)
    set(day "0${day}")
  endif()
  ludrin_write_if_changed(${file} "\
${PROJECT_NAME} (${PROJECT_VERSION}) unstable; urgency=medium

  * Release ${PROJECT_VERSION}.

 -- ${LUDRIN_PACKAGE_CONTACT}  ${weekday}, ${day} ${month} ${year} 00:00:00 +0000
")
endfunction()

set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "ルドリン制作室")
set(CPACK_PACKAGE_CONTACT ${LUDRIN_PACKAGE_CONTACT})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "katakana name generator for fictional characters")
set(CPACK_PACKAGE_DESCRIPTION
    "Shows pages of 32 invented Japanese names written in katakana: male, female
or without gender. The same page number always gives the same names, so a page
number works as a bookmark. Step to the next or previous page, type any page
number, or jump to a page made from the time of day.

The package holds the window, ludrin2, and the command-line pager,
ludrin2-names, which prints the same pages as tab-separated UTF-8 text.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_SOURCE_GENERATOR TXZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\.git/" "/build/" "/out/")

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  # Beside the executables, at the top of the folder the archive unpacks to.
  install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION .)

  # The installers, made by wixl (msitools) from app/windows/ludrin2.wxs and
  # what `cmake --install` puts in place: ludrin2-<version>.msi in Japanese,
  # the .wxs's own language, and ludrin2-<version>-<tag>.msi in each language
  # of po/, the same product (a user installs one, and any other replaces it)
  # with its texts, language and code page.
  set(LUDRIN_MSIS)
  file(GLOB _catalogues CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/po/*.po)
  foreach(_catalogue IN ITEMS ja LISTS _catalogues)
    if(_catalogue STREQUAL "ja")
      set(_tag ja)
      set(_name ${PROJECT_NAME}-${PROJECT_VERSION}.msi)
      set(_translation)
    else()
      get_filename_component(_tag ${_catalogue} NAME_WE)
      set(_name ${PROJECT_NAME}-${PROJECT_VERSION}-${_tag}.msi)
      set(_translation ${_catalogue} ${PROJECT_SOURCE_DIR}/texts/texts_codegen.py)
    endif()
    set(_msi ${PROJECT_BINARY_DIR}/packages/${_name})
    add_custom_command(
      OUTPUT ${_msi}
      COMMAND ${CMAKE_COMMAND} -DVERSION=${PROJECT_VERSION} -DBUILD_DIR=${PROJECT_BINARY_DIR}
              -DOUTPUT=${_msi} -DLANGUAGE=${_tag} -P ${PROJECT_SOURCE_DIR}/cmake/build_msi.cmake
      # Everything `cmake --install` puts in place, built first: the library
      # too, or a build on few cores can reach the installer before it.
      DEPENDS ludrin2 ludrin2-names ludrin2_shared ludrin2_static $<TARGET_NAME_IF_EXISTS:ludrin2_x64>
              ${PROJECT_SOURCE_DIR}/cmake/build_msi.cmake
              ${PROJECT_SOURCE_DIR}/app/windows/ludrin2.wxs ${PROJECT_SOURCE_DIR}/app/icons/ludrin2.ico
              ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE ${_translation}
      COMMENT "Building the installer ${_name}" VERBATIM)
    list(APPEND LUDRIN_MSIS ${_msi})
  endforeach()
  add_custom_target(msi ALL DEPENDS ${LUDRIN_MSIS})
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # Added to what dpkg-shlibdeps finds: Qt loads its platform plugins at run
  # time, the names need a font with katakana, and Qt's own dialogs and menus
  # read in Japanese with its translations (without them, in English).
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
      "fonts-noto-cjk | fonts-japanese-gothic, qt6-translations-l10n")

  # /usr/share/doc/ludrin2: the copyright file in Debian's machine-readable
  # format, with LICENSE's text, and a changelog for the release the metainfo
  # names.
  set(doc_dir ${PROJECT_BINARY_DIR}/doc)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/app/linux/ludrin2.metainfo.xml.in)
  ludrin_write_copyright(${doc_dir}/copyright)
  ludrin_write_changelog(${doc_dir}/changelog)

  # The pager's manual page, made from its --help and --version.
  find_program(LUDRIN_HELP2MAN help2man REQUIRED)
  find_program(LUDRIN_GZIP gzip REQUIRED)
  add_custom_command(
    OUTPUT ${doc_dir}/changelog.gz ${doc_dir}/ludrin2-names.1.gz
    COMMAND ${LUDRIN_GZIP} -9nkf ${doc_dir}/changelog
    # In English whatever the builder's language: the page goes under man1.
    COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8 LANGUAGE= ${LUDRIN_HELP2MAN} --no-info --section 1 --output ${doc_dir}/ludrin2-names.1
            --name "print pages of invented katakana names" $<TARGET_FILE:ludrin2-names>
    COMMAND ${LUDRIN_GZIP} -9nf ${doc_dir}/ludrin2-names.1
    DEPENDS ${doc_dir}/changelog ludrin2-names
    COMMENT "Compressing the changelog and making the pager's manual page" VERBATIM)
  add_custom_target(ludrin_package_docs ALL DEPENDS ${doc_dir}/changelog.gz
                                                    ${doc_dir}/ludrin2-names.1.gz)

  install(FILES ${doc_dir}/copyright ${doc_dir}/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${PROJECT_NAME})
  install(FILES ${doc_dir}/ludrin2-names.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

include(CPack)
