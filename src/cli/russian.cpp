#include "cli/russian.h"

#include <regex>

namespace tarvena::cli {

void speak_russian(CLI::App& app) {
  auto formatter = std::make_shared<CLI::Formatter>();
  const std::pair<const char*, const char*> labels[] = {
      {"Usage", "Использование"}, {"OPTIONS", "ПАРАМЕТРЫ"}, {"SUBCOMMAND", "КОМАНДА"},
      {"SUBCOMMANDS", "КОМАНДЫ"}, {"Positionals", "Аргументы"}, {"REQUIRED", "ОБЯЗАТЕЛЬНЫЙ"},
      {"TEXT", "ТЕКСТ"}, {"INT", "ЧИСЛО"}, {"UINT", "ЧИСЛО"}, {"FLOAT", "ЧИСЛО"}, {"BOOLEAN", "ДА/НЕТ"},
      {"Env", "Переменная окружения"}, {"Needs", "Требует"}, {"Excludes", "Исключает"},
  };
  for (const auto& [key, text] : labels) formatter->label(key, text);
  app.formatter(formatter);
  app.set_help_flag("-h,--help", "Показать эту справку и выйти");
  app.option_defaults()->group("Параметры");
  app.group(std::string(kCommandsHeading));
}

std::string russian_error(const CLI::ParseError& error) {
  const std::string what = error.what();
  const std::string name = error.get_name();
  std::smatch m;
  if (name == "RequiredError") {
    if (what.rfind("A subcommand", 0) == 0) return "Не указана команда. Список команд: tarvena-cli --help";
    if (std::regex_match(what, m, std::regex("(.*) is required"))) return "Не указан обязательный параметр " + m[1].str();
    return "Не указаны обязательные параметры";
  }
  if (name == "ExtrasError") {
    if (std::regex_search(what, m, std::regex("not expected: (.*)"))) {
      return "Неизвестный или лишний параметр: " + m[1].str();
    }
    return "Неизвестный или лишний параметр";
  }
  if (name == "ValidationError") {
    if (std::regex_search(what, m, std::regex("^(\\S+): Value (.*) not in range (\\S+) to (\\S+)"))) {
      return "Недопустимое значение " + m[2].str() + " параметра " + m[1].str() + ": допустимо от " + m[3].str() +
             " до " + m[4].str();
    }
    return "Недопустимое значение параметра (" + what + ")";
  }
  if (name == "ConversionError") {
    if (std::regex_search(what, m, std::regex("The value (.*) is not an allowed value for (\\S+)")) ||
        std::regex_search(what, m, std::regex("Could not convert: (\\S+) = (.*)"))) {
      const bool value_first = what.rfind("The value", 0) == 0;
      return "Значение " + (value_first ? m[1] : m[2]).str() + " не подходит для параметра " +
             (value_first ? m[2] : m[1]).str();
    }
    return "Значение параметра не подходит (" + what + ")";
  }
  if (name == "ArgumentMismatch") {
    if (std::regex_search(what, m, std::regex("arguments to (\\S+), got 0"))) return "У параметра " + m[1].str() + " не указано значение";
    if (std::regex_search(what, m, std::regex("(--?[\\w-]+)"))) return "Неверное число значений у параметра " + m[1].str();
    return "Неверное число значений у параметра";
  }
  return "Ошибка в командной строке (" + what + ")";
}

}  // namespace tarvena::cli
