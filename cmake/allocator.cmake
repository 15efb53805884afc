# tarvena_use_allocator(TARGET): links the program's allocator (mimalloc with large pages,
# src/allocator) into an executable. Sanitizer builds keep the sanitizer's own allocator.
find_library(MIMALLOC_LIBRARY mimalloc)
find_path(MIMALLOC_INCLUDE_DIR mimalloc.h)
if(NOT TARVENA_SANITIZE AND NOT TARVENA_FUZZ)
  if(NOT MIMALLOC_LIBRARY OR NOT MIMALLOC_INCLUDE_DIR)
    message(FATAL_ERROR "mimalloc is missing: run scripts/setup (Debian package libmimalloc-dev)")
  endif()
  add_library(tarvena_allocator OBJECT ${PROJECT_SOURCE_DIR}/src/allocator/large_pages.cpp)
  target_include_directories(tarvena_allocator PRIVATE ${MIMALLOC_INCLUDE_DIR} ${PROJECT_SOURCE_DIR}/src)
endif()

function(tarvena_use_allocator target)
  if(TARGET tarvena_allocator)
    target_sources(${target} PRIVATE $<TARGET_OBJECTS:tarvena_allocator>)
    # Linked first and kept even though no code calls it by name: its malloc and free
    # replace the C library's for the whole process, Qt's libraries included.
    target_link_options(${target} PRIVATE -Wl,--push-state,--no-as-needed ${MIMALLOC_LIBRARY} -Wl,--pop-state)
  endif()
endfunction()
