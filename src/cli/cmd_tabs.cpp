// One subcommand per tab whose operation exists, its options taken from the tab's form:
// selections and entries as text options, radio groups as integers, check boxes as flags.
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "base/paths.h"
#include "base/utf8.h"
#include "cli/cli.h"
#include "run/conventions.h"
#include "run/forms.h"

namespace tarvena::cli {
namespace {

// The option of every tab's output folder.
constexpr std::string_view kOutputOption = "out";

// Parsed option values of one subcommand, by input key.
struct TabOptions {
  std::map<std::string, std::string> texts;
  std::map<std::string, int> radios;
  std::map<std::string, bool> checks;
  std::map<std::string, CLI::Option*> selection_options;
};

// A widget's caption for the help screen: its lines joined, each run of blanks one space.
std::string one_line(std::string_view text) {
  std::string out;
  bool blank = false;
  for (char c : text) {
    if (c == ' ' || c == '\n') {
      blank = !out.empty();
      continue;
    }
    if (blank) out += ' ';
    blank = false;
    out += c;
  }
  return out;
}

// The help of an entry is the label above it.
std::string entry_help(const run::FormFrame& frame, std::size_t index) {
  return index > 0 && frame.widgets[index - 1].kind == run::WidgetKind::Label ? one_line(frame.widgets[index - 1].text)
                                                                              : std::string();
}

std::string radio_help(const run::FormWidget& widget) {
  std::string help = one_line(widget.text) + ":";
  for (std::size_t i = 0; i < widget.choices.size(); ++i) help += " " + std::to_string(i) + " = " + widget.choices[i] + ";";
  return help;
}

void add_option(CLI::App& command, TabOptions& options, const run::FormFrame& frame, std::size_t index) {
  const run::FormWidget& w = frame.widgets[index];
  const std::string name = "--" + w.option;
  switch (w.kind) {
    case run::WidgetKind::FileButton:
    case run::WidgetKind::FolderButton:
      options.selection_options[w.key] = command.add_option(name, options.texts[w.key], one_line(w.text));
      break;
    case run::WidgetKind::Entry:
      options.texts[w.key] = w.initial_text;
      command.add_option(name, options.texts[w.key], entry_help(frame, index))->capture_default_str();
      break;
    case run::WidgetKind::RadioGroup:
      options.radios[w.key] = w.initial;
      command.add_option(name, options.radios[w.key], radio_help(w))
          ->check(CLI::Range(0, static_cast<int>(w.choices.size()) - 1))
          ->capture_default_str();
      break;
    case run::WidgetKind::CheckBox:
      options.checks[w.key] = w.initial != 0;
      command.add_flag(name, options.checks[w.key], one_line(w.text));
      break;
    case run::WidgetKind::Label:
      break;
  }
}

// A selection option not given is a selection never made, except those that start with a
// value on the tab.
run::TabInput make_input(const run::TabForm& form, const TabOptions& options) {
  run::TabInput input;
  for (const run::FormWidget* w : run::keyed_widgets(form)) {
    switch (w->kind) {
      case run::WidgetKind::FileButton:
      case run::WidgetKind::FolderButton:
        if (options.selection_options.at(w->key)->count() > 0) {
          input.selections[w->key] = options.texts.at(w->key);
        }
        break;
      case run::WidgetKind::Entry: input.entries[w->key] = options.texts.at(w->key); break;
      case run::WidgetKind::RadioGroup: input.radios[w->key] = options.radios.at(w->key); break;
      case run::WidgetKind::CheckBox: input.checks[w->key] = options.checks.at(w->key); break;
      case run::WidgetKind::Label: break;
    }
  }
  return input;
}

// "Вкладка «Стандартный отчет»: Создание отчетов по стандарту ЗОЛК": the caption and the
// banner's first line, up to any setting of the installation.
std::string command_description(const run::TabForm& form) {
  const std::string_view banner = form.banner;
  const std::string first_line = text::trim(banner.substr(0, banner.find_first_of("\n{")));
  return "Вкладка «" + one_line(form.caption) + "»: " + first_line;
}

// The output folder named on the command line may not exist yet: it is created, as a
// user naming a new folder expects (the window chooses existing folders only). A folder
// that cannot be created is left to the handler, which reports the path.
void create_output_folders(const run::TabForm& form, const run::TabInput& input) {
  for (const run::FormWidget* w : run::keyed_widgets(form)) {
    if (w->kind != run::WidgetKind::FolderButton || w->option != kOutputOption) continue;
    const std::string* folder = input.selection(w->key);
    if (folder == nullptr || folder->empty()) continue;
    std::error_code ignored;
    std::filesystem::create_directories(to_path(*folder), ignored);
  }
}

void add_tab_command(CLI::App& app, Context& context, const run::TabForm& form, run::TabHandler handler) {
  CLI::App* command = app.add_subcommand(form.command, command_description(form));
  auto options = std::make_shared<TabOptions>();
  for (const auto& frame : form.frames) {
    for (std::size_t i = 0; i < frame.widgets.size(); ++i) add_option(*command, *options, frame, i);
  }
  command->callback([&form, &context, handler, options] {
    const run::TabInput input = make_input(form, *options);
    create_output_folders(form, input);
    run::run_handler(handler, input, context.reporter);
  });
}

[[maybe_unused]] static const bool registered = add_command([](CLI::App& app, Context& context) {
  for (const auto& form : run::tab_forms()) {
    if (const run::TabHandler handler = run::find_handler(form.key)) add_tab_command(app, context, form, handler);
  }
});

}  // namespace
}  // namespace tarvena::cli
