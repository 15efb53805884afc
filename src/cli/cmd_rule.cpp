// tarvena-cli rule NAME VALUE…: one cell rule (with its variant) applied to each value, the
// results printed one a line. tarvena-cli rule --list: the rule names with a short note.
// An empty VALUE stands for an empty cell, as an empty cell of a sheet reads; an empty
// result prints as an empty line. Date rules take "today" from the clock; the two rules that
// compare with another column of the row take it from --reference.
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli.h"
#include "rules/cells/fill.h"
#include "rules/cells/gender.h"
#include "rules/cells/mixing.h"
#include "rules/cells/passport.h"
#include "rules/cells/person_name.h"
#include "rules/cells/snils.h"
#include "rules/cells/tidy.h"
#include "rules/cells/trim.h"
#include "rules/cells/whitespace.h"
#include "rules/dates/checker_dates.h"
#include "rules/dates/date_reading.h"
#include "rules/dates/list_dates.h"
#include "rules/dates/parameter_dates.h"

namespace tarvena::cli {
namespace {

using namespace rules;

// What a rule may need besides its cell.
struct RuleInput {
  // Read from the clock a single time per command, so all the values of one command line are
  // judged against the same day even if midnight passes while they run.
  DateTime today;
  // An empty cell when --reference is left out or given as an empty string. The rules
  // date-girvu-issue and date-girvu-finish read it; the others ignore it.
  Cell reference;
};

// One row of the rule table. The two views hold no text of their own: they point at string
// literals, which live as long as the program. A name or note built at run time would leave them
// dangling.
struct NamedRule {
  std::string_view name;
  std::string_view note;
  // Takes the cell by value, so a rule may move it onward without touching the caller's copy.
  // Lambdas that need neither the day nor the reference write the second parameter as auto&, which
  // deduces const RuleInput and keeps one signature for the whole table.
  std::function<Cell(Cell, const RuleInput&)> apply;
};

// Second half of most date rules. The first function reads and checks the cell, and its result
// passes through here to become the printed cell. The rows date-list and date-parameters end in a
// create_doc_convert_date of their own instead.
Cell checker_date(Cell read) { return create_doc_convert_date_egisso_checking(read); }

// The table is built on the first call and stays unchanged afterwards. find_rule hands out
// pointers into it, so it must not become a vector that grows or is rebuilt.
const std::vector<NamedRule>& named_rules() {
  // The order here is the order --list prints. Names must be unique: with two equal names the
  // search stops at the first, and the second would be listed but could not be run.
  static const std::vector<NamedRule> all = {
      {"trim", "пробельные символы в начале и в конце", [](Cell c, auto&) { return strip_if_string(std::move(c)); }},
      {"semicolon", "\";\" заменяется пробелом", [](Cell c, auto&) { return delete_semicolon(std::move(c)); }},
      {"required", "обязательная ячейка", [](Cell c, auto&) { return fill_required(std::move(c)); }},
      {"optional", "необязательная ячейка", [](Cell c, auto&) { return fill_optional(std::move(c)); }},
      {"no-spaces", "удаление всех пробельных символов (ЕГИССО)",
       [](Cell c, auto&) { return drop_space_symbols(std::move(c), SpaceVariant::Egisso); }},
      {"no-spaces-reconciliation", "удаление всех пробельных символов (выверка ЕГИССО)",
       [](Cell c, auto&) { return drop_space_symbols(std::move(c), SpaceVariant::Reconciliation); }},
      {"tidy", "лишние пробелы в тексте", [](Cell c, auto&) { return processing_many_text(std::move(c)); }},
      {"name-egisso", "фамилия или имя (ЕГИССО)",
       [](Cell c, auto&) { return processing_fio(std::move(c), NameVariant::Egisso); }},
      {"name-girvu", "фамилия или имя (ГИР ВУ)",
       [](Cell c, auto&) { return processing_fio(std::move(c), NameVariant::GirVu); }},
      {"patronymic-egisso", "отчество (ЕГИССО)",
       [](Cell c, auto&) { return processing_patronymic(std::move(c), NameVariant::Egisso); }},
      {"patronymic-girvu", "отчество (ГИР ВУ)",
       [](Cell c, auto&) { return processing_patronymic(std::move(c), NameVariant::GirVu); }},
      {"gender-egisso", "пол: М или Ж",
       [](Cell c, auto&) { return processing_gender(std::move(c), GenderVariant::Egisso); }},
      {"gender-girvu", "пол: 0, 1 или 2",
       [](Cell c, auto&) { return processing_gender(std::move(c), GenderVariant::GirVu); }},
      {"snils-egisso", "СНИЛС, 11 цифр (ЕГИССО)",
       [](Cell c, auto&) { return processing_snils(std::move(c), SnilsVariant::Egisso); }},
      {"snils-reconciliation", "СНИЛС, 11 цифр или 10 с нулем впереди (выверка ЕГИССО)",
       [](Cell c, auto&) { return processing_snils(std::move(c), SnilsVariant::Reconciliation); }},
      {"snils-girvu", "СНИЛС в формате ХХХ-ХХХ-ХХХ ХХ (ГИР ВУ)",
       [](Cell c, auto&) { return processing_snils(std::move(c), SnilsVariant::GirVu); }},
      {"snils-list", "СНИЛС в формате ХХХ-ХХХ-ХХХ ХХ (обработка списка)",
       [](Cell c, auto&) { return check_snils(std::move(c)); }},
      {"passport-series-egisso", "серия паспорта, 4 цифры (ЕГИССО, тип документа 03)",
       [](Cell c, auto&) { return processing_passport_series(std::move(c), PassportVariant::Egisso); }},
      {"passport-series-girvu", "серия паспорта, 4 цифры (ГИР ВУ)",
       [](Cell c, auto&) { return processing_passport_series(std::move(c), PassportVariant::GirVu); }},
      {"passport-series-list", "серия паспорта, 4 цифры (обработка списка)",
       [](Cell c, auto&) { return check_series_passport(std::move(c)); }},
      {"passport-number-egisso", "номер паспорта или свидетельства, 6 цифр (ЕГИССО)",
       [](Cell c, auto&) { return processing_passport_number(std::move(c), PassportVariant::Egisso); }},
      {"passport-number-girvu", "номер паспорта, 6 цифр (ГИР ВУ)",
       [](Cell c, auto&) { return processing_passport_number(std::move(c), PassportVariant::GirVu); }},
      {"passport-number-list", "номер паспорта, 6 цифр (обработка списка)",
       [](Cell c, auto&) { return check_number_passport(std::move(c)); }},
      {"mixing", "смешение русских и английских букв в словах", [](Cell c, auto&) { return check_mixing(std::move(c)); }},
      {"date-egisso-birth", "дата рождения или выдачи, не позже сегодняшней (ЕГИССО)",
       [](Cell c, const RuleInput& in) { return checker_date(convert_to_date_egisso_checking(c, in.today)); }},
      {"date-egisso-period", "дата решения, начала или окончания (ЕГИССО)",
       [](Cell c, auto&) { return checker_date(convert_to_date_start_finish_egisso_checking(c)); }},
      {"date-girvu-birth", "дата рождения, не моложе 16 лет (ГИР ВУ)",
       [](Cell c, const RuleInput& in) { return checker_date(convert_to_date_gir_vu_checking(c, in.today)); }},
      {"date-girvu-admission", "дата поступления, не позже сегодняшней (ГИР ВУ)",
       [](Cell c, const RuleInput& in) { return checker_date(convert_to_date_egisso_checking(c, in.today)); }},
      {"date-girvu-issue", "дата выдачи паспорта, с 14 лет; --reference: дата рождения (ГИР ВУ)",
       [](Cell c, const RuleInput& in) { return checker_date(convert_to_date_egisso_diff(c, in.reference)); }},
      {"date-girvu-finish", "дата завершения обучения; --reference: дата поступления (ГИР ВУ)",
       [](Cell c, const RuleInput& in) { return checker_date(convert_to_date_future_checking(c, in.reference)); }},
      {"date-list", "дата, не позже сегодняшней (обработка списка)",
       [](Cell c, const RuleInput& in) {
         // The inner call reads the cell against today's date, the outer one turns that reading
         // into the result. Both belong to preparation_list; the next row uses a function with the
         // same name from rules, so the qualifiers decide which conversion runs.
         return preparation_list::create_doc_convert_date(preparation_list::convert_to_date_prep_list(c, in.today));
       }},
      {"date-parameters", "дата из файла параметров ЕГИССО: ДД.ММ.ГГГГ или пусто",
       [](Cell c, auto&) { return rules::create_doc_convert_date(rules::convert_to_date(c)); }},
  };
  return all;
}

// Compares whole names exactly, case included: "trim" is found, "Trim" and "tri" are not. The
// result points into the static table, so it stays valid and must not be freed; it is null when
// nothing matches.
const NamedRule* find_rule(std::string_view name) {
  for (const auto& rule : named_rules()) {
    if (rule.name == name) return &rule;
  }
  return nullptr;
}

// An empty argument stands for an empty cell, as an empty cell of a sheet reads.
Cell argument_cell(const std::string& value) { return value.empty() ? Cell() : Cell(value); }

// An empty result prints as an empty line, anything else as its text form.
std::string result_line(const Cell& cell) { return (cell.is_empty() ? std::string() : cell.to_text()) + "\n"; }

// Writes the bytes by length rather than as a format string, so a percent sign or a zero byte in a
// cell comes out unchanged. No line end is added; callers supply it.
void print(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stdout); }

// CLI11 fills these fields while it parses, through the references given to it at registration,
// and run_rule reads them afterwards.
struct Arguments {
  bool list = false;
  std::string name;
  std::vector<std::string> values;
  std::string reference;
};

// Must outlive the registration lambda: CLI11 keeps references to the fields and writes to them
// only when main parses the command line.
Arguments arguments;

// Runs as the subcommand's callback inside app.parse, so the CLI11 errors thrown here reach the
// handlers in main, are worded by russian_error and end the program with code 2.
void run_rule() {
  // The list takes precedence: a name or values given along with --list are ignored.
  if (arguments.list) {
    for (const auto& rule : named_rules()) print(std::string(rule.name) + "\t" + std::string(rule.note) + "\n");
    return;
  }
  // NAME is not marked as required at registration, since --list works without it, so its absence
  // is checked here. The error's text becomes "NAME is required", the form russian_error
  // recognizes.
  if (arguments.name.empty()) throw CLI::RequiredError("NAME");
  const NamedRule* rule = find_rule(arguments.name);
  if (rule == nullptr) {
    // CLI11 puts "NAME: " before this text and russian_error adds its own opening, so the user
    // reads "Недопустимое значение параметра NAME: нет правила …".
    throw CLI::ValidationError("NAME", "нет правила " + arguments.name + " (список: tarvena-cli rule --list)");
  }
  const RuleInput input{today(), argument_cell(arguments.reference)};
  // Each result is printed before the next value is tried, so output keeps the order of the
  // arguments. With no values nothing is printed and the command still succeeds.
  for (const auto& value : arguments.values) print(result_line(rule->apply(argument_cell(value), input)));
}

// The variable exists for its initializer, which hands the lambda to add_command before main
// starts; main later calls the registrars with the application.
static const bool registered = add_command([](CLI::App& app, Context&) {
  CLI::App* command = app.add_subcommand("rule", "Одно правило проверки ячеек, примененное к каждому значению");
  command->add_flag("--list", arguments.list, "Список правил");
  // Positional words are filled in the order of declaration, so NAME must be added before VALUE,
  // which takes any number of words. "rule trim a b" gives the name "trim" and the values "a" and
  // "b".
  command->add_option("NAME", arguments.name, "Правило (например snils-egisso, name-girvu, date-egisso-birth)");
  command->add_option("VALUE", arguments.values, "Значения; пустое значение - пустая ячейка");
  command->add_option("--reference", arguments.reference,
                      "Дата рождения или поступления той же строки (для date-girvu-issue и date-girvu-finish)");
  command->callback(run_rule);
});

}  // namespace
}  // namespace tarvena::cli
