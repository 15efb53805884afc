// Expiring documents: the end dates of the students' benefit documents ("Дата_окончания…"
// columns of one student table) turned into one sheet per column of the students whose
// document ends within 31 days or has ended, each row coloured by the days left.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/datetime.h"
#include "base/reporter.h"
#include "table/table.h"
#include "xlsx/workbook.h"

namespace tarvena {

// The module of the tab's failure records.
inline constexpr std::string_view kExpiringDocumentsModule = "expired_doc";
// This tab's own path message (its wording differs from the report runs').
inline constexpr std::string_view kExpiringDocumentsPathProblem =
    "Перенесите файлы, конечную папку с которой вы работете в корень диска. Проблема может быть\n в слишком "
    "длинном пути к обрабатываемым файлам или конечной папке.";
inline constexpr std::string_view kDaysLeftColumn = "Осталось дней";
inline constexpr std::string_view kNoExpiringDocuments = "В ближайший месяц не найдено истекающих документов";
inline constexpr std::string_view kNoEndDateColumn =
    "В таблице нет ни одной колонки, название которой содержит «Дата_окончания». Нечего проверять, файл не создан.";

// Whole days from `moment` to 00:00 of `end_date`, rounded down: during the whole day before
// the end date this is 0, on the end date itself −1.
std::int64_t days_left(DateTime moment, DateTime end_date);

// The sheet name of an end-date column: the part after the last "Дата_окончания_" (the whole
// name without it), its first 30 characters, with / * ' [ ] \ removed.
std::string expired_sheet_name(std::string_view column_name);

// One sheet per end-date column that holds a date: its rows with 31 days left or fewer
// (ended documents too), every date column as DD.MM.YYYY text, "Осталось дней" last.
// Sheet names are made valid and unique (a clashing one numbered "_1", "_2", …).
SheetMap expiring_documents(Table table, DateTime moment);

// Like write_df_to_excel without the limit; a table without rows keeps its header; each data
// row painted over all its columns by its last cell (days left): red up to 7, orange up to 14,
// yellow above. The default sheet "Sheet" stays last.
xlsx::Workbook write_df_to_excel_expired_docs(const SheetMap& sheets, bool write_labels);

// The whole run: reads the first sheet of `input`, writes "Истекающие документы
// {HH_MM_SS}.xlsx" into `output_folder`, and reports through `reporter`.
void check_expired_docs(const std::filesystem::path& input, const std::filesystem::path& output_folder,
                        Reporter& reporter);

}  // namespace tarvena
