# Installation and packages on Windows (scripts/windows): the installer (NSIS) and the
# portable zip hold one folder:
#   tarvena.exe, tarvena-cli.exe and the DLLs they load (Qt, ICU, libzip, zlib, expat, the
#   mingw-w64 runtime), found beside the executables
#   platforms/, styles/       Qt's plugins (the Windows platform and style)
#   translations/qtbase_ru.qm Qt's own texts in Russian
#   guide/                    the user guide (Markdown and pictures)
#   resources/                logo, About texts, installation settings (resource_path finds
#                             them beside the executable, as build/resources in the build tree)
set(TARVENA_WINDOWS_PREFIX "$ENV{TARVENA_WINDOWS_PREFIX}" CACHE PATH "Where scripts/windows built the libraries")
set(mingw_runtime_dirs /usr/x86_64-w64-mingw32/lib /usr/lib/gcc/x86_64-w64-mingw32/12-posix)
set(CMAKE_INSTALL_SYSTEM_RUNTIME_DESTINATION .)

install(TARGETS tarvena-cli RUNTIME DESTINATION .)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/ DESTINATION resources PATTERN make_logo.py EXCLUDE)
# The user guide as documents beside the program (the programs also carry it compiled in).
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/guide/ DESTINATION guide)

# The DLLs every program here may load; the window's Qt DLLs only with the window.
file(GLOB library_dlls ${TARVENA_WINDOWS_PREFIX}/bin/*icu*.dll ${TARVENA_WINDOWS_PREFIX}/lib/*icu*.dll
     ${TARVENA_WINDOWS_PREFIX}/bin/libzip*.dll ${TARVENA_WINDOWS_PREFIX}/bin/libexpat*.dll)
list(FILTER library_dlls EXCLUDE REGEX "icutest|icutu|icuio")
find_file(TARVENA_ZLIB_DLL zlib1.dll PATHS /usr/x86_64-w64-mingw32/bin /usr/x86_64-w64-mingw32/lib NO_CMAKE_FIND_ROOT_PATH)
set(runtime_dlls)
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  find_file(found_${dll} ${dll} PATHS ${mingw_runtime_dirs} NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  list(APPEND runtime_dlls ${found_${dll}})
endforeach()
install(FILES ${library_dlls} ${TARVENA_ZLIB_DLL} ${runtime_dlls} DESTINATION .)

if(TARGET tarvena)
  install(TARGETS tarvena RUNTIME DESTINATION .)
  set(qt ${TARVENA_WINDOWS_PREFIX})
  install(FILES ${qt}/bin/Qt6Core.dll ${qt}/bin/Qt6Gui.dll ${qt}/bin/Qt6Widgets.dll DESTINATION .)
  install(FILES ${qt}/plugins/platforms/qwindows.dll DESTINATION platforms)
  install(FILES ${qt}/plugins/styles/qwindowsvistastyle.dll DESTINATION styles)
  install(FILES /usr/share/qt6/translations/qtbase_ru.qm DESTINATION translations)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/windows/qt.conf DESTINATION .)
endif()

set(CPACK_GENERATOR NSIS ZIP)
set(CPACK_PACKAGE_NAME tarvena)
set(CPACK_PACKAGE_VENDOR "Разработчики программы Тарвена")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_INSTALL_DIRECTORY Tarvena)
set(CPACK_STRIP_FILES ON)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_NSIS_DISPLAY_NAME "Тарвена Отчеты")
set(CPACK_NSIS_PACKAGE_NAME "Тарвена Отчеты")
set(CPACK_NSIS_MUI_ICON ${TARVENA_WINDOWS_ICON})
set(CPACK_NSIS_MUI_UNIICON ${TARVENA_WINDOWS_ICON})
# Our own installer script (packaging/windows/NSIS.template.in): per user, in Russian.
list(PREPEND CMAKE_MODULE_PATH ${PROJECT_SOURCE_DIR}/packaging/windows)
# tarvena-<version>-setup.exe and tarvena-<version>-windows-x64.zip
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/packaging/windows/package_names.cmake)
include(CPack)
