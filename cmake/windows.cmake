# Windows executables (cross-built by scripts/windows): each gets the icon, the version
# information and the manifest (UTF-8 code page, long paths, DPI awareness, Windows 10/11),
# links the C++ runtime in, and takes the C runtime's character conversions as UTF-8
# (src/base/utf8_c_runtime_windows.cpp): the C++ runtime turns paths given as plain strings
# into UTF-16 through them, and only a runtime linked in uses ours.
enable_language(RC)
# localtime_r and the other thread-safe POSIX functions mingw-w64 offers over the C runtime's.
add_compile_definitions(_POSIX_THREAD_SAFE_FUNCTIONS)
set(TARVENA_WINDOWS_ICON ${PROJECT_SOURCE_DIR}/packaging/windows/tarvena.ico)
set(TARVENA_WINDOWS_MANIFEST ${PROJECT_SOURCE_DIR}/packaging/windows/tarvena.manifest)

# tarvena_windows_executable(TARGET): resources of the program, one .rc per executable name.
function(tarvena_windows_executable target)
  set(TARVENA_WINDOWS_NAME ${target})
  set(rc ${PROJECT_BINARY_DIR}/packaging/windows/${target}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/tarvena.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc} ${PROJECT_SOURCE_DIR}/src/base/utf8_c_runtime_windows.cpp)
  target_link_options(${target} PRIVATE -static-libgcc -static-libstdc++)
endfunction()
