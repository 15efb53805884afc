# Extra build steps of the base library, included by tarvena_layer(base).
#
# The program's version (About tab, window title, tarvena-cli, the package) comes from the
# project's version alone.
configure_file(${PROJECT_SOURCE_DIR}/src/base/version.h.in ${PROJECT_BINARY_DIR}/generated/base/version.h @ONLY)
