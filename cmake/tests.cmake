# One GoogleTest program per folder of tests/ (test_base, test_table, test_xlsx, ...),
# so that a layer's tests build and run on their own.
find_package(GTest REQUIRED)
include(GoogleTest)
file(GLOB test_dirs LIST_DIRECTORIES true ${PROJECT_SOURCE_DIR}/tests/*)
foreach(dir ${test_dirs})
  if(NOT IS_DIRECTORY ${dir})
    continue()
  endif()
  get_filename_component(name ${dir} NAME)
  if(name STREQUAL "support" OR name STREQUAL "fixtures")
    continue()
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT sources)
    continue()
  endif()
  if(name STREQUAL "shell" AND NOT TARGET tarvena_shell)
    continue()
  endif()
  add_executable(test_${name} ${sources} ${PROJECT_SOURCE_DIR}/tests/support/test_support.cpp)
  target_include_directories(test_${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  if(name STREQUAL "shell")
    # The window tests bring their own main(), which creates the QApplication.
    find_package(Qt6 REQUIRED COMPONENTS Test)
    target_link_libraries(test_${name} PRIVATE tarvena_shell GTest::gtest Qt6::Test)
    set_target_properties(test_${name} PROPERTIES AUTOMOC ON)
  else()
    target_link_libraries(test_${name} PRIVATE tarvena_run GTest::gtest GTest::gtest_main)
  endif()
  tarvena_use_allocator(test_${name})
  target_compile_definitions(test_${name} PRIVATE
    TARVENA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    TARVENA_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(test_${name}
    WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
endforeach()
