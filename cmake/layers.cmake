# tarvena_layer(NAME LIBS ...): a static library of every .cpp below src/NAME.
# A layer without sources yet becomes an interface library, so that upper layers can
# already name it.
function(tarvena_layer name)
  cmake_parse_arguments(L "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${name}/*.cpp)
  if(sources)
    add_library(tarvena_${name} STATIC ${sources})
    target_include_directories(tarvena_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_BINARY_DIR}/generated)
    target_link_libraries(tarvena_${name} PUBLIC ${L_LIBS})
    if(EXISTS ${PROJECT_SOURCE_DIR}/src/${name}/layer.cmake)
      include(${PROJECT_SOURCE_DIR}/src/${name}/layer.cmake)
    endif()
  else()
    add_library(tarvena_${name} INTERFACE)
    target_include_directories(tarvena_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(tarvena_${name} INTERFACE ${L_LIBS})
  endif()
endfunction()
