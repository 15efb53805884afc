# Extra build steps of the base library, included by tarvena_layer(base).
#
# The program's version (About tab, window title, tarvena-cli, the package) comes from the
# project's version alone.
configure_file(${PROJECT_SOURCE_DIR}/src/base/version.h.in ${PROJECT_BINARY_DIR}/generated/base/version.h @ONLY)

# The Windows side of the platform files: the shell's command line, the registry, COM.
if(WIN32)
  target_link_libraries(tarvena_${name} PUBLIC shell32 advapi32 ole32 oleaut32)
endif()
