# Installation (`cmake --install`) and the Debian package (`cpack`, see scripts/package).
#
# Installed layout under the prefix (/usr in the package):
#   bin/tarvena, bin/tarvena-cli
#   share/tarvena/            logo, About texts, installation settings (found by resource_path,
#                             relative to the executable, as build/resources is in the build tree)
#   share/applications/tarvena.desktop, share/icons/hicolor/<N>x<N>/apps/tarvena.png,
#   share/metainfo/tarvena.metainfo.xml, share/man/man1/tarvena*.1.gz,
#   share/doc/tarvena/{copyright,changelog.gz}, share/doc/tarvena/guide/ (the user guide),
#   share/lintian/overrides/tarvena
if(WIN32)
  include(${PROJECT_SOURCE_DIR}/cmake/install_windows.cmake)
  return()
endif()
include(GNUInstallDirs)

# `cpack` and the install target install what is built without building everything first:
# scripts/package builds only the installed targets, not the tests.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(TARVENA_MAINTAINER "Разработчики программы Тарвена <tarvena@example.org>"
    CACHE STRING "The package's maintainer: name <e-mail>")
# Dates written into the package follow SOURCE_DATE_EPOCH when it is set, so that the same
# commit gives the same package.
string(TIMESTAMP TARVENA_RELEASE_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP TARVENA_RELEASE_DATE_RFC2822 "%a, %d %b %Y %H:%M:%S +0000" UTC)

set(packaging_out ${PROJECT_BINARY_DIR}/packaging)
configure_file(${PROJECT_SOURCE_DIR}/packaging/tarvena.metainfo.xml ${packaging_out}/tarvena.metainfo.xml @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog ${packaging_out}/changelog @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/tarvena.1 ${packaging_out}/tarvena.1 @ONLY)

find_program(TARVENA_GZIP gzip REQUIRED)
set(man_cli ${packaging_out}/tarvena-cli.1)
add_custom_command(
  OUTPUT ${man_cli}.gz
  COMMAND ${CMAKE_COMMAND} -DCLI=$<TARGET_FILE:tarvena-cli> -DVERSION=${PROJECT_VERSION} -DOUTPUT=${man_cli}
          -P ${PROJECT_SOURCE_DIR}/cmake/man_page.cmake
  COMMAND ${TARVENA_GZIP} -9nf ${man_cli}
  DEPENDS tarvena-cli ${PROJECT_SOURCE_DIR}/cmake/man_page.cmake
  COMMENT "Страница руководства tarvena-cli из tarvena-cli --help"
  VERBATIM)
set(docs_out ${man_cli}.gz ${packaging_out}/changelog.gz)
add_custom_command(
  OUTPUT ${packaging_out}/changelog.gz
  COMMAND ${TARVENA_GZIP} -9nkf ${packaging_out}/changelog
  DEPENDS ${packaging_out}/changelog
  VERBATIM)

install(TARGETS tarvena-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tarvena
        PATTERN make_logo.py EXCLUDE)
install(FILES ${man_cli}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${packaging_out}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The user guide (docs/guide: a section per tab and its pictures); the programs carry it compiled in.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/guide/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/guide)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME tarvena)

if(TARGET tarvena)
  # The icon theme's sizes, scaled at build time from the logo.
  add_executable(scale_icon packaging/scale_icon.cpp)
  target_link_libraries(scale_icon PRIVATE Qt6::Gui)
  foreach(size 16 22 24 32 48 64 128)
    set(icon ${packaging_out}/icons/${size}x${size}/tarvena.png)
    add_custom_command(
      OUTPUT ${icon}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${packaging_out}/icons/${size}x${size}
      COMMAND scale_icon ${PROJECT_SOURCE_DIR}/resources/logo.png ${size} ${icon}
      DEPENDS scale_icon ${PROJECT_SOURCE_DIR}/resources/logo.png
      VERBATIM)
    list(APPEND docs_out ${icon})
    install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  add_custom_command(
    OUTPUT ${packaging_out}/tarvena.1.gz
    COMMAND ${TARVENA_GZIP} -9nkf ${packaging_out}/tarvena.1
    DEPENDS ${packaging_out}/tarvena.1
    VERBATIM)
  list(APPEND docs_out ${packaging_out}/tarvena.1.gz)
  install(TARGETS tarvena RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${packaging_out}/tarvena.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/tarvena.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${packaging_out}/tarvena.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()
add_custom_target(tarvena_install_files ALL DEPENDS ${docs_out})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarvena)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "student reports and register uploads for vocational colleges")
set(CPACK_PACKAGE_DESCRIPTION
"Tarvena (Тарвена Отчеты) is a desktop program for the staff of Russian
vocational colleges who keep student lists and state-register uploads in
Excel workbooks. It builds the social passport of the students and its
summaries, checks and repairs upload files for the state registers (EGISSO,
GIR VU), joins, compares, splits and cleans tables, and fills Word templates
once per row, with PDF copies through LibreOffice Writer.
.
The package holds the window (tarvena) and the command line (tarvena-cli).
Its interface and every file it writes are in Russian.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TARVENA_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Libraries the binaries link, as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# PDF copies of documents, Qt's own texts (file dialogs, buttons) in Russian, and the fonts
# the window and the written files name.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "libreoffice-writer | libreoffice-writer-nogui, qt6-translations-l10n, fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
