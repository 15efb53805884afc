// The workbooks of the EGISSO material: the personal-data lists, the upload lists, the
// not-found lists and the printable recipient lists per group. No fonts or fills; column
// widths fixed per kind or fitted to the texts.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "table/table.h"
#include "xlsx/workbook.h"

namespace tarvena::egisso {

// Clean rows ("Чистый") or error rows ("Ошибки").
enum class ListForm { Clean, Errors };

// The most groups the printable lists take (one sheet each, after the common list).
inline constexpr std::size_t kMaxPrintGroups = 252;

// "Общий список", "Несколько льгот" (rows sharing a SNILS) and one sheet per benefit.
// `rows` are in the sixteen-column benefit layout.
xlsx::Workbook write_to_excel_pers_egisso(const Table& rows, ListForm form);
// The same sheets for the upload list (clean form: 48 columns, SNILS in "SNILS_recip") or
// its error rows (sixteen columns).
xlsx::Workbook write_to_excel_full_egisso(const Table& rows, ListForm form);
// "Получатели без льгот" and "Льготы без получателей".
xlsx::Workbook write_to_excel_non_find_ben_egisso(const Table& recipients_without_params,
                                                  const Table& params_without_recipients);
// "Льготники " + stamp + ".xlsx" and one workbook per group in "Льготники по группам".
// `print_rows` are ordered by "Группа". Throws ExceedingQuantity, writing nothing, for more
// than kMaxPrintGroups groups.
void write_to_excel_print_group_egisso(const Table& print_rows, const std::filesystem::path& egisso_folder);

// The file name of a group's printable list: its first 40 characters with control, blank
// and forbidden characters replaced by "_" (square brackets stay), safe for any file system.
std::string group_file_stem(std::string_view group);

}  // namespace tarvena::egisso
