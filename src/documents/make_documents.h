// Documents from a template: one .docx per row of a table (mail merge), optionally with PDF
// copies, PDF files only, one document for a chosen value, one combined document, or a tree
// of folders named after up to three columns.
#pragma once

#include <string>

#include "base/reporter.h"
#include "docx/template.h"

namespace tarvena::documents {

struct GenerateDocsParams {
  std::string name_file_template_doc;   // the .docx template
  std::string name_file_data_doc;       // the workbook with the data (first sheet)
  std::string name_column;              // header of the column that names the files
  std::string name_type_file;           // document type that starts every file name
  std::string path_to_end_folder_doc;   // output folder
  std::string name_value_column;        // the value of the single-value mode
  bool mode_pdf = false;                // PDF copies of the .docx files
  bool mode_combine = false;            // one combined document
  bool mode_group = false;              // one document for name_value_column
  bool mode_structure_folder = false;   // folder tree
  std::string number_structure_folder;  // up to three column numbers, «4,15,8»
  bool mode_full = false;               // PDF files only
  // What the template and each document made from it may expand to (tests lower it).
  docx::TemplateLimits template_limits;
};

// The module of the tab's failure records.
inline constexpr std::string_view kMakeDocumentsModule = "tarvena_generate_docs";

// The whole run: every outcome ends in one message through `reporter`, but for a failure of
// its files, which goes on to the caller.
void generate_docs_from_template(const GenerateDocsParams& params, Reporter& reporter);

// Messages of the run.
namespace messages {
inline constexpr std::string_view kDone = "Создание документов завершено!";
inline constexpr std::string_view kNoRows =
    "В таблице с данными нет ни одной строки: документы не созданы. Проверьте, что данные на первом листе.";
inline constexpr std::string_view kMissingSelection =
    "Выберите шаблон,файл с данными и папку куда будут генерироваться файлы";
inline constexpr std::string_view kUnreadableData =
    "Не удалось обработать файл xlsx с данными на основе которых будут создаваться документы. Возможно файл поврежден";
inline constexpr std::string_view kLocked = "Закройте все файлы Word созданные Марилой";
inline constexpr std::string_view kPathNotFound =
    "Перенесите файлы, конечную папку с которой вы работаете в корень диска. Проблема может быть\n"
    " в слишком длинном пути к обрабатываемым файлам или конечной папке.\n"
    "Проверьте количество символов в ячейках колонки по значениям которой создаются названия файлов.\n"
    "Попробуйте сократить количество символов в колонке по значениям которой создаются названия файлов.";
inline constexpr std::string_view kTemplate =
    "Ошибка в оформлении вставляемых значений в шаблоне\n"
    "Проверьте свой шаблон на наличие следующих ошибок:\n"
    "1) Вставляемые значения должны быть оформлены двойными фигурными скобками\n"
    "{{Вставляемое_значение}}\n"
    "2) В названии колонки в таблице откуда берутся данные - есть пробелы,цифры,знаки пунктуации и т.п.\n"
    "в названии колонки должны быть только буквы и нижнее подчеркивание.\n"
    "{{Дата_рождения}}";
inline constexpr std::string_view kCheckBox =
    "Уберите галочку из чекбокса Поставьте галочку, если вам нужно создать один документ\n"
    "для конкретного значения (например для определенного ФИО)";
inline constexpr std::string_view kNotFoundValue =
    "Указанное значение не найдено в выбранной колонке\nПроверьте наличие такого значения в таблице";
inline constexpr std::string_view kNotNumberColumn =
    "Колонки с таким порядковым номером нет в таблице.\nПроверьте правильность введенных данных.";
inline constexpr std::string_view kNoMoreNumberColumn =
    "Проверьте количество введенных порядковых номеров колонок.\nНе более 3 чисел разделенных запятыми.\n"
    "Например 3,12,8";
inline constexpr std::string_view kPdfLinux =
    "Создание PDF работает только в Windows! Уберите галочки из чекбоксов краткого режима и создания "
    "дополнительных pdf файлов";
inline constexpr std::string_view kLongPath =
    "Слишком длинный путь к файлу. Выберите конечную папку в корне диска или выберите другие колонки для "
    "создания структуры папок";
inline constexpr std::string_view kGeneral = "Возникла ошибка!!! Подробности ошибки в файле error.log";
}  // namespace messages

}  // namespace tarvena::documents
