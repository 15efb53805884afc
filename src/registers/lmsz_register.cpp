/*
 * Turns the sheet of local support measures into a lookup structure and answers questions about
 * single cells from it. Reading goes from the workbook to a table, then to column positions, then
 * row by row into measures and their categories; a register that cannot be used ends in an
 * exception whose text names the file. The cell checks and name lookups only read the finished
 * register. They compare identifiers as exact text, so both sides go through register_text.
 */
#include "registers/lmsz_register.h"

#include <fmt/format.h>

#include "base/paths.h"
#include "base/utf8.h"
#include "rules/cells/error_text.h"
#include "table/sheet_reading.h"

namespace tarvena::registers {
namespace {

constexpr std::string_view kRegisterWhat = "В файле реестра мер ЛМСЗ ";

// A register cell as text: empty for an empty cell, the text form otherwise.
std::string register_text(const Cell& cell) { return cell.is_empty() ? std::string() : rules::CellText(cell).str(); }

// The position of each required column, found by its trimmed header name (the first of
// several equal names wins). Throws BadLmszRegister naming the missing ones.
std::map<std::string, std::size_t, std::less<>> find_register_columns(const Table& sheet, std::string_view file_name) {
  std::map<std::string, std::size_t, std::less<>> found;
  for (std::size_t c = 0; c < sheet.column_count(); ++c) found.emplace(text::trim(sheet.column_name(c)), c);
  std::map<std::string, std::size_t, std::less<>> positions;
  // Missing names are collected first, so that one message lists them all.
  std::vector<std::string> missing;
  for (const std::string& name : lmsz_register_columns()) {
    const auto it = found.find(name);
    if (it == found.end()) {
      missing.push_back(name);
    } else {
      positions.emplace(name, it->second);
    }
  }
  if (!missing.empty()) {
    throw BadLmszRegister(
        std::string(kRegisterWhat) + std::string(file_name) + " на первом листе не найдены обязательные колонки: " +
        fmt::format("{}", fmt::join(missing, ", ")) + ".\nПроверьте названия колонок в первой строке листа.");
  }
  return positions;
}

// Looks only at the required columns: a row with text in some other column alone is still blank
// and gets skipped.
bool row_is_blank(const Table& sheet, std::size_t row, const std::map<std::string, std::size_t, std::less<>>& columns) {
  for (const auto& [name, column] : columns) {
    if (!register_text(sheet.at(row, column)).empty()) return false;
  }
  return true;
}

// Opening of a message that each caller completes with its own ending.
constexpr std::string_view kCannotMatch =
    "Ошибка: не удается проверить соответствие идентификатора категории пользователя идентификатору ЛМСЗ. Из за "
    "наличия ошибки в LMSZID или ";

}  // namespace

const std::vector<std::string>& lmsz_register_columns() {
  static const std::vector<std::string> columns = {
      std::string(kLmszId),     std::string(kLmszCode),     std::string(kLmszName),     std::string(kLmszKbk),
      std::string(kCategoryId), std::string(kCategoryCode), std::string(kCategoryName), std::string(kLmszDate)};
  return columns;
}

// The pointer leads into the register's own map, so it is valid only while that register exists
// and the measure stays in it.
const LmszMeasure* LmszRegister::measure(std::string_view id) const {
  const auto it = measures.find(id);
  return it == measures.end() ? nullptr : &it->second;
}

LmszRegister lmsz_register_from_table(const Table& sheet, std::string_view file_name) {
  const auto columns = find_register_columns(sheet, file_name);
  const std::size_t id_column = columns.at(std::string(kLmszId));
  const std::size_t category_column = columns.at(std::string(kCategoryId));
  const std::size_t name_column = columns.at(std::string(kLmszName));
  const std::size_t category_name_column = columns.at(std::string(kCategoryName));

  LmszRegister lmsz;
  for (std::size_t r = 0; r < sheet.row_count(); ++r) {
    if (row_is_blank(sheet, r, columns)) continue;
    std::string id = register_text(sheet.at(r, id_column));
    if (id.empty()) {
      // Row 0 of the table is the second row of the sheet, below the header, hence r + 2.
      throw BadLmszRegister(std::string(kRegisterWhat) + std::string(file_name) + " в строке " + std::to_string(r + 2) +
                            " не заполнена колонка \"" + std::string(kLmszId) +
                            "\".\nЗаполните ее или удалите эту строку.");
    }
    // Rows of one measure need not be adjacent: a known identifier finds its entry again, and only
    // the first row sets the name and the place in measure_ids.
    auto [it, first_row] = lmsz.measures.try_emplace(id);
    LmszMeasure& measure = it->second;
    if (first_row) {
      lmsz.measure_ids.push_back(id);
      measure.name = sheet.at(r, name_column);
    }
    std::string category = register_text(sheet.at(r, category_column));
    // The list keeps repeats while the map holds one name per category. If measure A lists
    // category 5 as "x" and later as "y", categories is 5, 5 and the name is "y". A row without a
    // category is recorded under empty text.
    measure.categories.push_back(category);
    measure.category_names.insert_or_assign(category, sheet.at(r, category_name_column));
    // Insertion into the set succeeds only the first time a category is met in the whole register,
    // which keeps category_ids free of repeats. The text is moved last, after its other uses.
    if (lmsz.category_set.insert(category).second) lmsz.category_ids.push_back(std::move(category));
  }
  return lmsz;
}

LmszRegister read_lmsz_register(const std::filesystem::path& workbook) {
  if (workbook.empty()) throw FileNotFound("путь к файлу реестра ЛМСЗ не выбран");
  const std::string file_name = to_utf8(workbook.filename());
  Table sheet;
  try {
    sheet = read_sheet(workbook);
  } catch (const FileNotFound&) {
    // This handler has to come before the general one, which would otherwise report a missing file
    // as a damaged one.
    throw;
  } catch (const std::exception& e) {
    throw BadLmszRegister("Не удалось прочитать файл реестра мер ЛМСЗ " + file_name +
                          ".\nВозможно файл поврежден или это не файл Excel с расширением xlsx. "
                          "Пересохраните его с помощью Excel.");
  }
  // Parsing stays outside the try block, so its precise messages about columns and rows are not
  // replaced by the one about an unreadable file.
  return lmsz_register_from_table(sheet, file_name);
}

// An empty cell gives the error text, because no measure is stored under an empty identifier.
Cell check_exists_lmsz(Cell lmsz_id, const LmszRegister& lmsz) {
  if (rules::is_error(lmsz_id)) return lmsz_id;
  const std::string id = register_text(lmsz_id);
  if (lmsz.has_measure(id)) return lmsz_id;
  return Cell("Ошибка: указанный идентификатор ЛМСЗ(LMSZID) -" + id + " отсутствует в файле с реестром ЛМСЗ ");
}

Cell check_exists_cat_lmsz(Cell category_id, const LmszRegister& lmsz) {
  if (rules::is_error(category_id)) return category_id;
  const std::string id = register_text(category_id);
  if (lmsz.has_category(id)) return category_id;
  return Cell("Ошибка: указанный идентификатор категории получателей(categoryID) -" + id +
              " отсутствует в файле с реестром ЛМСЗ");
}

Cell check_correct_cat_lmsz(const Cell& lmsz_id, Cell category_id, const LmszRegister& lmsz) {
  // An error in either cell makes the comparison meaningless, so a fixed text is returned without
  // any lookup.
  if (rules::is_error(lmsz_id) || rules::is_error(category_id)) {
    return Cell(std::string(kCannotMatch) + "указан идентификатор категории которого нет в реестре мер");
  }
  const std::string measure_id = register_text(lmsz_id);
  const std::string id = register_text(category_id);
  if (const LmszMeasure* measure = lmsz.measure(measure_id)) {
    // Looks among the categories of this measure, not of the whole register: category 5 listed
    // only under measure B passes check_exists_cat_lmsz but fails here beside measure A.
    if (measure->category_names.find(id) != measure->category_names.end()) return category_id;
  }
  return Cell("Ошибка: указанный идентификатор категории получателей(categoryID) -" + id +
              " не относится к идентификатору ЛМСЗ(LMSZID) -" + measure_id + ".");
}

// An error in the identifier gives an error text, while an identifier the register lacks gives an
// empty cell.
Cell create_name_lmsz(const Cell& lmsz_id, const LmszRegister& lmsz) {
  if (rules::is_error(lmsz_id)) return Cell("Ошибка: обнаружена ошибка в колонке LMSZID");
  const LmszMeasure* measure = lmsz.measure(register_text(lmsz_id));
  return measure ? measure->name : Cell();
}

// The category name is taken from within the measure, since the same category may be worded
// differently under another one. A pair that does not belong together gives an empty cell, not an
// error.
Cell create_name_cat_lmsz(const Cell& lmsz_id, const Cell& category_id, const LmszRegister& lmsz) {
  if (rules::is_error(lmsz_id) || rules::is_error(category_id)) {
    return Cell(std::string(kCannotMatch) + "categoryID");
  }
  if (const LmszMeasure* measure = lmsz.measure(register_text(lmsz_id))) {
    const auto it = measure->category_names.find(register_text(category_id));
    if (it != measure->category_names.end()) return it->second;
  }
  return Cell();
}

}  // namespace tarvena::registers
