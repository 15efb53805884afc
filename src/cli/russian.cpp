/*
 * Puts CLI11's help screen and error messages into Russian from outside the library. Help goes
 * through a replacement formatter and a table of labels, installed before the commands are added;
 * a later pass over the finished commands moves their help flags. Errors are recognized by
 * exception class first, then taken apart by matching CLI11's English wording, with a general
 * sentence as the fallback when the wording does not match.
 */
#include "cli/russian.h"

#include <algorithm>
#include <regex>

namespace tarvena::cli {

namespace {

std::size_t characters(std::string_view utf8) {
  // In UTF-8 each byte after the first of a character has the bits 10xxxxxx, so counting the other
  // bytes counts code points: "ДА" is 4 bytes but 2 characters.
  return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// CLI11's formatter, with the type of an option that has a range check ("INT:INT in [0 - 2]")
// named in Russian too, and the descriptions lined up by characters rather than bytes, so that
// Russian names keep the column.
class RussianFormatter : public CLI::Formatter {
 public:
  std::string make_option_opts(const CLI::Option* option) const override {
    std::string text = CLI::Formatter::make_option_opts(option);
    // The labels set in speak_russian replace a type name only as a whole, so "INT:INT in [0 - 2]"
    // passes them untouched and is rewritten here as "ЧИСЛО от 0 до 2".
    static const std::regex range("INT:INT in \\[([-0-9]+) - ([-0-9]+)\\]");
    return std::regex_replace(text, range, "ЧИСЛО от $1 до $2");
  }
  std::string make_option(const CLI::Option* option, bool positional) const override {
    return line(make_option_name(option, positional) + make_option_opts(option), make_option_desc(option));
  }
  std::string make_subcommand(const CLI::App* command) const override {
    return line(command->get_display_name(true), command->get_description());
  }

 private:
  // "  name" padded to the column, then the description, its further lines indented alike.
  std::string line(const std::string& name, const std::string& description) const {
    const std::size_t column = get_column_width();
    const std::string indent(column, ' ');
    std::string out = "  " + name;
    const std::size_t width = characters(out);
    if (!description.empty()) {
      // A name that reaches the column pushes the description to the next line. Otherwise it is
      // padded: with a column of 30 and 12 characters used, 18 spaces follow. The comparison also
      // keeps the unsigned subtraction from wrapping.
      out += width >= column ? "\n" + indent : std::string(column - width, ' ');
      for (char c : description) {
        out += c;
        if (c == '\n') out += indent;
      }
    }
    return out + "\n";
  }
};

}  // namespace

void speak_russian(CLI::App& app) {
  auto formatter = std::make_shared<RussianFormatter>();
  const std::pair<const char*, const char*> labels[] = {
      {"Usage", "Использование"}, {"OPTIONS", "ПАРАМЕТРЫ"}, {"SUBCOMMAND", "КОМАНДА"},
      {"SUBCOMMANDS", "КОМАНДЫ"}, {"Positionals", "Аргументы"}, {"REQUIRED", "ОБЯЗАТЕЛЬНЫЙ"},
      {"TEXT", "ТЕКСТ"}, {"INT", "ЧИСЛО"}, {"UINT", "ЧИСЛО"}, {"FLOAT", "ЧИСЛО"}, {"BOOLEAN", "ДА/НЕТ"},
      {"Env", "Переменная окружения"}, {"Needs", "Требует"}, {"Excludes", "Исключает"},
  };
  for (const auto& [key, text] : labels) formatter->label(key, text);
  app.formatter(formatter);
  app.option_defaults()->group(std::string(kOptionsHeading));
  // Comes after the default group is set, because the new help flag takes its heading from the
  // option defaults at the moment it is made.
  app.set_help_flag("-h,--help", "Показать эту справку и выйти");
  app.group(std::string(kCommandsHeading));
}

void help_flags_in_options(CLI::App& app) {
  // The empty filter selects all subcommands. Calling without an argument would return only those
  // already parsed, which before parsing is none.
  for (CLI::App* command : app.get_subcommands({})) {
    if (CLI::Option* help = command->get_help_ptr()) help->group(std::string(kOptionsHeading));
    help_flags_in_options(*command);
  }
}

std::string russian_error(const CLI::ParseError& error, std::string_view first_argument) {
  // The error's name is not its kind: CLI11 names some errors after the subcommand.
  const std::string what = error.what();
  // The matches are iterators into `what`, so that string has to be a named local that outlives
  // them.
  std::smatch m;
  if (dynamic_cast<const CLI::RequiredError*>(&error)) {
    if (what.rfind("A subcommand", 0) == 0) {
      // CLI11 reports an unknown command as a missing one. A first word such as "foo" is therefore
      // named as the unknown command, while one starting with a dash is an option and means that
      // no command was given.
      if (!first_argument.empty() && first_argument.front() != '-') {
        return "Нет команды «" + std::string(first_argument) + "». Список команд: tarvena-cli --help";
      }
      return "Не указана команда. Список команд: tarvena-cli --help";
    }
    if (std::regex_match(what, m, std::regex("(.*) is required"))) return "Не указан обязательный параметр " + m[1].str();
    return "Не указаны обязательные параметры";
  }
  if (dynamic_cast<const CLI::ExtrasError*>(&error)) {
    if (std::regex_search(what, m, std::regex("not expected: (.*)"))) {
      return "Неизвестный или лишний параметр: " + m[1].str();
    }
    return "Неизвестный или лишний параметр";
  }
  if (dynamic_cast<const CLI::ValidationError*>(&error)) {
    // "--x: Value 7 not in range 0 to 2" yields the option, the value and the two bounds, in that
    // order.
    if (std::regex_search(what, m, std::regex("^(\\S+): Value (.*) not in range (\\S+) to (\\S+)"))) {
      return "Недопустимое значение " + m[2].str() + " параметра " + m[1].str() + ": допустимо от " + m[3].str() +
             " до " + m[4].str();
    }
    return "Недопустимое значение параметра " + what;  // the commands word their own checks in Russian
  }
  if (dynamic_cast<const CLI::ConversionError*>(&error)) {
    if (std::regex_search(what, m, std::regex("The value (.*) is not an allowed value for (\\S+)"))) {
      return "Значение " + m[1].str() + " не подходит для параметра " + m[2].str();
    }
    if (std::regex_search(what, m, std::regex("Could not convert: (\\S+) = (.*)"))) {
      return "Значение " + m[2].str() + " не подходит для параметра " + m[1].str();
    }
    return "Значение параметра не подходит (" + what + ")";
  }
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&error)) {
    // Two wordings of the same mistake; in both the first group is the option's name, so whichever
    // matches serves the message below.
    if (std::regex_search(what, m, std::regex("^(\\S+): \\d+ required .* missing")) ||
        std::regex_search(what, m, std::regex("arguments to (\\S+), got 0"))) {
      return "У параметра " + m[1].str() + " не указано значение";
    }
    if (std::regex_search(what, m, std::regex("(--?[\\w-]+)"))) return "Неверное число значений у параметра " + m[1].str();
    return "Неверное число значений у параметра";
  }
  return "Ошибка в командной строке (" + what + ")";
}

}  // namespace tarvena::cli
