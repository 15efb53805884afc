// The EGISSO reconciliation: every sheet of every reconciliation workbook of a folder tree
// searched for assignments recorded twice and for those needing a manual check, with the
// SNILS comparison and the sums, written as five workbooks per source workbook and one
// workbook of the problems met in all of them.
#pragma once

#include <filesystem>
#include <string_view>

#include "base/reporter.h"

namespace tarvena::registers {

inline constexpr std::string_view kStructureSheet = "Ошибки в структуре";
inline constexpr std::string_view kPeriodSheet = "Период ПО";
inline constexpr std::string_view kSnilsSheet = "СНИЛС";
inline constexpr std::string_view kSheetColumnsMissing =
    "не найдены указанные обязательные колонки. ДАННЫЕ ФАЙЛА НЕ ОБРАБОТАНЫ !!! ";
inline constexpr std::string_view kSheetEmpty = "Лист пустой.";
inline constexpr std::string_view kNoSheetProcessed =
    "Ни один лист файла не прошел проверку колонок и заполненности. Файлы выверки для него не созданы";
inline constexpr std::string_view kNoReconciliationSheet =
    "Ни в одном файле не найден лист выверки со всеми нужными колонками. Результаты не созданы, причины указаны в "
    "файле Критические ошибки.";
inline constexpr std::string_view kAmountNotNumber =
    "в колонке Сумма не число. Строка не учтена в сводах сумм и при поиске дублей и записей для ручной проверки";

// The run: reconciles every ".xlsx"/".xlsm" file below `source` into `output`. Speaks only
// through `reporter`.
void final_checking_files_egisso(const std::filesystem::path& source, const std::filesystem::path& output,
                                 Reporter& reporter);

}  // namespace tarvena::registers
