// tarvena-cli decline "ФИО": the cleaned name, its detected gender and the 32 name columns
// that the report runs add for it, as one JSON object on standard output.
#include <cstdio>
#include <string>

#include "cli/cli.h"
#include "rules/names/fio.h"

namespace tarvena::cli {
namespace {

const char* gender_text(names::Gender gender) {
  switch (gender) {
    case names::Gender::Male: return "мужской";
    case names::Gender::Female: return "женский";
    case names::Gender::Androgynous: break;
  }
  return "не определён";
}

std::string decline_as_json(const std::string& fio) {
  Table table({std::string(names::kFioColumn)});
  table.append_row({Cell(fio)});
  names::declension_fio_by_case(table);
  const std::string& cleaned = table.at(0, names::kFioColumn).as_text();
  std::string json = "{" + json_string(names::kFioColumn) + ":" + json_string(cleaned);
  json += "," + json_string("Пол") + ":" + json_string(gender_text(names::detect_fio_gender(cleaned)));
  for (std::string_view column : names::declension_columns()) {
    json += "," + json_string(column) + ":" + json_string(table.at(0, column).as_text());
  }
  return json + "}\n";
}

std::string fio_argument;

static const bool registered = add_command([](CLI::App& app, Context&) {
  CLI::App* command = app.add_subcommand("decline", "Склонение ФИО по падежам и инициалы");
  command->add_option("fio", fio_argument, "ФИО: фамилия, имя и отчество")->required();
  command->callback([] {
    const std::string json = decline_as_json(fio_argument);
    std::fputs(json.c_str(), stdout);
  });
});

}  // namespace
}  // namespace tarvena::cli
