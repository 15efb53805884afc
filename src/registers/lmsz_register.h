// The register of local measures of social support (ЛМСЗ): the workbook that lists the
// measures an organisation may report and, for each, the categories of recipients. The
// EGISSO check tests every row's LMSZID and categoryID against it and puts the measure and
// category names into its summary.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "base/errors.h"
#include "table/cell.h"
#include "table/table.h"

namespace tarvena::registers {

// The eight header names a register must have (matched after trimming the header cells).
inline constexpr std::string_view kLmszId = "Идентификатор ЛМСЗ";
inline constexpr std::string_view kLmszCode = "код ЛМСЗ";
inline constexpr std::string_view kLmszName = "Наименование ЛМСЗ";
inline constexpr std::string_view kLmszKbk = "КБК";
inline constexpr std::string_view kCategoryId = "Идентификатор категории получателей";
inline constexpr std::string_view kCategoryCode = "Код категории получателей";
inline constexpr std::string_view kCategoryName = "Наименование категории получателей";
inline constexpr std::string_view kLmszDate = "Дата";

const std::vector<std::string>& lmsz_register_columns();

// A register the run cannot use; the text is the message shown to the user.
class BadLmszRegister : public Error {
 public:
  explicit BadLmszRegister(const std::string& text, std::source_location where = std::source_location::current())
      : Error(text, where) {}
  const char* kind() const noexcept override { return "BadLmszRegister"; }
};

struct LmszMeasure {
  Cell name;                                                    // from the measure's first row
  std::vector<std::string> categories;                          // in row order
  std::map<std::string, Cell, std::less<>> category_names;      // the last row of an identifier wins
};

// The parsed register: built once per run, read-only afterwards. Identifiers are the
// register's texts as read.
struct LmszRegister {
  std::vector<std::string> measure_ids;    // in order of first appearance
  std::vector<std::string> category_ids;   // in order of first appearance, all measures
  std::map<std::string, LmszMeasure, std::less<>> measures;

  std::set<std::string, std::less<>> category_set;  // category_ids for look-ups

  bool has_measure(std::string_view id) const { return measures.find(id) != measures.end(); }
  bool has_category(std::string_view id) const { return category_set.find(id) != category_set.end(); }
  // nullptr for an identifier the register lacks.
  const LmszMeasure* measure(std::string_view id) const;
};

// Builds the register from its sheet (header names already as read; they are trimmed
// here). Throws BadLmszRegister naming `file_name` when columns are missing or a row has no
// measure identifier.
LmszRegister lmsz_register_from_table(const Table& sheet, std::string_view file_name);

// Reads the first sheet of the register workbook as text and parses it. Throws
// FileNotFound for a path that does not exist (the empty path too), BadLmszRegister for a
// file that is no readable workbook or lacks what the register needs.
LmszRegister read_lmsz_register(const std::filesystem::path& workbook);

// Guarded checks of one cell: the cell itself, or an error text naming the value.
Cell check_exists_lmsz(Cell lmsz_id, const LmszRegister& lmsz);
Cell check_exists_cat_lmsz(Cell category_id, const LmszRegister& lmsz);
// The category against the measure of the same row, after the two checks above.
Cell check_correct_cat_lmsz(const Cell& lmsz_id, Cell category_id, const LmszRegister& lmsz);

// The readable names put into the summary.
Cell create_name_lmsz(const Cell& lmsz_id, const LmszRegister& lmsz);
Cell create_name_cat_lmsz(const Cell& lmsz_id, const Cell& category_id, const LmszRegister& lmsz);

}  // namespace tarvena::registers
