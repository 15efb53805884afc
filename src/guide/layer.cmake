# Extra build steps of the guide library, included by tarvena_layer(guide).
#
# The sections of docs/guide are compiled in as one generated source, rewritten whenever a
# section changes.
file(GLOB guide_sections CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/guide/*.md)
string(REPLACE ";" "|" guide_section_list "${guide_sections}")
set(guide_source ${PROJECT_BINARY_DIR}/generated/guide/sections.cpp)
add_custom_command(
  OUTPUT ${guide_source}
  COMMAND ${CMAKE_COMMAND} -DOUTPUT=${guide_source} "-DSECTIONS=${guide_section_list}"
          -P ${PROJECT_SOURCE_DIR}/cmake/embed_guide.cmake
  DEPENDS ${guide_sections} ${PROJECT_SOURCE_DIR}/cmake/embed_guide.cmake
  COMMENT "Руководство пользователя в программу"
  VERBATIM)
target_sources(tarvena_${name} PRIVATE ${guide_source})
