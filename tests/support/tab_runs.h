// Running tabs and their operations in the tests as the window and tarvena-cli run them,
// and the small workbooks the report tests build their inputs from.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/clock.h"
#include "base/paths.h"
#include "base/reporter.h"
#include "run/conventions.h"
#include "run/forms.h"
#include "support/test_support.h"
#include "table/table.h"
#include "table/writers.h"

namespace tarvena::testing {

// Calls an operation as its tab's handler does, so that a failure of its files gets the
// tab's message and failure record.
template <class Operation>
void run_as_tab(std::string_view tab_key, Reporter& reporter, Operation&& operation) {
  run::run_operation(*run::find_form(tab_key)->failures, reporter, operation);
}

// A source folder and an output folder ("Результат"), both made, in a fresh temporary folder:
// the inputs of the tabs that check a folder of files.
struct TabFolders {
  explicit TabFolders(const std::string& source_name) : source(dir / source_name), output(dir / "Результат") {
    std::filesystem::create_directories(source);
    std::filesystem::create_directories(output);
  }
  TempDir dir;
  std::filesystem::path source;
  std::filesystem::path output;
};

// Runs a tab's handler on the folders at 09:05:07 on 15 January 2025, after `change` has
// added to its input; returns its messages.
inline std::vector<Message> run_folder_tab(std::string_view tab_key, const TabFolders& folders,
                                           const std::function<void(run::TabInput&)>& change = {}) {
  run::TabInput input;
  input.selections["data_folder"] = to_utf8(folders.source);
  input.selections["out_folder"] = to_utf8(folders.output);
  if (change) change(input);
  CollectingReporter reporter;
  FixedClockScope clock(DateTime::from_parts({2025, 1, 15, 9, 5, 7}));
  run::run_handler(run::find_handler(tab_key), input, reporter);
  return reporter.messages();
}

// A row by column name; a column it does not name stays empty.
using NamedRow = std::map<std::string, Cell>;

// A table of these columns holding the rows.
inline Table sheet_of(const std::vector<std::string>& columns, const std::vector<NamedRow>& rows) {
  Table table(columns);
  for (const NamedRow& named : rows) {
    std::vector<Cell> row;
    for (const std::string& column : columns) {
      const auto it = named.find(column);
      row.push_back(it == named.end() ? Cell() : it->second);
    }
    table.append_row(std::move(row));
  }
  return table;
}

// A workbook of the sheets in order, written as the report runs write theirs (no default sheet).
inline void save_workbook(const std::filesystem::path& file, const std::vector<std::pair<std::string, Table>>& sheets) {
  SheetMap map;
  for (const auto& [name, table] : sheets) map.set(name, table);
  xlsx::Workbook workbook = write_df_to_excel_report_zolk(map, false);
  del_sheet(workbook, {"Sheet"});
  workbook.save(file);
}

}  // namespace tarvena::testing
