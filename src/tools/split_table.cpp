/*
 * Splits a sheet by the distinct cleaned values of one column and writes the parts as sheets of a
 * single workbook or as a workbook each. split_table checks the input, reads the table, has
 * split_parts group it and passes the result to one of the two writers. A part holds row indices
 * and not rows, so the table must stay alive and keep its row order until writing ends. Names are
 * built in part order, so names[i] belongs to parts[i]. Failures of two kinds become reporter
 * messages; other exceptions go on to the caller.
 */
#include "tools/split_table.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include <fmt/format.h>

#include "base/clock.h"
#include "base/errors.h"
#include "base/log.h"
#include "base/paths.h"
#include "base/utf8.h"
#include "rules/cells/not_filled.h"
#include "table/sheet_names.h"
#include "table/sheet_reading.h"
#include "table/writers.h"
#include "xlsx/workbook.h"

namespace tarvena::tools {

// ---------------------------------------------------------------------------------------
// Private functions
// ---------------------------------------------------------------------------------------
namespace {

// Applies to the value's share of the file name only; a clash suffix and the extension come on top
// of it.
constexpr std::size_t kFileNameLength = 40;
constexpr double kMaxWidth = 255;  // Excel refuses wider columns

// The characters a part's file name may not keep.
bool is_file_name_replaced(char32_t c) {
  static constexpr std::u32string_view kReplaced = U"\r\b\n\t'+()<> :\"?*|\\/";
  return kReplaced.find(c) != std::u32string_view::npos;
}

// Cuts the value first and then replaces characters one for one, so the replacing does not change
// the length. The value ООО "А/Б" becomes ООО__А_Б_ before safe_file_name sees it.
std::string file_name_of(std::string_view value) {
  const std::string first = text::first_chars(value, kFileNameLength);
  std::string out;
  out.reserve(first.size());
  for (std::size_t pos = 0; pos < first.size();) {
    const char32_t c = text::next_code_point(first, pos);
    text::append_utf8(out, is_file_name_replaced(c) ? U'_' : c);
  }
  return safe_file_name(out);
}

// The clash rule of both variants: a name given before (without regard to case) gets "_"
// and the value's index.
template <typename MakeName>
std::vector<std::string> names_with_clash_rule(const std::vector<SplitPart>& parts, MakeName make_name) {
  std::vector<std::string> names;
  std::unordered_set<std::string> given;
  names.reserve(parts.size());
  for (std::size_t index = 0; index < parts.size(); ++index) {
    std::string name = make_name(parts[index].value);
    // If make_name leaves them unchanged, "Иванов" at index 0 and "ИВАНОВ" at index 3 become
    // "Иванов" and "ИВАНОВ_3". The suffixed name is not looked up again; the later uniqueness step
    // of each variant settles a repeat that arises this way.
    if (given.contains(text::to_lower(name))) name += fmt::format("_{}", index);
    given.insert(text::to_lower(name));
    names.push_back(std::move(name));
  }
  return names;
}

// Header and rows of one part, values as they are, no styles; each column as wide as its
// longest text (header included) plus 2.
void write_part(xlsx::Worksheet& sheet, const Table& table, const std::vector<std::size_t>& rows) {
  fill_sheet_rows(sheet, table, rows, false);
  for (std::size_t col = 0; col < table.column_count(); ++col) {
    std::size_t longest = text::length(table.column_name(col));
    const auto& cells = table.column(col).cells;
    for (const std::size_t row : rows) {
      // Only text cells of this part's rows count, so the same column can differ in width between
      // parts, and a cell of another type does not widen it.
      if (cells[row].is_text()) longest = std::max(longest, text::length(cells[row].as_text()));
    }
    // A longest text of 10 gives width 12; one of 300 would give 302 and is held at 255.
    sheet.set_column_width(static_cast<std::uint32_t>(col), std::min(static_cast<double>(longest + 2), kMaxWidth));
  }
}

void write_sheets_variant(const Table& table, const std::vector<SplitPart>& parts,
                          const std::filesystem::path& out_folder) {
  // Tested before the workbook is created, so too many values leave no file behind. split_table
  // catches the exception and reports the same text.
  if (parts.size() > kMaxSplitSheets) throw ExceedingQuantity(std::string(split_messages::kTooManyValues));
  const std::string stamp = current_time();
  const std::vector<std::string> names = split_sheet_names(parts);
  xlsx::Workbook workbook;
  for (std::size_t index = 0; index < parts.size(); ++index) {
    // A value's name may still be one Excel refuses (a control character) or one already
    // taken (the default "Sheet"): the last check makes it valid and unique.
    const std::string name = valid_sheet_name(names[index], workbook.sheet_names());
    // The explicit position keeps the sheets in part order. The workbook's default sheet is not
    // removed in this variant, so its name counts as taken in the check above.
    write_part(workbook.add_sheet(name, index, xlsx::SheetMode::Streaming), table, parts[index].rows);
  }
  workbook.save(file_in_folder(out_folder, "Вариант А один файл " + stamp + ".xlsx"));
}

void write_files_variant(const Table& table, const std::vector<SplitPart>& parts,
                         const std::filesystem::path& out_folder) {
  const std::vector<std::string> names = split_file_names(parts);
  for (std::size_t index = 0; index < parts.size(); ++index) {
    // Each part is saved before the next workbook is begun, so a failure midway leaves the earlier
    // files in the folder.
    xlsx::Workbook workbook;
    // The default sheet goes first to free its name for the streaming sheet added next.
    workbook.remove_sheet(xlsx::kDefaultSheetName);
    write_part(workbook.add_sheet(std::string(xlsx::kDefaultSheetName), xlsx::SheetMode::Streaming), table,
               parts[index].rows);
    workbook.save(file_in_folder(out_folder, names[index]));
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Public functions
// ---------------------------------------------------------------------------------------

namespace split_messages {
std::string unreadable_workbook(std::string_view reader_text) {
  return fmt::format("В таблице не найден указанный лист ('{}',)", reader_text);
}
std::string negative_column(std::int64_t number) {
  return fmt::format("Введен отрицательный порядковый номер колонки: {}\nПорядковые номера колонок начинаются с 1 !!!",
                     number);
}
}  // namespace split_messages

// Parts come in order of first appearance and their rows ascend: the values a, b, a give a with
// rows 0 and 2, then b with row 1. The map only finds a part's index, so its own order does not
// matter. The table's column is changed as well, each cell taking its cleaned value.
std::vector<SplitPart> split_parts(Table& table, std::size_t column) {
  std::vector<SplitPart> parts;
  std::unordered_map<std::string, std::size_t> index_of;
  auto& cells = table.column(column).cells;
  for (std::size_t row = 0; row < cells.size(); ++row) {
    std::string value = rules::clean_value(cells[row]);
    // parts.size() is the index a new part is about to get, which holds only while the push
    // follows at once.
    auto [it, added] = index_of.try_emplace(value, parts.size());
    if (added) parts.push_back({value, {}});
    parts[it->second].rows.push_back(row);
    // The move has to come last, since the key and the part are copied from value above. The
    // written parts thus show the very value they were grouped by.
    cells[row] = Cell(std::move(value));
  }
  return parts;
}

std::vector<std::string> split_sheet_names(const std::vector<SplitPart>& parts) {
  return names_with_clash_rule(parts, [](std::string_view value) { return big_dict_sheet_name(value); });
}

std::vector<std::string> split_file_names(const std::vector<SplitPart>& parts) {
  UniqueFileNames unique;
  std::vector<std::string> names = names_with_clash_rule(parts, file_name_of);
  // The clash rule has already run, so its suffix still carries the value's index; claim then adds
  // the extension and settles what clashes remain. One object must serve the whole loop, as it
  // remembers the names already given out.
  for (std::string& name : names) name = unique.claim(name, ".xlsx");
  return names;
}

void split_table(const std::filesystem::path& workbook, std::int64_t column_number, SplitVariant variant,
                 const std::filesystem::path& out_folder, Reporter& reporter) {
  try {
    // Zero and negative numbers are refused before the workbook is read, and before the cast to an
    // unsigned type below, where they would wrap to a huge index.
    if (column_number == 0) {
      reporter.error(split_messages::kZeroColumn);
      return;
    }
    if (column_number < 0) {
      reporter.error(split_messages::negative_column(column_number));
      return;
    }
    Table table = read_sheet(workbook, ReadOptions{});
    // The number is at least 1 here. In a table of 5 columns, 5 becomes index 4 and passes, while
    // 6 becomes 5 and is refused.
    const auto column = static_cast<std::size_t>(column_number - 1);
    if (column >= table.column_count()) {
      reporter.error(split_messages::kNoColumn);
      return;
    }
    // Without rows there would be no parts, so the run stops with a warning before a writer is
    // called.
    if (table.row_count() == 0) {
      reporter.warning(split_messages::kNoRows);
      return;
    }
    reporter.progress("Разделение таблицы по колонке " + table.column_name(column));
    // Must come before either writer, because it also puts the cleaned values into the table they
    // write from.
    const std::vector<SplitPart> parts = split_parts(table, column);
    if (variant == SplitVariant::Sheets) {
      write_sheets_variant(table, parts, out_folder);
    } else {
      write_files_variant(table, parts, out_folder);
    }
    reporter.info(split_messages::kDone);
  } catch (const ExceedingQuantity&) {
    reporter.error(split_messages::kTooManyValues);
  } catch (const NotAWorkbook& failure) {
    reporter.error(split_messages::unreadable_workbook(failure.what()));
  }
}

}  // namespace tarvena::tools
