# Extra build steps of the xlsx library, included by tarvena_layer(xlsx).
#
# Package parts are inflated and deflated with ISA-L (Debian's libisal-dev); zlib is only
# libzip's own dependency.
find_library(ISAL_LIBRARY NAMES isal REQUIRED)
find_path(ISAL_INCLUDE_DIR isa-l/igzip_lib.h REQUIRED)
target_include_directories(tarvena_${name} PUBLIC ${ISAL_INCLUDE_DIR})
target_link_libraries(tarvena_${name} PUBLIC ${ISAL_LIBRARY})
