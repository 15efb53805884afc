// tarvena-cli справка [ВКЛАДКА] (or help): a tab's section of the user guide as text; without
// a tab, the list of sections. A tab is named by its command, as in tarvena-cli --help.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "guide/guide.h"
#include "run/forms.h"

namespace tarvena::cli {
namespace {

// The section names a user may give: every tab's command, then the two others.
struct SectionName {
  std::string name;     // as typed on the command line
  std::string section;  // the guide's file
  std::string title;
};

std::vector<SectionName> section_list() {
  std::vector<SectionName> list;
  auto add = [&](std::string_view name, std::string_view section) {
    if (const auto text = guide::section_text(section)) {
      list.push_back({std::string(name), std::string(section), guide::section_title(*text)});
    }
  };
  add("введение", guide::kIntroduction);
  for (const run::TabForm& form : run::tab_forms()) add(form.command, form.command);
  add(guide::kAbout, guide::kAbout);
  return list;
}

void print(const std::string& text, std::FILE* stream = stdout) { std::fputs(text.c_str(), stream); }

void print_section_list(std::FILE* stream) {
  std::string text = "Разделы руководства (tarvena-cli справка РАЗДЕЛ):\n";
  for (const SectionName& s : section_list()) text += "  " + s.name + " — " + s.title + "\n";
  print(text, stream);
}

std::string section_argument;

[[maybe_unused]] static const bool registered = add_command([](CLI::App& app, Context&) {
  CLI::App* command = app.add_subcommand("справка", "Руководство пользователя: описание вкладки, её файлов и сообщений");
  command->alias("help");
  command->add_option("раздел", section_argument, "Команда вкладки (например standard-report), about или введение");
  command->callback([] {
    if (section_argument.empty()) {
      print_section_list(stdout);
      return;
    }
    std::optional<std::string_view> text;
    for (const SectionName& s : section_list()) {
      if (s.name == section_argument) text = guide::section_text(s.section);
    }
    if (!text) {
      print("Нет раздела «" + section_argument + "».\n", stderr);
      print_section_list(stderr);
      throw CLI::RuntimeError(2);
    }
    print(guide::plain_text(*text));
  });
});

}  // namespace
}  // namespace tarvena::cli
