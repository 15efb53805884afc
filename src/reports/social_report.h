// The standard report: the social passport of the students. A folder of group workbooks
// (one sheet per study group) is checked against a template workbook and turned into the
// general file, the error file and the report workbooks.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/datetime.h"
#include "base/reporter.h"
#include "table/table.h"

namespace tarvena {

// The 32 columns every template and data sheet must have.
const std::vector<std::string>& required_report_columns();

// Which students the counts leave out (the tab's radio group).
enum class CountingOption { WithoutExpelled = 0, WithoutAcademicLeaveAndExpelled = 1, Everyone = 2 };

// What the collection of the group workbooks gives.
struct CollectedStudents {
  Table table;         // "Файл", "Группа", then the template's columns; text or empty cells
  ErrorTable errors;   // one row per skipped file or sheet
  int study_groups = 0;
};

// Reads the template's first sheet's header. Throws BadEtalonFile / NotColumn.
std::vector<std::string> read_template_columns(const std::filesystem::path& template_path,
                                               const std::vector<std::string>& required);

// Collects every good sheet of every workbook of the data folder (name order).
CollectedStudents collect_students(const std::vector<std::string>& template_columns,
                                   const std::vector<std::string>& required, const std::filesystem::path& data_folder,
                                   CountingOption option, Reporter& reporter);

// Date columns (name contains "дата" in any case) become «DD.MM.YYYY» or an error text.
std::string normalize_report_date(std::string_view cell);
void normalize_report_dates(Table& table);

// Appends "СНИЛС_дефис", "СНИЛС_без_дефиса", "Код_ОП" and "Наименование_ОП".
void add_snils_layouts(Table& table);
void add_programme_columns(Table& table);

// The whole run; every result is a file in `output_folder` or a message.
void create_social_report(const std::filesystem::path& template_path, const std::filesystem::path& data_folder,
                          std::string_view egisso_params_path, const std::filesystem::path& output_folder,
                          int counting_option, DateTime reference_date, Reporter& reporter);

}  // namespace tarvena
