# Extra build steps of the rules library, included by tarvena_layer(rules).
#
# The name declension rules (the rules data of the npm package lvovich, fetched by
# scripts/setup) are turned into C++ data at build time and compiled in, so the program needs
# no data file at run time.
set(lvovich_dir ${PROJECT_SOURCE_DIR}/third_party/lvovich/node_modules/lvovich/esm/rules)
set(lvovich_rules
  ${lvovich_dir}/inclineRulesLastname.js
  ${lvovich_dir}/inclineRulesFirstname.js
  ${lvovich_dir}/inclineRulesMiddlename.js)
foreach(file ${lvovich_rules})
  if(NOT EXISTS ${file})
    message(FATAL_ERROR
      "Нет файла правил склонения имён ${file}.\n"
      "Запустите scripts/setup: он загрузит правила (npm-пакет lvovich@2.1.0).")
  endif()
endforeach()
find_program(TARVENA_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(TARVENA_SYSTEM_PYTHON python3)
if(NOT TARVENA_SYSTEM_PYTHON)
  message(FATAL_ERROR "Для сборки нужен python3 (apt-get install python3, или запустите scripts/setup).")
endif()
set(names_rules_generator ${PROJECT_SOURCE_DIR}/src/rules/names/generate_rules.py)
set(names_rules_cpp ${PROJECT_BINARY_DIR}/generated/rules/names/lvovich_rules.cpp)
add_custom_command(
  OUTPUT ${names_rules_cpp}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/generated/rules/names
  COMMAND ${TARVENA_SYSTEM_PYTHON} ${names_rules_generator} ${lvovich_rules} ${names_rules_cpp}
  DEPENDS ${lvovich_rules} ${names_rules_generator}
  COMMENT "Правила склонения имён из lvovich (esm/rules/inclineRules*.js)"
  VERBATIM)
target_sources(tarvena_${name} PRIVATE ${names_rules_cpp})
