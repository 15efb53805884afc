#include "reports/merge_groups.h"

#include <algorithm>
#include <optional>
#include <set>

#include "base/clock.h"
#include "base/errors.h"
#include "base/log.h"
#include "base/paths.h"
#include "base/utf8.h"
#include "reports/report_messages.h"
#include "table/folder_scan.h"
#include "table/sheet_reading.h"
#include "table/writers.h"
#include "xlsx/edit_package.h"

namespace tarvena {

// ---------------------------------------------------------------------------------------
// Private functions
// ---------------------------------------------------------------------------------------
namespace {

constexpr std::string_view kDropDownSheet = "Данные для выпадающих списков";
constexpr std::size_t kMaxSheetNameLength = 31;

// The text before the first occurrence of `marker` (all of it when there is none).
std::string cut_before(std::string_view name, std::string_view marker) {
  return std::string(name.substr(0, std::min(name.find(marker), name.size())));
}

std::string two_digits(int value) {
  std::string out = std::to_string(value);
  if (out.size() < 2) out.insert(out.begin(), '0');
  return out;
}

std::vector<std::string> header_of(const WorkbookFile& workbook, const std::string& sheet) {
  ReadOptions options;
  options.sheet = sheet;
  options.header_only = true;
  return workbook.read(options).column_names();
}

struct MergeRun {
  std::vector<std::string> template_columns;
  xlsx::PackageEditor* editor = nullptr;
  ErrorTable errors;
  std::set<std::string> used;  // source sheet names merged so far
  std::size_t merged = 0;
};

std::string missing_columns(const std::vector<std::string>& wanted, const std::vector<std::string>& present) {
  std::string joined;
  for (const std::string& column : wanted) {
    if (std::find(present.begin(), present.end(), column) != present.end()) continue;
    if (!joined.empty()) joined += ';';
    joined += column;
  }
  return joined;
}

void merge_workbook(const std::filesystem::path& path, const std::string& file, std::size_t listing_index, MergeRun& run) {
  std::optional<WorkbookFile> headers;
  std::optional<xlsx::SourceWorkbook> source;
  try {
    headers.emplace(path);
    source.emplace(path);
  } catch (const std::exception& e) {
    log::failure(kMergeGroupsModule, e);
    run.errors.add(file, "", "", merge_messages::kNotOpened);
    return;
  }
  const std::vector<std::string> sheets = source->sheet_names();
  for (std::size_t k = 0; k < sheets.size(); ++k) {
    const std::string& sheet = sheets[k];
    if (sheet == kDropDownSheet) continue;
    try {
      const std::string missing = missing_columns(run.template_columns, header_of(*headers, sheet));
      if (!missing.empty()) {
        run.errors.add(file, sheet, missing, merge_messages::kMissingColumns);
        continue;
      }
      const std::string name =
          run.editor->free_sheet_name(merged_sheet_name(sheet, run.used.count(sheet) > 0, listing_index));
      run.editor->append_sheet_copy(*source, k, name);
    } catch (const NotAWorkbook& e) {
      log::failure(kMergeGroupsModule, e);
      run.errors.add(file, sheet, "", merge_messages::kNotOpened);
      continue;
    } catch (const SheetNotFound& e) {
      log::failure(kMergeGroupsModule, e);
      run.errors.add(file, sheet, "", merge_messages::kNotOpened);
      continue;
    }
    run.used.insert(sheet);
    ++run.merged;
  }
}

void require_folder(const std::filesystem::path& folder) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) throw FileNotFound("folder not found: " + to_utf8(folder));
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Public functions
// ---------------------------------------------------------------------------------------

std::string merged_sheet_name(std::string_view sheet, bool used_before, std::size_t listing_index) {
  if (!used_before) return std::string(sheet);
  std::string suffix = std::to_string(listing_index);
  suffix.insert(suffix.begin(), '_');
  return text::first_chars(sheet, kMaxSheetNameLength - std::min(suffix.size(), kMaxSheetNameLength)) + suffix;
}

void merge_table(const std::filesystem::path& template_path, const std::filesystem::path& data_folder,
                 const std::filesystem::path& output_folder, Reporter& reporter) {
  try {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(template_path, ec)) {
      throw FileNotFound("template not found: " + to_utf8(template_path));
    }
    require_folder(data_folder);
    require_folder(output_folder);

    MergeRun run;
    std::size_t workbooks = 0;
    std::optional<xlsx::PackageEditor> editor;
    try {
      const WorkbookFile workbook(template_path);
      if (workbook.sheet_names().empty()) throw BadEtalonFile("the template has no sheet");
      run.template_columns = header_of(workbook, workbook.sheet_names().front());
      editor.emplace(template_path);
    } catch (const std::exception& e) {
      log::failure(kMergeGroupsModule, e);
      throw BadEtalonFile(e.what());
    }
    run.editor = &*editor;

    const std::vector<std::filesystem::path> entries = list_folder(data_folder);
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const std::string name = to_utf8(entries[i].filename());
      if (name.starts_with("~$")) continue;
      if (!name.ends_with(".xlsx")) {
        run.errors.add(cut_before(name, ".xls"), "", "", merge_messages::kNotXlsx);
        continue;
      }
      const std::string file = cut_before(name, ".xlsx");
      ++workbooks;
      reporter.progress(file);
      merge_workbook(entries[i], file, i, run);
    }
    editor->remove_sheet(0);

    const DateParts moment = now().parts();
    const std::string date = two_digits(moment.day) + "_" + two_digits(moment.month) + "_" + std::to_string(moment.year);
    const std::string stamp =
        two_digits(moment.hour) + "_" + two_digits(moment.minute) + "_" + two_digits(moment.second);
    // With no group sheet merged the result would be the template alone: it is not written,
    // so that a result of an earlier run that day stays.
    const bool nothing_merged = run.merged == 0;
    // The result is always an .xlsx, so a macro-enabled template's project is left out.
    editor->drop_macros();
    if (!nothing_merged) editor->save(output_folder / to_path("Cвод от " + date + ".xlsx"));
    SheetMap error_map;
    error_map.set("Ошибки", run.errors.table());
    write_df_to_excel(error_map, false).save(output_folder / to_path("Ошибки в файле от " + stamp + ".xlsx"));

    if (!run.errors.empty()) {
      reporter.info("Количество необработанных листов " + std::to_string(run.errors.size()) +
                    "\nПроверьте файл Ошибки в файле");
    }
    if (nothing_merged) {
      reporter.warning(workbooks == 0 ? merge_messages::kNoWorkbooks : merge_messages::kNothingMerged);
      return;
    }
    reporter.info("Данные успешно обработаны");
  } catch (const BadEtalonFile&) {
    reporter.error(report_messages::kBadTemplate);
  }
}

}  // namespace tarvena
