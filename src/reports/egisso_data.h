// EGISSO material from the students' general table. Each benefit is a triple of adjacent
// columns (status, requisites, end date); every student holding a status becomes one
// benefit row, checked field by field. With the register parameters of the benefit
// categories, the clean rows become upload rows, and the rows of either side that found no
// partner are listed apart.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "table/table.h"
#include "xlsx/workbook.h"

namespace tarvena::egisso {

// The sixteen columns of a benefit row, the 48 of an upload row, the 7 of a print row.
const std::vector<std::string>& benefit_row_columns();
const std::vector<std::string>& upload_row_columns();
const std::vector<std::string>& print_row_columns();
// The twenty columns a parameters workbook must have.
const std::vector<std::string>& required_parameter_columns();

// The three columns of one benefit, in table order.
struct BenefitColumns {
  std::string status;
  std::string requisites;
  std::string end_date;
};
// Benefit triples in column order, each under its status column's name.
using BenefitTriples = std::vector<std::pair<std::string, BenefitColumns>>;

// What the parameters workbook gives: the usable rows (every column of the workbook, in its
// order; the benefit named without "Статус_") and the problems for the run's error file.
struct Parameters {
  Table rows;
  ErrorTable errors;
};

// The benefit rows of one or all benefits, split by the field checks.
struct CheckedRows {
  Table clean;
  Table errors;
};

// The join of the clean rows with the parameter rows.
struct JoinedRows {
  Table upload;                     // matched rows, 48 columns
  Table recipients_without_params;  // clean rows no parameter row matched
  Table params_without_recipients;  // parameter rows no clean row matched
  Table print;                      // matched rows as print rows, numbered, then ordered by group
};

struct PartialWorkbooks {
  xlsx::Workbook clean;
  xlsx::Workbook errors;
};

struct FullWorkbooks {
  xlsx::Workbook upload;
  xlsx::Workbook not_found;
  xlsx::Workbook errors;
  // Set when the printable lists were refused (too many groups): the reason, for the user.
  std::optional<std::string> print_refused;
};

// Reads the first sheet of the parameters workbook. Missing required columns give one
// problem row and no usable rows; a row naming a benefit column the general table lacks is
// reported with its sheet row number and dropped. A damaged workbook is one problem row.
Parameters extract_parameters_egisso(std::string_view params_path, const std::vector<std::string>& general_columns);

// A parameter amount: a number written with a decimal point becomes that number; anything
// else (a decimal comma included) becomes empty.
Cell replace_point(const Cell& cell);

// Every position whose name and the next two contain "Статус_", "Реквизит_", "Дата_".
BenefitTriples find_cols_benefits(const std::vector<std::string>& names);

// The benefit rows of one triple: students whose status is neither empty nor exactly "нет"
// (for "Статус_Уровень_здоровья" also not a healthy one), with their personal columns.
Table add_cols_pers_data(const Table& general, const BenefitColumns& triple,
                         const std::vector<std::string>& personal_columns, std::string_view status_column);

// The field checks of one benefit's rows: SNILS, name parts, sex, dates, passport. Accepted
// SNILS and passport values become whole numbers, or stay text when they begin with 0.
CheckedRows check_error_ben(const Table& benefit_rows);

// All benefits of the general table, in column order.
CheckedRows collect_benefit_rows(const Table& general);

// The exact-text join on (benefit, category); a clean row matching several parameter rows
// is taken once for each.
JoinedRows join_with_parameters(const Table& clean, const Table& parameters);

// Without parameters: the clean and the error lists.
PartialWorkbooks create_part_egisso_data(const Table& general);

// With parameters: the upload, not-found and error workbooks; the printable lists are saved
// into `egisso_folder` on the way.
FullWorkbooks create_full_egisso_data(const Table& general, const Table& parameters,
                                      const std::filesystem::path& egisso_folder);

}  // namespace tarvena::egisso
