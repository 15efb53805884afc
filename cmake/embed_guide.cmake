# cmake -DOUTPUT=<file.cpp> -DSECTIONS=<a.md|b.md|…> -P embed_guide.cmake
#
# Writes the guide's sections as one C++ source, each file's text as one raw string literal
# (GCC and MinGW take literals of any length).
string(REPLACE "|" ";" SECTIONS "${SECTIONS}")
set(body "")
foreach(section IN LISTS SECTIONS)
  get_filename_component(name "${section}" NAME_WE)
  file(READ "${section}" text)
  string(FIND "${text}" ")guide\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${section} holds the literal's end marker")
  endif()
  string(APPEND body "    {\"${name}\", R\"guide(${text})guide\"},\n")
endforeach()
file(WRITE "${OUTPUT}.new" "// Generated from docs/guide by cmake/embed_guide.cmake.
#include \"guide/guide.h\"

namespace tarvena::guide {

const std::vector<Section>& sections() {
  static const std::vector<Section> all = {
${body}  };
  return all;
}

}  // namespace tarvena::guide
")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
