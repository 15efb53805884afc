/*
 * Turns the general table into EGISSO workbooks. Each adjacent group of status, requisite and date
 * columns is unrolled into a row per student with that benefit; personal fields are then checked,
 * and rows with an error text are split from the clean ones. The partial run writes these two
 * lists, while the full run also joins the clean rows with parameter rows by benefit and category.
 * Parameters must first pass through extract_parameters_egisso, which brings benefit names to the
 * form used in the join. Field faults travel as text inside the cells, so the checks and the split
 * depend on the same error word.
 */
#include "reports/egisso_data.h"

#include <algorithm>
#include <charconv>
#include <map>

#include <fmt/format.h>

#include "base/errors.h"
#include "base/paths.h"
#include "base/utf8.h"
#include "reports/egisso_writers.h"
#include "reports/personal_fields.h"
#include "rules/dates/parameter_dates.h"
#include "table/operations.h"
#include "table/sheet_reading.h"

namespace tarvena::egisso {
namespace {

using namespace personal_fields;

constexpr std::string_view kBenefitColumn = "Название колонки с льготой";
constexpr std::string_view kCategoryColumn = "Наименование категории";
// Stands in for an empty benefit or category in the parameters. It then takes part in the join
// like any other text, so an empty category matches a status with exactly these words.
constexpr std::string_view kNotFilled = "Не заполнено";
constexpr std::string_view kFirstSheet = "Первый лист по порядку";
constexpr std::string_view kStatusPrefix = "Статус_";
constexpr std::string_view kHealthColumn = "Статус_Уровень_здоровья";
// The marker that separates erroneous rows from clean ones. A check whose fault text lacks this
// word would let the row through as clean.
constexpr std::string_view kError = "Ошибка";

// Each name here must also be in benefit_row_columns, because add_cols_pers_data looks up its
// position there.
const std::vector<std::string> kPersonalColumns = {"Файл",          "СНИЛС",          "Фамилия",
                                                   "Имя",           "Отчество",       "Пол",
                                                   "Дата_рождения", "Серия_паспорта", "Номер_паспорта",
                                                   "Дата_выдачи_паспорта", "Кем_выдан"};
// The date and amount names below are all among the required parameter columns, so
// treat_parameter_cells finds them once the header has been checked.
const std::vector<std::string> kParameterDates = {"decision_date", "dateStart", "dateFinish"};
const std::vector<std::string> kParameterAmounts = {"amount", "equivalentAmount"};

// Parameter columns that "Получатели без льгот" leaves out; the dates and any column beyond
// the required ones stay (empty there).
const std::vector<std::string> kDroppedForRecipients = {
    "Название колонки с льготой", "Наименование категории", "LMSZID", "categoryID", "ONMSZCode",
    "LMSZProviderCode", "providerCode", "usingSign", "criteria", "criteriaCode", "FormCode", "amount",
    "measuryCode", "monetization", "content", "comment", "equivalentAmount"};

// Upload columns taken from the benefit row.
const std::vector<std::pair<std::string_view, std::string_view>> kFromBenefitRow = {
    {"Льгота", "Льгота"},
    {"Статус льготы", "Статус льготы"},
    {"Реквизиты", "Реквизиты"},
    {"Дата окончания льготы", "Дата окончания льготы"},
    {"Файл", "Файл"},
    {"SNILS_recip", "СНИЛС"},
    {"FamilyName_recip", "Фамилия"},
    {"Name_recip", "Имя"},
    {"Patronymic_recip", "Отчество"},
    {"Gender_recip", "Пол"},
    {"BirthDate_recip", "Дата_рождения"},
    {"doc_Series_recip", "Серия_паспорта"},
    {"doc_Number_recip", "Номер_паспорта"},
    {"doc_IssueDate_recip", "Дата_выдачи_паспорта"},
    {"doc_Issuer_recip", "Кем_выдан"}};

bool contains_name(const std::vector<std::string>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// A cell as the text the checks and the join compare: "" for an empty cell.
std::string text_of(const Cell& cell) {
  if (cell.is_text()) return cell.as_text();
  if (cell.is_empty()) return "";
  return cell.to_text();
}

// Looks for the word anywhere in a text cell; numbers and empty cells never count as errors.
bool holds_error(const Cell& cell) { return cell.is_text() && text::contains(cell.as_text(), kError); }

// ---------------------------------------------------------------------------------------
// The field checks of the benefit rows
// ---------------------------------------------------------------------------------------

// Accepted digits as a whole number, or as text when a leading zero must survive.
Cell whole_or_text(const std::string& digits) {
  // "0412" stays text and keeps its zero, while "4512" becomes the number 4512. The callers pass
  // at most 11 digits, which fit a 64-bit integer, so the conversion cannot overflow.
  if (digits.empty() || digits.front() == '0') return Cell(digits);
  std::int64_t value = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return Cell::of_int(value);
}

// The number of digits decides. On success the cell holds the digits alone; on failure the message
// gives their count and the original text.
Cell check_snils(const std::string& v) {
  const std::string digits = ascii_digits(v);
  if (digits.size() == 11) return whole_or_text(digits);
  return Cell(fmt::format("Ошибка: В СНИЛС должно быть 11 цифр а в ячейке {} цифр(ы). В ячейке указано - {}",
                          digits.size(), v));
}

Cell check_name_part(const std::string& v) {
  if (is_name_part(v)) return Cell(v);
  return Cell(std::string(kNamePartFault) + with_blanks_named(v));
}

// An accepted date stays the text it was and is not converted to a date value.
Cell check_date(const std::string& v) {
  if (has_dotted_date_shape(v)) return Cell(v);
  return Cell("Ошибка: Дата должна иметь формат ДД.ММ.ГГГГ, например 21.10.2024. В ячейке указано - " + v);
}

// Tests the text as given, without extracting digits first, unlike the SNILS check. The passport
// number is treated the same way with six digits.
Cell check_series(const std::string& v) {
  if (all_ascii_digits(v, 4)) return whole_or_text(v);
  return Cell(std::string(kSeriesFault) + with_blanks_named(v));
}

Cell check_number(const std::string& v) {
  if (all_ascii_digits(v, 6)) return whole_or_text(v);
  return Cell(std::string(kNumberFault) + with_blanks_named(v));
}

// The result of check_sex goes into the cell as it is, so a fault is noticed later by the error
// word in that text.
Cell check_gender(const std::string& v) { return Cell(check_sex(v)); }

struct FieldCheck {
  // A check receives the cell's text, "" for an empty cell, and returns the cell that replaces it:
  // the accepted value or a fault message.
  std::string_view column;
  Cell (*check)(const std::string&);
};

// Columns not listed, such as "Кем_выдан" and "Реквизиты", keep their cells unchanged. A listed
// column must exist in benefit_row_columns.
const FieldCheck kFieldChecks[] = {
    {"СНИЛС", check_snils},           {"Фамилия", check_name_part},       {"Имя", check_name_part},
    {"Отчество", check_name_part},    {"Пол", check_gender},              {"Дата_рождения", check_date},
    {"Серия_паспорта", check_series}, {"Номер_паспорта", check_number},   {"Дата_выдачи_паспорта", check_date}};

// ---------------------------------------------------------------------------------------
// The parameters workbook
// ---------------------------------------------------------------------------------------

std::size_t filled_cells(const Table& table, std::size_t row) {
  std::size_t filled = 0;
  for (const auto& column : table.columns()) {
    if (!column.cells[row].is_empty()) ++filled;
  }
  return filled;
}

// Fills, converts and copies the cells of the kept rows as the upload needs them.
void treat_parameter_cells(Table& rows) {
  // Filling happens before the join, so an empty category has a definite key.
  for (auto name : {kBenefitColumn, kCategoryColumn}) {
    for (auto& cell : rows.cells(name)) {
      if (cell.is_empty()) cell = Cell(kNotFilled);
    }
  }
  for (const auto& name : kParameterDates) {
    for (auto& cell : rows.cells(name)) cell = rules::create_doc_convert_date(rules::convert_to_date(cell));
  }
  for (const auto& name : kParameterAmounts) {
    // An amount that cannot be read as a number becomes an empty cell, not an error row.
    for (auto& cell : rows.cells(name)) cell = replace_point(cell);
  }
}

// A workbook without sheets is raised as an exception, so the caller handles it together with
// files that cannot be read.
Table read_parameter_sheet(std::string_view params_path) {
  WorkbookFile workbook(to_path(params_path));
  if (workbook.sheet_names().empty()) throw NotAWorkbook("the parameters workbook has no sheet");
  ReadOptions options;
  options.sheet = workbook.sheet_names().front();
  return workbook.read(options);
}

// ---------------------------------------------------------------------------------------
// The join
// ---------------------------------------------------------------------------------------

using Key = std::pair<std::string, std::string>;

// The benefit columns come first and unchanged, which lets the join extend a clean row by adding
// empty cells at its end. With the required parameters alone the layout has 16 + 3 = 19 columns.
Table recipients_layout(const Table& parameters) {
  std::vector<std::string> columns = benefit_row_columns();
  for (const auto& name : parameters.column_names()) {
    if (!contains_name(kDroppedForRecipients, name) && !contains_name(columns, name)) columns.push_back(name);
  }
  return Table(columns);
}

// Goes through the upload columns in order and picks a source for each, so the row always has the
// table's width. Both tables are read by column name, so their own column order does not matter.
std::vector<Cell> upload_row(const Table& clean, std::size_t r, const Table& parameters, std::size_t p) {
  std::vector<Cell> row;
  row.reserve(upload_row_columns().size());
  for (const auto& name : upload_row_columns()) {
    const auto from_benefit =
        std::find_if(kFromBenefitRow.begin(), kFromBenefitRow.end(), [&](const auto& m) { return m.first == name; });
    if (from_benefit != kFromBenefitRow.end()) {
      row.push_back(clean.at(r, from_benefit->second));
    } else if (name == "RecType") {
      row.emplace_back("Fact");
    } else if (name == "doctype_recip") {
      // Given as text so that the leading zero is kept.
      row.emplace_back("03");
    } else if (parameters.has_column(name) && name != kBenefitColumn && name != kCategoryColumn) {
      // Parameter columns whose names are not upload columns are never asked for here, so they do
      // not reach the upload.
      row.push_back(parameters.at(p, name));
    } else {
      row.emplace_back();  // assignmentFactUuid, the "_reason" columns, kinshipTypeCode
    }
  }
  return row;
}

// Takes its data from the joined upload rows, so a student appears once for each matching
// parameter row.
Table print_rows_of(const Table& upload) {
  Table print(print_row_columns());
  for (std::size_t r = 0; r < upload.row_count(); ++r) {
    const std::string name = text_of(upload.at(r, "FamilyName_recip")) + " " + text_of(upload.at(r, "Name_recip")) +
                             " " + text_of(upload.at(r, "Patronymic_recip"));
    // The cells follow the order of print_row_columns, with the upload's "Файл" placed under
    // "Группа". The number is given before sorting and so reflects the order of the upload.
    print.append_row({Cell::of_int(static_cast<std::int64_t>(r + 1)), upload.at(r, "Льгота"),
                      upload.at(r, "Статус льготы"), upload.at(r, "Файл"), Cell(name), upload.at(r, "Реквизиты"),
                      upload.at(r, "Дата окончания льготы")});
  }
  sort_rows(print, "Группа");
  return print;
}

}  // namespace

// The first four positions are written by index in add_cols_pers_data, so these columns must not
// be moved without changing that code.
const std::vector<std::string>& benefit_row_columns() {
  static const std::vector<std::string> kColumns = {
      "Льгота", "Статус льготы", "Реквизиты", "Дата окончания льготы", "Файл", "СНИЛС", "Фамилия", "Имя",
      "Отчество", "Пол", "Дата_рождения", "Тип документа", "Серия_паспорта", "Номер_паспорта",
      "Дата_выдачи_паспорта", "Кем_выдан"};
  return kColumns;
}

// This order is the layout of the upload table. A new column left without a source in upload_row
// comes out empty.
const std::vector<std::string>& upload_row_columns() {
  static const std::vector<std::string> kColumns = {
      "Льгота", "Статус льготы", "Реквизиты", "Дата окончания льготы", "Файл", "RecType", "assignmentFactUuid",
      "LMSZID", "categoryID", "ONMSZCode", "LMSZProviderCode", "providerCode", "SNILS_recip", "FamilyName_recip",
      "Name_recip", "Patronymic_recip", "Gender_recip", "BirthDate_recip", "doctype_recip", "doc_Series_recip",
      "doc_Number_recip", "doc_IssueDate_recip", "doc_Issuer_recip", "SNILS_reason", "FamilyName_reason",
      "Name_reason", "Patronymic_reason", "Gender_reason", "BirthDate_reason", "kinshipTypeCode", "doctype_reason",
      "doc_Series_reason", "doc_Number_reason", "doc_IssueDate_reason", "doc_Issuer_reason", "decision_date",
      "dateStart", "dateFinish", "usingSign", "criteria", "criteriaCode", "FormCode", "amount", "measuryCode",
      "monetization", "content", "comment", "equivalentAmount"};
  return kColumns;
}

const std::vector<std::string>& print_row_columns() {
  static const std::vector<std::string> kColumns = {
      "№ п/п", "Льгота", "Статус_льготы", "Группа", "ФИО", "Справка", "Дата_окончания_справки"};
  return kColumns;
}

// The header check uses this list before any cell is treated; the code after it takes the presence
// of these columns for granted.
const std::vector<std::string>& required_parameter_columns() {
  static const std::vector<std::string> kColumns = {
      "Название колонки с льготой", "Наименование категории", "LMSZID", "categoryID", "ONMSZCode",
      "LMSZProviderCode", "providerCode", "decision_date", "dateStart", "dateFinish", "usingSign", "criteria",
      "criteriaCode", "FormCode", "amount", "measuryCode", "monetization", "content", "comment",
      "equivalentAmount"};
  return kColumns;
}

// Returns a real number or an empty cell: "12.50" gives 12.5, "1e3" gives 1000, and "12.5 руб"
// gives an empty cell. The scan fixes the accepted form before from_chars converts it.
Cell replace_point(const Cell& cell) {
  if (cell.is_number()) return Cell::of_real(cell.as_number());
  if (!cell.is_text()) return Cell();
  const std::string_view text = text::trim_view(cell.as_text());
  // Only a plain decimal: sign, digits, an optional point with digits, an optional exponent.
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  // Counts digits on both sides of the point together, so ".5" and "5." are accepted, while a lone
  // "." or sign is refused below.
  std::size_t digits = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  }
  if (digits == 0) return Cell();
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    const std::size_t exponent_start = j;
    while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
    // An exponent mark needs at least one digit after it, so "5e" and "5e+" give an empty cell.
    if (j == exponent_start) return Cell();
    i = j;
  }
  // Anything left after the number refuses the whole text; no leading part of it is used.
  if (i != text.size()) return Cell();
  double value = 0;
  // from_chars does not accept a leading plus, so it is skipped. At least one digit has been found
  // by now, so front() has a character to read.
  const char* first = text.data() + (text.front() == '+' ? 1 : 0);
  const auto [end, error] = std::from_chars(first, text.data() + text.size(), value);
  // The form is already known to be right, but the value may still be out of range: "1e999" ends
  // here and gives an empty cell.
  if (error != std::errc() || end != text.data() + text.size()) return Cell();
  return Cell::of_real(value);
}

// Faults of the workbook's content become entries in out.errors, and the call still returns. A
// missing file is the exception to this and goes on to the caller.
Parameters extract_parameters_egisso(std::string_view params_path, const std::vector<std::string>& general_columns) {
  Parameters out;
  Table sheet;
  try {
    sheet = read_parameter_sheet(params_path);
  } catch (const FileNotFound&) {
    throw;
  } catch (const std::exception&) {
    out.errors.add(params_path, kFirstSheet, "", "Не удалось обработать файл.");
    // The parameters are returned without rows, with the error entry explaining why.
    return out;
  }
  std::vector<std::string> missing;
  // Gathers all the absent columns first, so that one entry names them together.
  for (const auto& name : required_parameter_columns()) {
    if (!sheet.has_column(name)) missing.push_back(name);
  }
  if (!missing.empty()) {
    out.errors.add(params_path, kFirstSheet, fmt::format("{}", fmt::join(missing, ";")),
                   "В файле на указанном листе не найдены указанные обязательные колонки. ДАННЫЕ ФАЙЛА НЕ "
                   "ОБРАБОТАНЫ !!! ");
    return out;
  }

  std::vector<std::size_t> kept;
  for (std::size_t r = 0; r < sheet.row_count(); ++r) {
    // Filled cells are counted before treat_parameter_cells runs, since its placeholders would
    // make nearly blank rows look fuller. A row with two filled cells is dropped without a
    // message, and one with three is kept.
    if (filled_cells(sheet, r) >= 3) kept.push_back(r);
  }
  Table rows = sheet.take_rows(kept);
  treat_parameter_cells(rows);

  std::vector<std::size_t> known;
  const auto& benefits = rows.cells(kBenefitColumn);
  for (std::size_t r = 0; r < rows.row_count(); ++r) {
    const std::string benefit = text_of(benefits[r]);
    // Compared with the full column name, prefix included. The prefix may therefore be removed
    // only after this loop.
    if (contains_name(general_columns, benefit)) {
      known.push_back(r);
      continue;
    }
    // kept leads back to the row's position in the sheet, as r counts just the kept rows. Two is
    // added for the header and for counting from one: data row 0 is sheet row 2.
    const std::string sheet_row = std::to_string(kept[r] + 2);
    out.errors.add(params_path, kFirstSheet, benefit,
                   "Колонка " + benefit + " на строке " + sheet_row +
                       " в файле с параметрами ЕГИССО отсутствует в эталонном файле. Параметры в данной строке не "
                       "будут обрабатываться");
  }
  out.rows = rows.take_rows(known);
  out.rows.reset_labels();
  // "Статус_Питание" becomes "Питание", the same form that add_cols_pers_data writes to "Льгота".
  // Without this the join keys would not meet.
  for (auto& cell : out.rows.cells(kBenefitColumn)) cell = Cell(text::replace_all(text_of(cell), kStatusPrefix, ""));
  return out;
}

// The three columns must stand side by side in this order; a column inserted between them hides
// the benefit. The parts are looked for anywhere in the name, and the rest of the three names is
// not compared.
BenefitTriples find_cols_benefits(const std::vector<std::string>& names) {
  BenefitTriples triples;
  // Written as i + 2 < size so that fewer than three names end the loop at once, without unsigned
  // subtraction wrapping round.
  for (std::size_t i = 0; i + 2 < names.size(); ++i) {
    if (text::contains(names[i], "Статус_") && text::contains(names[i + 1], "Реквизит_") &&
        text::contains(names[i + 2], "Дата_")) {
      triples.push_back({names[i], BenefitColumns{names[i], names[i + 1], names[i + 2]}});
    }
  }
  return triples;
}

// Makes one row for each student whose status counts as a benefit, in the order of the general
// table. Nothing is checked here; the cells are taken over as they are.
Table add_cols_pers_data(const Table& general, const BenefitColumns& triple,
                         const std::vector<std::string>& personal_columns, std::string_view status_column) {
  const std::string benefit = text::replace_all(status_column, kStatusPrefix, "");
  const bool health = status_column == kHealthColumn;
  const auto& status = general.cells(triple.status);
  const auto& requisites = general.cells(triple.requisites);
  const auto& end_date = general.cells(triple.end_date);

  // A personal column the table lacks is filled with a placeholder that names it.
  std::vector<const std::vector<Cell>*> personal;
  for (const auto& name : personal_columns) {
    // A null pointer marks an absent column, so the header is searched once and not again for each
    // student.
    personal.push_back(general.has_column(name) ? &general.cells(name) : nullptr);
  }

  Table rows(benefit_row_columns());  // "Тип документа" stays empty
  for (std::size_t r = 0; r < general.row_count(); ++r) {
    const std::string value = text_of(status[r]);
    // Leaves out the first letter, so that both "Здоров" and "здоров" match. The test applies to
    // the health column alone; in other columns such a text counts as a benefit.
    if (health && text::contains(value, "доров")) continue;
    // An empty status or exactly "нет" means no benefit; any other text makes a row.
    if (value.empty() || value == "нет") continue;
    std::vector<Cell> row(benefit_row_columns().size());
    row[0] = Cell(benefit);
    row[1] = status[r];
    row[2] = requisites[r];
    row[3] = end_date[r];
    for (std::size_t p = 0; p < personal_columns.size(); ++p) {
      // The position comes from the output layout, so the order of personal_columns has no effect
      // on the result.
      const auto position = rows.column_index(personal_columns[p]);
      row[position] = personal[p] ? (*personal[p])[r]
                                  : Cell("В исходном файле не найдена колонка с названием " + personal_columns[p]);
    }
    rows.append_row(std::move(row));
  }
  return rows;
}

// Works on a copy and replaces cells with the result of their check, so accepted values are also
// normalised in rows that end up among the errors.
CheckedRows check_error_ben(const Table& benefit_rows) {
  Table checked = benefit_rows;
  for (const auto& field : kFieldChecks) {
    for (auto& cell : checked.cells(field.column)) cell = field.check(text_of(cell));
  }
  std::vector<std::size_t> clean, errors;
  for (std::size_t r = 0; r < checked.row_count(); ++r) {
    bool failed = false;
    // Looks through all columns, not just the checked ones, so the error word in a status or
    // requisite also moves the row to the errors.
    for (const auto& column : checked.columns()) failed = failed || holds_error(column.cells[r]);
    (failed ? errors : clean).push_back(r);
  }
  CheckedRows out{checked.take_rows(clean), checked.take_rows(errors)};
  // The selected rows came from different places in the table, so both parts are labelled afresh.
  out.clean.reset_labels();
  out.errors.reset_labels();
  return out;
}

CheckedRows collect_benefit_rows(const Table& general) {
  // Each list starts with an empty table of the right layout, so the columns are there even when
  // no benefit columns are found.
  std::vector<Table> clean{Table(benefit_row_columns())}, errors{Table(benefit_row_columns())};
  // Benefits are handled in the order of their columns. A student with two benefits gives two
  // rows, which are checked separately and may land in different lists.
  for (const auto& [status_column, triple] : find_cols_benefits(general.column_names())) {
    CheckedRows checked = check_error_ben(add_cols_pers_data(general, triple, kPersonalColumns, status_column));
    clean.push_back(std::move(checked.clean));
    errors.push_back(std::move(checked.errors));
  }
  return CheckedRows{stack(std::move(clean)), stack(std::move(errors))};
}

// Joins on the pair of benefit and status text against benefit and category, compared exactly.
// Rows without a partner on either side are kept in their own tables.
JoinedRows join_with_parameters(const Table& clean, const Table& parameters) {
  std::map<Key, std::vector<std::size_t>> params_by_key;
  for (std::size_t p = 0; p < parameters.row_count(); ++p) {
    // Several parameter rows may share a key, and all of them are kept in sheet order.
    params_by_key[{text_of(parameters.at(p, kBenefitColumn)), text_of(parameters.at(p, kCategoryColumn))}].push_back(p);
  }
  // Clean rows grouped by their key, groups in order of first appearance.
  std::vector<Key> key_order;
  std::map<Key, std::vector<std::size_t>> clean_by_key;
  for (std::size_t r = 0; r < clean.row_count(); ++r) {
    Key key{text_of(clean.at(r, "Льгота")), text_of(clean.at(r, "Статус льготы"))};
    auto& group = clean_by_key[key];
    // An empty group means the key is new, so this test must come before the row is added. The map
    // alone would lose the order of first appearance.
    if (group.empty()) key_order.push_back(key);
    group.push_back(r);
  }

  JoinedRows out{Table(upload_row_columns()), recipients_layout(parameters), Table(parameters.column_names()), {}};
  std::vector<bool> param_matched(parameters.row_count(), false);
  for (const auto& key : key_order) {
    const auto found = params_by_key.find(key);
    for (const std::size_t r : clean_by_key[key]) {
      if (found == params_by_key.end()) {
        std::vector<Cell> row = clean.row(r);
        // The added cells are empty and fall under the parameter columns that recipients_layout
        // puts after the benefit columns.
        row.resize(out.recipients_without_params.column_count());
        out.recipients_without_params.append_row(std::move(row));
        continue;
      }
      // Every row of the group meets every parameter row with its key: 2 students and 3 parameter
      // rows give 6 upload rows.
      for (const std::size_t p : found->second) {
        out.upload.append_row(upload_row(clean, r, parameters, p));
        param_matched[p] = true;
      }
    }
  }
  std::vector<std::size_t> unmatched;
  for (std::size_t p = 0; p < parameters.row_count(); ++p) {
    // These are parameters for which no clean row exists. A benefit whose recipients all failed
    // the checks also ends up here.
    if (!param_matched[p]) unmatched.push_back(p);
  }
  out.params_without_recipients = parameters.take_rows(unmatched);
  out.params_without_recipients.reset_labels();
  // Built last, since it reads the finished upload table.
  out.print = print_rows_of(out.upload);
  return out;
}

// Needs no parameters: the clean and the erroneous rows are written in the benefit row layout,
// without a join.
PartialWorkbooks create_part_egisso_data(const Table& general) {
  const CheckedRows lists = collect_benefit_rows(general);
  return PartialWorkbooks{write_to_excel_pers_egisso(lists.clean, ListForm::Clean),
                          write_to_excel_pers_egisso(lists.errors, ListForm::Errors)};
}

// Three workbooks are returned to the caller, while the print lists are written into the folder
// directly.
FullWorkbooks create_full_egisso_data(const Table& general, const Table& parameters,
                                      const std::filesystem::path& egisso_folder) {
  // Just the clean rows take part in the join; the erroneous ones go to their own workbook below.
  const CheckedRows lists = collect_benefit_rows(general);
  const JoinedRows joined = join_with_parameters(lists.clean, parameters);
  FullWorkbooks out{write_to_excel_full_egisso(joined.upload, ListForm::Clean),
                    write_to_excel_non_find_ben_egisso(joined.recipients_without_params,
                                                       joined.params_without_recipients),
                    write_to_excel_full_egisso(lists.errors, ListForm::Errors), std::nullopt};
  // A refusal for exceeding quantity is kept as text and the three workbooks are still returned.
  // Other exceptions from this step go on to the caller, and the workbooks are then not returned.
  try {
    write_to_excel_print_group_egisso(joined.print, egisso_folder);
  } catch (const ExceedingQuantity& refused) {
    out.print_refused = refused.what();
  }
  return out;
}

}  // namespace tarvena::egisso
