# tarvena_use_allocator(TARGET): links the program's allocator (mimalloc with large pages,
# src/allocator) into an executable. Sanitizer builds keep the sanitizer's own allocator.
# On Windows it also gives the executable its resources (cmake/windows.cmake); call it after
# the target's libraries are linked.
find_library(MIMALLOC_LIBRARY NAMES mimalloc mimalloc-static)
find_path(MIMALLOC_INCLUDE_DIR mimalloc.h)
if(NOT TARVENA_SANITIZE AND NOT TARVENA_FUZZ)
  if(NOT MIMALLOC_LIBRARY OR NOT MIMALLOC_INCLUDE_DIR)
    message(FATAL_ERROR "mimalloc is missing: run scripts/setup (Debian package libmimalloc-dev)")
  endif()
  add_library(tarvena_allocator OBJECT ${PROJECT_SOURCE_DIR}/src/allocator/large_pages.cpp)
  target_include_directories(tarvena_allocator PRIVATE ${MIMALLOC_INCLUDE_DIR} ${PROJECT_SOURCE_DIR}/src)
endif()

function(tarvena_use_allocator target)
  if(WIN32)
    tarvena_windows_executable(${target})
    # A DLL frees what it is given with its own C++ runtime's operator delete: the window and
    # its tests, whose widgets Qt's DLLs delete, keep the C runtime's heap.
    get_target_property(libraries ${target} LINK_LIBRARIES)
    if(TARGET tarvena_allocator AND NOT libraries MATCHES "tarvena_shell|Qt6::")
      target_sources(${target} PRIVATE $<TARGET_OBJECTS:tarvena_allocator>)
      target_link_libraries(${target} PRIVATE ${MIMALLOC_LIBRARY})
    endif()
    return()
  endif()
  if(TARGET tarvena_allocator)
    target_sources(${target} PRIVATE $<TARGET_OBJECTS:tarvena_allocator>)
    # Linked first and kept even though no code calls it by name: its malloc and free
    # replace the C library's for the whole process, Qt's libraries included.
    target_link_options(${target} PRIVATE -Wl,--push-state,--no-as-needed ${MIMALLOC_LIBRARY} -Wl,--pop-state)
  endif()
endfunction()
