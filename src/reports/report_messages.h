// Messages shared by the report runs, and the mapping of their error kinds to them.
#pragma once

#include <string_view>

#include "base/reporter.h"

namespace tarvena::report_messages {

inline constexpr std::string_view kPathProblem =
    "Перенесите файлы, конечную папку с которой вы работаете в корень диска. Проблема может быть\n в слишком "
    "длинном пути к обрабатываемым файлам или конечной папке.";
inline constexpr std::string_view kTemplateColumns =
    "Проверьте названия колонок в первом листе эталонного файла, для работы программы\n требуюется наличие колонок: ";
inline constexpr std::string_view kNoGoodSheet =
    "Заголовки ни одного листа не соответствуют эталонному файлу,\nОткройте файл с ошибками и устраните проблему";
inline constexpr std::string_view kBadTemplate =
    "Эталонный файл поврежден, скачайте заново или пересохраните его с помощью Excel";
inline constexpr std::string_view kCloseFiles = "Закройте все файлы созданные Тарвеной";
inline constexpr std::string_view kGeneralFailure = "Возникла ошибка!!! Подробности ошибки в файле error.log";

// How one report run words the failures its tabs share.
struct RunMessages {
  std::string_view module;            // for the failure record
  std::string_view path_problem;      // a file or folder not found, a path too long (worded by the tab's handler)
  std::string_view template_columns;  // followed by the missing names
};
inline constexpr RunMessages kStandardRun{"create_social_passport", kPathProblem, kTemplateColumns};

// Call inside a catch block of a report run: NotColumn, NotGoodSheet and BadEtalonFile get
// their messages; any other failure goes on to the caller, whose handler words the failures
// of files (held open, path problems, anything else).
void report_run_failure(Reporter& reporter, const RunMessages& messages);

}  // namespace tarvena::report_messages
