# Extra build steps of the xlsx library, included by tarvena_layer(xlsx).
#
# The writer deflates large package parts itself as they are produced (zlib, which libzip
# already depends on), so that a sheet is never held uncompressed.
find_package(ZLIB REQUIRED)
target_link_libraries(tarvena_${name} PUBLIC ZLIB::ZLIB)
