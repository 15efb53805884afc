/*
 * Lays out benefit tables as workbooks: a first sheet with every row, then sheets for subsets of
 * them. The list writers return the workbook unsaved, while the print writer saves its own files,
 * one common and one for each group. Both split rows with rows_by_value, name sheets through
 * numbered_sheet_name and fill them through the same helpers. Sheet order follows the first
 * appearance of a value in the table, so the order of the incoming rows shapes the result.
 */
#include "reports/egisso_writers.h"

#include <algorithm>
#include <map>

#include "base/clock.h"
#include "base/errors.h"
#include "base/paths.h"
#include "base/utf8.h"
#include "table/operations.h"
#include "table/sheet_names.h"
#include "table/writers.h"

namespace tarvena::egisso {
namespace {

// Excel allows 31 characters in a sheet name, so these lengths leave room for a suffix: 25
// characters plus "_12" make 28.
constexpr std::size_t kBenefitSheetLength = 25;
constexpr std::size_t kGroupSheetLength = 20;
constexpr std::size_t kGroupFileLength = 40;
constexpr std::string_view kNumber = "№ п/п";

// Column widths by column letter (A = 0).
using Widths = std::vector<std::pair<std::uint32_t, double>>;
// Columns count from 0, so {13, 16} gives column N the width 16.
const Widths kErrorWidths = {{1, 15}, {5, 15}, {6, 16}, {7, 16}, {8, 16}, {10, 16}, {13, 16}, {14, 16}};
const Widths kFirstUploadErrorWidths = {{0, 15}, {1, 25}, {5, 20}, {6, 16}, {7, 16},
                                        {8, 16}, {10, 16}, {13, 16}, {14, 16}};
const Widths kNotFoundWidths = {{0, 15}, {1, 35}, {6, 15}};
constexpr std::uint32_t kRequisitesColumn = 2;  // C
constexpr double kRequisitesWidth = 40;

void set_widths(xlsx::Worksheet& sheet, const Widths& widths) {
  for (const auto& [column, width] : widths) sheet.set_column_width(column, width);
}

// How a list workbook sets the widths of its first sheet and of the others.
struct WidthRule {
  // `first` is true just for the sheet with all rows. The rule for upload errors is the one that
  // looks at it.
  std::function<void(xlsx::Worksheet&, bool first)> apply;
};

// Excel and Windows treat names differing only in case as the same, so both sheet and file names
// are compared this way.
bool same_name(std::string_view a, std::string_view b) { return text::to_lower(a) == text::to_lower(b); }

// The cleaned name, with "_" and `number` appended when an earlier sheet of the same
// family already has it; a valid, unused sheet name in any case.
std::string numbered_sheet_name(std::string name, std::size_t number, std::vector<std::string>& family,
                                const xlsx::Workbook& workbook) {
  // The suffix is the item's position, not a count of duplicates: if the first and third benefits
  // both clean to "Питание", the third becomes "Питание_3".
  if (std::any_of(family.begin(), family.end(), [&](const std::string& used) { return same_name(used, name); })) {
    (name += '_') += std::to_string(number);
  }
  // The family keeps the name as it was before valid_sheet_name, so later keys are compared with
  // keys and not with adjusted sheet names.
  family.push_back(name);
  return valid_sheet_name(name, workbook.sheet_names());
}

// A new workbook whose default sheet, renamed, holds `table`.
xlsx::Workbook workbook_with_first_sheet(std::string_view name, const Table& table) {
  xlsx::Workbook workbook;
  workbook.rename_sheet(xlsx::kDefaultSheetName, std::string(name));
  fill_sheet(workbook.sheet(0), table, false);
  return workbook;
}

// The returned reference points into the workbook; callers set widths through it at once and do
// not keep it while adding further sheets.
xlsx::Worksheet& add_filled_sheet(xlsx::Workbook& workbook, const std::string& name, const Table& table) {
  xlsx::Worksheet& sheet = workbook.add_sheet(name);
  fill_sheet(sheet, table, false);
  return sheet;
}

std::string text_form(const Cell& cell) { return cell.is_empty() ? std::string() : cell.is_text() ? cell.as_text() : cell.to_text(); }

// The rows whose SNILS occurs more than once, the SNILS as text, ordered by it.
Table shared_snils_rows(const Table& rows, std::string_view snils_column) {
  // Counting goes by text, so a SNILS stored as a number and the same digits stored as text are
  // one person. Empty cells share the key "", so two rows without a SNILS also count as repeated.
  const auto& snils = rows.cells(snils_column);
  std::map<std::string, std::size_t> counts;
  for (const auto& cell : snils) ++counts[text_form(cell)];
  std::vector<std::size_t> repeated;
  for (std::size_t r = 0; r < rows.row_count(); ++r) {
    if (counts[text_form(snils[r])] > 1) repeated.push_back(r);
  }
  Table out = rows.take_rows(repeated);
  out.reset_labels();
  // The conversion comes before the sort, so that numbers and texts are ordered as one kind of
  // value.
  for (auto& cell : out.cells(snils_column)) cell = Cell(text_form(cell));
  sort_rows(out, snils_column);
  return out;
}

// Distinct values of a column in order of first appearance, each with its rows.
std::vector<std::pair<std::string, std::vector<std::size_t>>> rows_by_value(const Table& rows,
                                                                            std::string_view column) {
  // The map only finds a group's position; the vector keeps the order, which the map would make
  // alphabetical. Values А, Б, А give А with rows 0 and 2, then Б with row 1.
  std::vector<std::pair<std::string, std::vector<std::size_t>>> groups;
  std::map<std::string, std::size_t> index;
  const auto& cells = rows.cells(column);
  for (std::size_t r = 0; r < rows.row_count(); ++r) {
    const std::string value = text_form(cells[r]);
    // groups.size() is taken before the push, so it is the index the new group is about to get.
    // For a known value emplace changes nothing and returns the stored index.
    auto [it, added] = index.emplace(value, groups.size());
    if (added) groups.push_back({value, {}});
    groups[it->second].second.push_back(r);
  }
  return groups;
}

Table subset(const Table& rows, const std::vector<std::size_t>& picked) {
  Table out = rows.take_rows(picked);
  out.reset_labels();
  return out;
}

// "Общий список", "Несколько льгот", then one sheet per benefit.
xlsx::Workbook write_benefit_lists(const Table& rows, std::string_view snils_column, const WidthRule& widths) {
  xlsx::Workbook workbook = workbook_with_first_sheet("Общий список", rows);
  widths.apply(workbook.sheet(0), true);
  widths.apply(add_filled_sheet(workbook, "Несколько льгот", shared_snils_rows(rows, snils_column)), false);
  // Holds benefit names only. A benefit called like one of the two fixed sheets is caught by
  // valid_sheet_name, which receives all the workbook's sheet names.
  std::vector<std::string> benefit_names;
  std::size_t number = 0;
  for (const auto& [benefit, picked] : rows_by_value(rows, "Льгота")) {
    const std::string name =
        numbered_sheet_name(clean_sheet_key(benefit, kBenefitSheetLength), ++number, benefit_names, workbook);
    widths.apply(add_filled_sheet(workbook, name, subset(rows, picked)), false);
  }
  return workbook;
}

WidthRule clean_list_widths() {
  return {[](xlsx::Worksheet& sheet, bool) {
    set_text_widths(sheet);
    // Set after the text widths, so the fixed width is the one that stays for column C.
    sheet.set_column_width(kRequisitesColumn, kRequisitesWidth);
  }};
}

// Renumbers "№ п/п" of the picked print rows from 1.
Table numbered(const Table& print_rows, const std::vector<std::size_t>& picked) {
  Table out = subset(print_rows, picked);
  // The picked rows bring numbers from the larger list, so rows numbered 4 and 9 become 1 and 2
  // here. The table must have this column.
  auto& numbers = out.cells(kNumber);
  for (std::size_t r = 0; r < numbers.size(); ++r) numbers[r] = Cell::of_int(static_cast<std::int64_t>(r + 1));
  return out;
}

std::vector<std::size_t> all_rows(const Table& table) {
  std::vector<std::size_t> rows(table.row_count());
  for (std::size_t r = 0; r < rows.size(); ++r) rows[r] = r;
  return rows;
}

// `group_rows` arrive numbered within the group; each benefit sheet numbers its own rows again
// from 1.
void save_group_file(const Table& group_rows, const std::filesystem::path& file) {
  xlsx::Workbook workbook = workbook_with_first_sheet("Общий список", group_rows);
  set_text_widths(workbook.sheet(0));
  std::vector<std::string> benefit_names;
  std::size_t number = 0;
  for (const auto& [benefit, picked] : rows_by_value(group_rows, "Льгота")) {
    const std::string name =
        numbered_sheet_name(clean_sheet_key(benefit, kGroupSheetLength), ++number, benefit_names, workbook);
    set_text_widths(add_filled_sheet(workbook, name, numbered(group_rows, picked)));
  }
  workbook.save(file);
}

}  // namespace

std::string group_file_stem(std::string_view group) {
  static constexpr std::string_view kReplaced = "\r\b\n\t'+()<> :\"?*|\\/";
  std::string name = text::first_chars(group, kGroupFileLength);
  // Working byte by byte is sound for UTF-8 because every replaced character is ASCII and cannot
  // occur inside a Cyrillic letter. Each is replaced one for one: "ИС-21/1 (к)" becomes
  // "ИС-21_1__к_".
  std::replace_if(name.begin(), name.end(), [](char c) { return kReplaced.find(c) != std::string_view::npos; }, '_');
  return safe_file_name(name);
}

xlsx::Workbook write_to_excel_pers_egisso(const Table& rows, ListForm form) {
  if (form == ListForm::Clean) return write_benefit_lists(rows, "СНИЛС", clean_list_widths());
  return write_benefit_lists(rows, "СНИЛС", {[](xlsx::Worksheet& sheet, bool) { set_widths(sheet, kErrorWidths); }});
}

// Clean upload rows carry the SNILS under "SNILS_recip", while error rows keep the benefit row's
// "СНИЛС". Both need the column "Льгота", by which the sheets are split.
xlsx::Workbook write_to_excel_full_egisso(const Table& rows, ListForm form) {
  if (form == ListForm::Clean) return write_benefit_lists(rows, "SNILS_recip", clean_list_widths());
  return write_benefit_lists(rows, "СНИЛС", {[](xlsx::Worksheet& sheet, bool first) {
                               set_widths(sheet, first ? kFirstUploadErrorWidths : kErrorWidths);
                             }});
}

xlsx::Workbook write_to_excel_non_find_ben_egisso(const Table& recipients_without_params,
                                                  const Table& params_without_recipients) {
  xlsx::Workbook workbook = workbook_with_first_sheet("Получатели без льгот", recipients_without_params);
  set_widths(workbook.sheet(0), kNotFoundWidths);
  set_widths(add_filled_sheet(workbook, "Льготы без получателей", params_without_recipients), kNotFoundWidths);
  return workbook;
}

void write_to_excel_print_group_egisso(const Table& print_rows, const std::filesystem::path& egisso_folder) {
  const std::string stamp = current_time();
  const auto groups = rows_by_value(print_rows, "Группа");
  // Checked before anything is saved, so a refusal leaves no partial set of lists. Exactly
  // kMaxPrintGroups groups are still accepted.
  if (groups.size() > kMaxPrintGroups) {
    throw ExceedingQuantity("Печатные списки льготников по группам не созданы: в списке " +
                            std::to_string(groups.size()) + " групп, а допускается не более " +
                            std::to_string(kMaxPrintGroups) + ".");
  }

  xlsx::Workbook common = workbook_with_first_sheet("Общий список льготников", numbered(print_rows, all_rows(print_rows)));
  set_text_widths(common.sheet(0));
  std::vector<std::string> group_sheets;
  std::size_t position = 0;
  for (const auto& [group, picked] : groups) {
    const std::string name =
        numbered_sheet_name(clean_sheet_key(group, kGroupSheetLength), ++position, group_sheets, common);
    set_text_widths(add_filled_sheet(common, name, numbered(print_rows, picked)));
  }
  common.save(egisso_folder / to_path("Льготники " + stamp + ".xlsx"));

  const std::filesystem::path group_folder = egisso_folder / to_path("Льготники по группам");
  std::filesystem::create_directories(group_folder);
  std::vector<std::string> file_names;
  // Different groups can shorten or clean to one stem, which would give them the same file. The
  // suffix counts from 0 here, unlike the sheet names: a clash at the third group adds "_2". Group
  // files carry no time stamp, so a later run into this folder uses the same paths.
  for (std::size_t p = 0; p < groups.size(); ++p) {
    std::string stem = group_file_stem(groups[p].first);
    if (std::any_of(file_names.begin(), file_names.end(), [&](const std::string& used) { return same_name(used, stem); })) {
      (stem += '_') += std::to_string(p);
    }
    file_names.push_back(stem);
    save_group_file(numbered(print_rows, groups[p].second), group_folder / to_path(stem + ".xlsx"));
  }
}

}  // namespace tarvena::egisso
