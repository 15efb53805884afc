// The parameters workbook of the customisable report and the lists workbook it drives.
#include <algorithm>
#include <optional>
#include <set>

#include "base/paths.h"
#include "base/utf8.h"
#include "reports/custom_report.h"
#include "reports/slices.h"
#include "table/sheet_reading.h"
#include "table/writers.h"

namespace tarvena {

namespace {

// A plain sheet name is cut to 30 characters, while a name with a position suffix may use the full
// 31.
constexpr std::size_t kListNameLength = 30;
constexpr std::size_t kMaxSheetName = 31;

// Reads the first sheet's columns A and B as text; a sheet of one column gives an empty B.
Table read_param_sheet(const std::filesystem::path& params_path) {
  // Reduces the ways reading can fail to two: a missing file keeps its own type, and any other
  // standard exception becomes BadParamsFile with the file's name.
  try {
    WorkbookFile workbook(params_path);
    if (workbook.sheet_names().empty()) throw BadParamsFile(to_utf8(params_path.filename()));
    ReadOptions options;
    options.sheet = workbook.sheet_names().front();
    // The pair is the zero-based range of columns, A to B; further columns are not requested.
    options.columns = std::make_pair(0u, 1u);
    return workbook.read(options);
  } catch (const FileNotFound&) {
    throw;
  } catch (const BadParamsFile&) {
    throw;
  } catch (const std::exception&) {
    throw BadParamsFile(to_utf8(params_path.filename()));
  }
}

// No value means an empty cell, which lets the caller drop the row. Numbers and other non-text
// cells become text, because parameters are compared as text later.
std::optional<std::string> text_of(const Cell& cell) {
  if (cell.is_empty()) return std::nullopt;
  return cell.is_text() ? cell.as_text() : cell.to_text();
}

}  // namespace

// Works in three steps: keep the complete rows, check their number, then derive the distinct
// columns and the count columns from them. Later code relies on both cells of a kept row being
// text.
ReportParameters prepare_file_params(const std::filesystem::path& params_path) {
  const Table sheet = read_param_sheet(params_path);
  ReportParameters out;
  out.rows = Table({std::string(kParamColumn), std::string(kParamValue)});
  // The width test keeps at(r, 1) within the table. With fewer than two columns the loop does not
  // run and the call ends in NoParams.
  for (std::size_t r = 0; r < sheet.row_count() && sheet.column_count() >= 2; ++r) {
    const auto column = text_of(sheet.at(r, 0));
    const auto value = text_of(sheet.at(r, 1));
    if (!column || !value) continue;
    out.rows.append_row({Cell(*column), Cell(*value)});
  }
  if (out.rows.empty()) throw NoParams(to_utf8(params_path.filename()));
  // Counts kept rows before repeated pairs are merged, since each row takes a list sheet: 252 rows
  // pass and 253 are refused, even if they repeat one pair.
  if (out.rows.row_count() > kMaxParamRows) throw TooManyParams(std::to_string(out.rows.row_count()));

  // Grouped by column name in first-appearance order; a repeated pair gives one entry.
  const auto& columns = out.rows.cells(kParamColumn);
  const auto& values = out.rows.cells(kParamValue);
  for (std::size_t r = 0; r < out.rows.row_count(); ++r) {
    const std::string& column = columns[r].as_text();
    if (std::find(out.columns.begin(), out.columns.end(), column) == out.columns.end()) out.columns.push_back(column);
  }
  std::vector<std::optional<std::string>> names;
  std::vector<CountColumn> counts;
  std::set<std::pair<std::string, std::string>> seen;
  // Going through the distinct columns outside and the rows inside gives the grouping. Rows (Пол,
  // М), (ИНН, 1), (Пол, Ж), (Пол, М) give Пол_М, Пол_Ж, ИНН_1.
  for (const auto& column : out.columns) {
    for (std::size_t r = 0; r < out.rows.row_count(); ++r) {
      // The column test must come first: emplace records the pair as a side effect, and for a row
      // of another column it would mark a pair not yet met, whose real row would then be skipped.
      if (columns[r].as_text() != column || !seen.emplace(column, values[r].as_text()).second) continue;
      counts.push_back({column + "_" + values[r].as_text(), column, values[r].as_text()});
      names.emplace_back(counts.back().name);
    }
  }
  // Two different pairs may still spell one name ("А", "Б_В" and "А_Б", "В"): the later one
  // is told apart the way repeated header names are.
  const std::vector<std::string> unique = dedupe_header(std::move(names));
  // Names and counts were filled together, so the same index refers to the same pair.
  for (std::size_t i = 0; i < counts.size(); ++i) counts[i].name = unique[i];
  out.count_columns = std::move(counts);
  return out;
}

std::vector<std::string> missing_param_columns(const ReportParameters& params,
                                               const std::vector<std::string>& template_columns) {
  std::vector<std::string> missing;
  // The comparison is exact, including case. A column is reported once, because params.columns
  // holds distinct names.
  for (const auto& column : params.columns) {
    if (std::find(template_columns.begin(), template_columns.end(), column) == template_columns.end()) {
      missing.push_back(column);
    }
  }
  return missing;
}

std::vector<std::string> custom_list_sheet_names(const Table& param_rows) {
  static constexpr std::string_view kRefused = ":\\/?*[]";
  std::vector<std::string> names;
  std::set<std::string> used;  // lower-cased first uses
  const auto& columns = param_rows.cells(kParamColumn);
  for (std::size_t p = 0; p < param_rows.row_count(); ++p) {
    std::string base = text::first_chars(columns[p].to_text(), kListNameLength);
    // The replaced characters are all ASCII, so going byte by byte cannot damage a multi-byte
    // UTF-8 letter.
    std::replace_if(base.begin(), base.end(), [](char c) { return kRefused.find(c) != std::string_view::npos; }, '_');
    if (used.insert(text::to_lower(base)).second) {
      names.push_back(base);
      continue;
    }
    const std::string ending = "_" + std::to_string(p);
    // The ending is ASCII, so its size in bytes is also its length in characters. For position 12
    // the ending "_12" leaves 28 characters of the name, 31 in total.
    names.push_back(text::first_chars(base, kMaxSheetName - ending.size()) + ending);
  }
  return names;
}

// Sheet names and parameter rows share one index. The parameter cells are read with as_text, so
// the rows must come from prepare_file_params or hold text likewise.
xlsx::Workbook create_for_custom_report(const Table& table, const Table& param_rows) {
  const std::vector<std::string> names = custom_list_sheet_names(param_rows);
  std::vector<RowSelection> sheets;
  sheets.reserve(names.size());
  for (std::size_t p = 0; p < param_rows.row_count(); ++p) {
    const auto& cells = table.cells(param_rows.at(p, 0).as_text());
    const std::string& value = param_rows.at(p, 1).as_text();
    // The selection keeps a pointer to the general table and row numbers, not copies of rows; the
    // table must therefore outlive the writing below. A value nobody has still gets its selection,
    // with no rows.
    RowSelection selection{names[p], &table, {}};
    for (std::size_t r = 0; r < cells.size(); ++r) {
      if (cell_is(cells[r], value)) selection.rows.push_back(r);
    }
    sheets.push_back(std::move(selection));
  }
  xlsx::Workbook workbook = write_df_to_excel(sheets, false);
  del_sheet(workbook, {"Sheet", "Sheet1", "Для подсчета"});
  return workbook;
}

}  // namespace tarvena
