// The tabs, each registered once as plain data: what it shows (caption, banner, the widgets
// of its frames in order, the run button), the keys under which its inputs reach its
// handler, and the handler. The window builds every tab from its form, tarvena-cli builds one
// subcommand per form, and the tests walk the same list.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "run/failures.h"
#include "run/tab_input.h"

namespace tarvena::run {

// The file-type lists of the file-open dialogs.
enum class FileFilter {
  Xlsx,      // "Excel files" *.xlsx; "all files" *.*
  XlsxXlsm,  // "Excel files" *.xlsx; "Excel files" *.xlsm; "all files" *.*
  Docx,      // "Word files" *.docx; "all files" *.*
};

struct FilterEntry {
  std::string_view name;
  std::string_view pattern;
};
// The dialog's type list of a filter, in its order.
std::vector<FilterEntry> filter_entries(FileFilter filter);

enum class WidgetKind { FileButton, FolderButton, Label, Entry, RadioGroup, CheckBox };

// One widget of a frame. Only the fields of its kind matter.
struct FormWidget {
  WidgetKind kind = WidgetKind::Label;
  // Button, label or check-box caption; for a radio group, its frame's caption.
  std::string text;
  // Selection / entry / radio / check key in TabInput; empty for labels.
  std::string key;
  // Command-line option name without the dashes; empty for labels.
  std::string option;
  // Buttons: font size of "Arial Bold".
  int font_size = 14;
  FileFilter filter = FileFilter::Xlsx;
  // Radio group: choice captions; the value of a choice is its position.
  std::vector<std::string> choices;
  // Radio group: the value selected at start; check box: 1 when ticked at start.
  int initial = 0;
  // Entry: its text at start. A selection always starts not set.
  std::string initial_text;
};

struct FormFrame {
  std::string caption;
  std::vector<FormWidget> widgets;
};

struct RunButton {
  std::string caption;
  int font_size = 14;
  // Inside the first frame, after its widgets, rather than below the frames.
  bool inside_frame = false;
};

// Placeholders a banner may hold; the window fills them from the installation's settings.
inline constexpr std::string_view kRegionPlaceholder = "{region}";
inline constexpr std::string_view kAcknowledgementsPlaceholder = "{acknowledgements}";

struct TabForm {
  std::string key;      // the tab's name: its handler's file, its operation, its tests
  std::string command;  // tarvena-cli subcommand: the key with hyphens
  std::string caption;  // notebook caption, line breaks included
  bool organization_line = false;  // banner starts with the organisation's name
  std::string banner;   // the tab's own banner lines
  std::vector<FormFrame> frames;
  RunButton run;
  // Called by the run button; nullptr keeps the button disabled.
  TabHandler handler = nullptr;
  // How the handler answers a failure of the operation's files.
  const TabFailures* failures = nullptr;
};

// The operation tabs (1 to 14) in notebook order.
const std::vector<TabForm>& tab_forms();
// nullptr when no tab has that key.
const TabForm* find_form(std::string_view tab_key);
// The handler of the tab with that key; nullptr when there is none.
TabHandler find_handler(std::string_view tab_key);

// The About tab, last in the notebook.
inline constexpr std::string_view kAboutCaption = "О ПРОГРАММЕ";
// All fifteen captions in notebook order.
std::vector<std::string> tab_captions();

// Every widget of a form that carries a key, frame by frame, in order.
std::vector<const FormWidget*> keyed_widgets(const TabForm& form);

// Settings of the installation, read from the resource folder.
struct InstallationSettings {
  std::string organization;      // "organization.txt": the banners' first line
  std::string region;            // "region.txt": the region abbreviation
  std::string acknowledgements;  // "acknowledgements.txt": lines naming specialists
};
InstallationSettings load_installation_settings();

// The banner text of a tab: the organisation line where the tab has one, then the tab's
// lines with the placeholders filled.
std::string banner_text(const TabForm& form, const InstallationSettings& settings);

}  // namespace tarvena::run
