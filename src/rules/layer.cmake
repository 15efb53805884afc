# Extra build steps of the rules library, included by tarvena_layer(rules).
#
# The name declension rules (the petrovich rules data, fetched by scripts/setup) are turned
# into C++ data at build time and compiled in, so the program needs no data file at run time.
set(petrovich_rules ${PROJECT_SOURCE_DIR}/third_party/petrovich/node_modules/petrovich/rules.json)
if(NOT EXISTS ${petrovich_rules})
  message(FATAL_ERROR
    "Нет файла правил склонения имён ${petrovich_rules}.\n"
    "Запустите scripts/setup: он загрузит правила (npm-пакет petrovich@0.2.1).")
endif()
find_program(TARVENA_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(TARVENA_SYSTEM_PYTHON python3)
if(NOT TARVENA_SYSTEM_PYTHON)
  message(FATAL_ERROR "Для сборки нужен python3 (apt-get install python3, или запустите scripts/setup).")
endif()
set(petrovich_generator ${PROJECT_SOURCE_DIR}/src/rules/names/generate_rules.py)
set(petrovich_cpp ${PROJECT_BINARY_DIR}/generated/rules/names/petrovich_rules.cpp)
add_custom_command(
  OUTPUT ${petrovich_cpp}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/generated/rules/names
  COMMAND ${TARVENA_SYSTEM_PYTHON} ${petrovich_generator} ${petrovich_rules} ${petrovich_cpp}
  DEPENDS ${petrovich_rules} ${petrovich_generator}
  COMMENT "Правила склонения имён из petrovich/rules.json"
  VERBATIM)
target_sources(tarvena_${name} PRIVATE ${petrovich_cpp})
