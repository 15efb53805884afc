/*
 * Describes the fourteen tabs as data: for each its key, banner, widgets, run button, handler and
 * failure replies. A builder function per tab fills a TabForm from small widget helpers; tab_forms
 * assembles them once, on the first call, and find_form, find_handler and tab_captions read that
 * one list. A widget's key is the link to the run code, since the handler asks TabInput for the
 * same string; a key changed here has to change there too. Banners may hold placeholders, which
 * banner_text replaces with the texts load_installation_settings reads.
 */
#include "run/forms.h"

#include "base/paths.h"
#include "base/utf8.h"
#include "run/birth_dates_tab.h"
#include "run/custom_report_tab.h"
#include "run/diff_tables_tab.h"
#include "run/egisso_prepare_tab.h"
#include "run/egisso_reconcile_tab.h"
#include "run/expiring_documents_tab.h"
#include "run/girvu_prepare_tab.h"
#include "run/join_tables_tab.h"
#include "run/make_documents_tab.h"
#include "run/merge_groups_tab.h"
#include "run/prepare_list_tab.h"
#include "run/split_table_tab.h"
#include "run/standard_report_tab.h"
#include "run/structure_data_tab.h"

namespace tarvena::run {
namespace {

constexpr int kStepFont = 14;
constexpr int kOptionalFont = 8;
constexpr int kLargeRunFont = 20;

// ---- Widget builders -------------------------------------------------------------------

FormWidget file_button(std::string text, std::string key, std::string option, FileFilter filter,
                       int font_size = kStepFont) {
  FormWidget w;
  w.kind = WidgetKind::FileButton;
  w.text = std::move(text);
  w.key = std::move(key);
  w.option = std::move(option);
  w.filter = filter;
  w.font_size = font_size;
  return w;
}

FormWidget folder_button(std::string text, std::string key, std::string option) {
  FormWidget w;
  w.kind = WidgetKind::FolderButton;
  w.text = std::move(text);
  w.key = std::move(key);
  w.option = std::move(option);
  return w;
}

// A label has no key, and keyed_widgets leaves it out for that reason.
FormWidget label(std::string text) {
  FormWidget w;
  w.kind = WidgetKind::Label;
  w.text = std::move(text);
  return w;
}

// An entry has no caption of its own: the prompt is the label put before it in the frame, so the
// two have to stay together when steps are moved.
FormWidget entry(std::string key, std::string option, std::string initial_text = {}) {
  FormWidget w;
  w.kind = WidgetKind::Entry;
  w.key = std::move(key);
  w.option = std::move(option);
  w.initial_text = std::move(initial_text);
  return w;
}

FormWidget radio_group(std::string caption, std::string key, std::string option, std::vector<std::string> choices) {
  FormWidget w;
  w.kind = WidgetKind::RadioGroup;
  w.text = std::move(caption);
  w.key = std::move(key);
  w.option = std::move(option);
  w.choices = std::move(choices);
  return w;
}

FormWidget check_box(std::string text, std::string key, std::string option) {
  FormWidget w;
  w.kind = WidgetKind::CheckBox;
  w.text = std::move(text);
  w.key = std::move(key);
  w.option = std::move(option);
  return w;
}

// Wraps widgets in the frame that every tab has; make_documents is the one tab that adds a second.
FormFrame preparation(std::vector<FormWidget> widgets) { return {"Подготовка", std::move(widgets)}; }

// ---- Texts shared by several tabs ----------------------------------------------------

const std::string kAgeDateLabelTail =
    "Введите дату на которую будет считаться текущий возраст студентов в формате: ДД.ММ.ГГГГ например 25.12.2024\n"
    "Если вы ничего не введете, то текущий возраст студентов будет считаться на момент запуска программы\n"
    "От значения текущего возраста зависит подсчет совершеннолетних, СПО-1, 1-ПК и т.п.";

const std::vector<std::string> kCountingChoices = {
    "А) Подсчет без отчисленных",
    "Б) Подсчет без студентов в академе и отчисленных",
    "В) Подсчет с отчисленными и студентами в академе",
};

const std::string kEgissoParamsCaption =
    "Выберите файл с параметрами ЕГИССО.\nНеобязательно, если вам не нужны файлы ЕГИССО";

// The EGISSO parameters button of the two report tabs, in a small font: the one optional selection.
FormWidget egisso_params_button(const std::string& number) {
  // The step number is a parameter because the button is the fifth step of the standard report and
  // the sixth of the custom one: "5" gives a caption starting "5) ".
  return file_button(number + ") " + kEgissoParamsCaption, "egisso_params", "egisso", FileFilter::Xlsx, kOptionalFont);
}

// ---- The tabs ----------------------------------------------------------------------------

TabForm standard_report() {
  // The step numbers are typed into the captions, from 1) in the first button to 7) on the run
  // button, so adding or moving a step means renumbering those after it, the run button included.
  TabForm f;
  f.key = "standard_report";
  f.caption = "Стандартный\n отчет";
  f.organization_line = true;
  f.banner = "Создание отчетов по стандарту ЗОЛК";
  f.frames = {preparation({
      file_button("1) Выберите эталонный файл", "template", "template", FileFilter::Xlsx),
      folder_button("2) Выберите папку с исходными файлами", "data_folder", "data"),
      label("3) " + kAgeDateLabelTail),
      entry("date", "date"),
      radio_group("4) Выберите вариант подсчета", "option", "option", kCountingChoices),
      egisso_params_button("5"),
      folder_button("6) Выберите конечную папку", "out_folder", "out"),
  })};
  f.run = {"7) Создать отчеты", kStepFont, false};
  f.handler = processing_standard_report;
  f.failures = &kStandardReportFailures;
  return f;
}

// Has one step more than the standard report, the parameter file as step 2, which moves the later
// steps down by one: the data folder from 2 to 3, the run button from 7 to 8.
TabForm custom_report() {
  TabForm f;
  f.key = "custom_report";
  f.caption = "Настраиваемый\n отчет";
  f.organization_line = true;
  f.banner = "Создание настраиваемых отчетов";
  // template, params, data_folder and out_folder are the keys the handler insists on;
  // egisso_params may stay unset, and an empty date stands for the current moment.
  f.frames = {preparation({
      file_button("1) Выберите эталонный файл", "template", "template", FileFilter::Xlsx),
      // The "c" before "параметрами" is the Latin letter, as the users have always seen it.
      file_button("2) Выберите файл c параметрами", "params", "params", FileFilter::Xlsx),
      folder_button("3) Выберите папку с исходными файлами", "data_folder", "data"),
      label("4) " + kAgeDateLabelTail),
      entry("date", "date"),
      radio_group("5) Выберите вариант подсчета", "option", "option", kCountingChoices),
      egisso_params_button("6"),
      folder_button("7) Выберите конечную папку", "out_folder", "out"),
  })};
  f.run = {"8) Создать отчеты", kStepFont, false};
  f.handler = processing_custom_report;
  // The same table processing_custom_report passes to run_operation, kept here by address; as a
  // namespace-scope constant it exists for the whole run.
  f.failures = &kCustomReportFailures;
  return f;
}

TabForm merge_groups() {
  TabForm f;
  f.key = "merge_groups";
  f.caption = "Соединить файлы\n для отчета";
  f.organization_line = true;
  f.banner =
      "Слияние файлов в общий файл, каждый лист из исходного файла\n"
      "будет скопирован на отдельный лист общего файла";
  f.frames = {preparation({
      file_button("1) Выберите эталонный файл", "template", "template", FileFilter::Xlsx),
      folder_button("2) Выберите папку с исходными файлами", "data_folder", "data"),
      folder_button("3) Выберите конечную папку", "out_folder", "out"),
  })};
  f.run = {"4) Соединить таблицы", kStepFont, false};
  f.handler = processing_merge_groups;
  f.failures = &kMergeGroupsFailures;
  return f;
}

TabForm expiring_documents() {
  TabForm f;
  f.key = "expiring_documents";
  f.caption = "Заканчивающиеся\n документы";
  f.organization_line = true;
  // The limits of 7, 14 and 31 days are just words here: the handler passes on the two paths and
  // no limits, so changing them in the banner changes no colouring.
  f.banner =
      "Поиск истекающих документов подтверждающих социальные льготы\n"
      "Красным выделяются строки если осталось 7 и меньше дней;\n"
      "Оранжевым выделяются строки если осталось 14 и меньше дней;\n"
      "Желтым выделяются строки если осталось 31 и меньше дней;";
  f.frames = {preparation({
      file_button("1) Выберите файл", "data_file", "data", FileFilter::Xlsx),
      folder_button("2) Выберите конечную папку", "out_folder", "out"),
  })};
  f.run = {"3) Выполнить обработку", kLargeRunFont, false};
  f.handler = processing_expiring_documents;
  f.failures = &kExpiringDocumentsFailures;
  return f;
}

TabForm egisso_prepare() {
  TabForm f;
  f.key = "egisso_prepare";
  f.caption = "Подготовка данных\nдля ЕГИССО";
  f.organization_line = true;
  f.banner =
      "Поиск и исправление БАЗОВЫХ ошибок в файлах xlsx для ЕГИССО.\n"
      "Программа удаляет лишние пробелы, лишние символы и т.п.\n"
      "Программа НЕ исправляет неправильные персональные данные\n"
      " или идентификаторы ЕГИССО";
  // The handler needs all three selections and also wants data_folder and out_folder to differ;
  // the register takes no part in that comparison.
  f.frames = {preparation({
      file_button("1) Выберите файл реестра мер ЛМСЗ", "register", "register", FileFilter::Xlsx),
      folder_button("2) Выберите папку с файлами", "data_folder", "data"),
      folder_button("3) Выберите конечную папку", "out_folder", "out"),
  })};
  f.run = {"4) Обработать данные", kStepFont, true};
  f.handler = processing_egisso_prepare;
  // A table shared by three forms, EGISSO preparation, EGISSO reconciliation and GIR VU, where the
  // other tabs each name their own.
  f.failures = &kRegisterCheckFailures;
  return f;
}

TabForm egisso_reconcile() {
  TabForm f;
  f.key = "egisso_reconcile";
  f.caption = "Выверка\nЕГИССО";
  f.organization_line = true;
  // The names are not written here: the banner ends in a placeholder that banner_text replaces
  // with the contents of acknowledgements.txt. The adjacent literals join first, so the + has a
  // std::string on its right.
  f.banner =
      "Поиск дублей и записей для ручной проверки\n"
      "в файлах выверки фактов назначений по пересекающимся периодам.\n"
      "Дубли ищутся по Код ЛМСЗ, период \"с\" и \"по\" и одинаковой сумме.\n"
      "Для ручной проверки ищутся записи с одинаковыми\n"
      "Код ЛМСЗ, период \"с\" и \"по\" и разными суммами.\n"
      "\n"
      "Специалисты внесшие особый вклад в создание этой функции:\n" +
      std::string(kAcknowledgementsPlaceholder);
  f.frames = {preparation({
      folder_button("1) Выберите папку с файлами", "data_folder", "data"),
      folder_button("2) Выберите конечную папку", "out_folder", "out"),
  })};
  f.run = {"3) Обработать данные", kStepFont, true};
  f.handler = processing_egisso_reconcile;
  f.failures = &kRegisterCheckFailures;
  return f;
}

TabForm girvu_prepare() {
  TabForm f;
  f.key = "girvu_prepare";
  f.caption = "Подготовка данных\nдля ГИР ВУ";
  f.organization_line = true;
  // The region lands in mid-sentence, right before the full stop, so a line break left at the end
  // of region.txt would push the stop onto the next line; trimmed_setting removes it.
  f.banner = "Поиск и исправление БАЗОВЫХ ошибок в файлах xlsx для ГИР ВУ " + std::string(kRegionPlaceholder) +
             ".\n"
             "Программа удаляет лишние пробелы, лишние символы и т.п.\n"
             "Программа НЕ исправляет неправильные персональные данные";
  f.frames = {preparation({
      folder_button("1) Выберите папку с файлами", "data_folder", "data"),
      folder_button("2) Выберите конечную папку", "out_folder", "out"),
  })};
  f.run = {"3) Обработать данные", kStepFont, true};
  f.handler = processing_girvu_prepare;
  f.failures = &kRegisterCheckFailures;
  return f;
}

TabForm join_tables() {
  TabForm f;
  f.key = "join_tables";
  f.caption = "Соединение\n2 таблиц";
  f.banner =
      "Соединение 2 таблиц по совпадающим значениям.\n"
      "Поиск значений которые есть в обоих таблицах или только в одной.\n"
      "ПРИМЕЧАНИЕ\n"
      "Заголовок таблиц должен занимать только первую строку!\n"
      "Для корректной работы программы уберите из таблицы\n"
      "объединенные ячейки";
  // Each sheet entry follows the button of its file, and the keys pair up the same way: first_file
  // with first_sheet, second_file with second_sheet.
  f.frames = {preparation({
      file_button("1) Выберите файл с параметрами слияния", "params", "params", FileFilter::XlsxXlsm),
      file_button("2) Выберите первый файл с данными", "first_file", "first", FileFilter::XlsxXlsm),
      label("3) Введите название листа в первом файле"),
      entry("first_sheet", "first-sheet"),
      file_button("4) Выберите второй файл с данными", "second_file", "second", FileFilter::XlsxXlsm),
      label("5) Введите название листа во втором файле"),
      entry("second_sheet", "second-sheet"),
      folder_button("6) Выберите конечную папку", "out_folder", "out"),
  })};
  f.run = {"7) Произвести слияние\nтаблиц", kLargeRunFont, false};
  f.handler = processing_join_tables;
  f.failures = &kJoinTablesFailures;
  return f;
}

TabForm birth_dates() {
  TabForm f;
  f.key = "birth_dates";
  f.caption = "Обработка\nдат рождения";
  f.banner =
      "Подсчет по категориям,выделение месяца,года\n"
      "подсчет текущего возраста,\n"
      "подсчет совершеннолетний/несовершеннолетний\n"
      "ПРИМЕЧАНИЯ\n"
      "Данные обрабатываются С ПЕРВОГО ЛИСТА В ФАЙЛЕ !!!\n"
      "Заголовок таблицы должен занимать только первую строку!\n"
      "Для корректной работы программы уберите из таблицы\n"
      "объединенные ячейки";
  // date and column go to the processing as typed, and the handler checks just the file and the
  // folder. The date prompt has no number and stands before step 1, so the run button is 4.
  f.frames = {preparation({
      label("Введите  дату в формате XX.XX.XXXX\n относительно, которой нужно подсчитать текущий возраст\n"
            "Например 25.12.2024"),
      entry("date", "date"),
      file_button("1) Выберите файл с данными", "data_file", "data", FileFilter::XlsxXlsm),
      folder_button("2) Выберите конечную папку", "out_folder", "out"),
      label("3) Введите название колонки с датами рождения,\nкоторые нужно обработать "),
      entry("column", "column"),
  })};
  f.run = {"4) Обработать", kLargeRunFont, false};
  f.handler = processing_birth_dates;
  f.failures = &kBirthDatesFailures;
  return f;
}

TabForm structure_data() {
  TabForm f;
  f.key = "structure_data";
  f.caption = "Структурирование\n данных";
  f.organization_line = true;
  f.banner =
      "Извлечение данных из таблиц (в том числе из учебных планов)\n"
      "для последующей обработки";
  // Rows, column position and column count are plain entries, so they reach the handler as text;
  // the form itself puts no limit on what is typed.
  f.frames = {preparation({
      label("1) Введите наименование листа на котором располагаются данные"),
      entry("sheet", "sheet"),
      label("2) Введите количество строк, которые занимает заголовок таблицы. Например 4"),
      entry("title_rows", "title-rows"),
      label("3) Введите порядковый номер колонки по которой будет происходить обработка.\n"
            "Например колонка Предмет является пятой по порядку с начала таблицы, значит нужно ввести число 5"),
      entry("main_column", "main-column"),
      label("4) Введите количество колонок с данными которые нужно собрать.\n"
            "Например если таблица занимает 15 колонок, значит нужно ввести 15"),
      entry("column_count", "column-count"),
      folder_button("5) Выберите папку с данными", "data_folder", "data"),
      folder_button("6) Выберите конечную папку", "out_folder", "out"),
  })};
  f.run = {"7) Обработать данные", kStepFont, false};
  f.handler = processing_structure_data;
  f.failures = &kStructureDataFailures;
  return f;
}

TabForm diff_tables() {
  TabForm f;
  f.key = "diff_tables";
  f.caption = "Разница\n2 таблиц";
  f.banner =
      "Поиск отличий в двух таблицах\n"
      "ВАЖНО Количество строк и колонок в таблицах должно совпадать\n"
      "ВАЖНО Названия колонок в таблицах должны совпадать\n"
      "ПРИМЕЧАНИЯ\n"
      "Заголовок таблицы должен занимать только первую строку!\n"
      "Для корректной работы программы уберите из таблицы\n"
      " объединенные ячейки";
  f.frames = {preparation({
      file_button("1) Выберите первый файл", "first_file", "first", FileFilter::XlsxXlsm),
      file_button("2) Выберите второй файл", "second_file", "second", FileFilter::XlsxXlsm),
      folder_button("3) Выберите конечную папку", "out_folder", "out"),
  })};
  f.run = {"4) Обработать таблицы", kLargeRunFont, false};
  f.handler = processing_diff_tables;
  f.failures = &kDiffTablesFailures;
  return f;
}

TabForm make_documents() {
  TabForm f;
  f.key = "make_documents";
  f.caption = "Создание\nдокументов";
  f.organization_line = true;
  f.banner =
      "Генерация документов по шаблону\n"
      "ПРИМЕЧАНИЯ\n"
      "Данные обрабатываются С ПЕРВОГО ЛИСТА В ФАЙЛЕ !!!\n"
      "Заголовок таблицы должен занимать только первую строку!\n"
      "Для корректной работы программы уберите из таблицы\n"
      "объединенные ячейки";
  // The second frame is spelled out as title and widgets because preparation has a fixed title.
  // Its last label refers back to step 3 of the first frame by number, so renumbering the steps
  // has to reach that label too.
  f.frames = {
      preparation({
          file_button("1) Выберите шаблон документа", "name_file_template_doc", "template", FileFilter::Docx),
          file_button("2) Выберите файл с данными", "name_file_data_doc", "data", FileFilter::XlsxXlsm),
          label("3) Введите название колонки в таблице\n по которой будут создаваться имена файлов"),
          entry("name_column", "name-column"),
          label("4) Введите название создаваемых документов"),
          entry("name_type_file", "name-type-file"),
          folder_button("5) Выберите конечную папку", "path_to_end_folder_doc", "out"),
      }),
      {"Дополнительные опции",
       {
           check_box("Поставьте галочку, если вам нужно чтобы файлы были сохранены по дополнительным папкам",
                     "mode_structure_folder", "mode-structure-folder"),
           label("Введите через запятую не более 3 порядковых номеров колонок по которым будет создаваться "
                 "структура папок.\nНапример: 4,15,8"),
           entry("number_structure_folder", "number-structure-folder"),
           check_box("Поставьте галочку, если вам нужно чтобы создавались ТОЛЬКО pdf файлы.\n"
                     "Нужна установленная программа LibreOffice.",
                     "mode_full", "mode-full"),
           check_box("Поставьте галочку, если вам нужно чтобы все файлы были объединены в один", "mode_combine",
                     "mode-combine"),
           check_box("Поставьте галочку, если вам нужно чтобы \nдополнительно создавались pdf версии документов",
                     "mode_pdf", "mode-pdf"),
           check_box("Поставьте галочку, если вам нужно создать один документ\n"
                     "для конкретного значения (например для определенного ФИО)",
                     "mode_group", "mode-group"),
           label("Введите значение из колонки\nуказанной на шаге 3 для которого нужно создать один документ,\n"
                 "например конкретное ФИО"),
           entry("name_value_column", "name-value-column"),
       }},
  };
  f.run = {"6) Создать документ(ы)", kLargeRunFont, false};
  f.handler = processing_make_documents;
  f.failures = &kMakeDocumentsFailures;
  return f;
}

TabForm prepare_list() {
  TabForm f;
  f.key = "prepare_list";
  f.caption = "Обработка\nсписка";
  f.banner =
      "Очистка от лишних пробелов и символов; поиск пропущенных значений\n"
      " в колонках с персональными данными,(ФИО,паспортные данные,\n"
      "телефон,e-mail,дата рождения,ИНН)\n"
      " преобразование СНИЛС в формат ХХХ-ХХХ-ХХХ ХХ.\n"
      "Создание списка дубликатов по каждой колонке.\n"
      "Создание списка дубликатов по нескольким колонкам.\n"
      "Поиск со смешанным написанием русских и английских букв.\n"
      "ПРИМЕЧАНИЯ\n"
      "Данные обрабатываются С ПЕРВОГО ЛИСТА В ФАЙЛЕ !!!\n"
      "Заголовок таблицы должен занимать только первую строку!\n"
      "Для корректной работы программы уберите из таблицы\n"
      "объединенные ячейки";
  // Just the two selections and the run button carry step numbers; the check boxes and the column
  // list have none, which is why the button is 3.
  f.frames = {preparation({
      file_button("1) Выберите файл", "data_file", "data", FileFilter::XlsxXlsm),
      folder_button("2) Выберите конечную папку", "out_folder", "out"),
      check_box("Проверить каждую колонку таблицы на дубликаты", "duplicates_per_column", "duplicates"),
      check_box("Проверить каждую ячейку таблицы на смешение русских и английских букв", "mixing", "mixing"),
      check_box("Поставьте галочку, если вам нужно искать дубликаты по нескольким колонкам", "duplicates_by_columns",
                "duplicates-by-columns"),
      label("Введите через запятую порядковые номера колонок по которым нужно искать дубликаты.\n"
            "Например: 4,15,8. Порядковые номера начинаются с 1. Введенные числа не должны превышать количество "
            "колонок в таблице.\n"
            "Сортировка дубликатов производится по колонке чей порядковый номер указан первым."),
      entry("columns", "columns"),
  })};
  f.run = {"3) Выполнить обработку", kLargeRunFont, false};
  f.handler = processing_prepare_list;
  f.failures = &kPrepareListFailures;
  return f;
}

TabForm split_table() {
  TabForm f;
  f.key = "split_table";
  f.caption = "Разделение\n таблицы";
  f.organization_line = true;
  f.banner =
      "Разделение таблицы Excel по листам и файлам\n"
      "Для корректной работы программы уберите из таблицы\n"
      "объединенные ячейки\n"
      "Данные обрабатываются С ПЕРВОГО ЛИСТА В ФАЙЛЕ !!!\n"
      "Заголовок таблицы должен занимать ОДНУ СТРОКУ\n"
      " и в нем не должно быть объединенных ячеек!";
  // The column entry starts with "0", the one entry in these forms that is prefilled. The prompt
  // counts columns from 1, so 0 names no column until the user types one. The key column means a
  // position here, while on the birth-date tab it is a heading.
  f.frames = {preparation({
      radio_group("1) Выберите вариант разделения", "variant", "variant",
                  {"А) По листам в одном файле", "Б) По отдельным файлам"}),
      file_button("2) Выберите файл с таблицей", "data_file", "data", FileFilter::XlsxXlsm),
      label("3) Введите порядковый номер колонки начиная с 1\nпо значениям которой нужно разделить таблицу"),
      entry("column", "column", "0"),
      folder_button("4) Выберите конечную папку", "out_folder", "out"),
  })};
  f.run = {"5) Разделить таблицу", kLargeRunFont, false};
  f.handler = processing_split_table;
  f.failures = &kSplitTableFailures;
  return f;
}

std::string trimmed_setting(std::string_view name) {
  // A text file usually ends in a line break, and trimming keeps it out of the banner. No
  // exception is caught here, so one thrown while reading goes to whoever calls
  // load_installation_settings.
  return text::trim(read_text_file(resource_path(name)));
}

}  // namespace

// The last entry, *.*, is there for every filter, so a user can still pick another kind of file:
// the filter helps in the dialog and proves nothing about the file chosen.
std::vector<FilterEntry> filter_entries(FileFilter filter) {
  switch (filter) {
    case FileFilter::Xlsx: return {{"Excel files", "*.xlsx"}, {"all files", "*.*"}};
    case FileFilter::XlsxXlsm: return {{"Excel files", "*.xlsx"}, {"Excel files", "*.xlsm"}, {"all files", "*.*"}};
    case FileFilter::Docx: return {{"Word files", "*.docx"}, {"all files", "*.*"}};
  }
  return {};
}

const std::vector<TabForm>& tab_forms() {
  // A function-local static is built by the first caller while others wait, and is constant
  // afterwards. The builders read the string constants above, which are set up at program start,
  // so tab_forms must not be called from the initialiser of a global in another source file: the
  // order between files is not fixed.
  static const std::vector<TabForm> forms = [] {
    // The order here is the order of the tabs, and the handlers' headers count by it: birth_dates
    // stands ninth and is Tab 9 there. tab_captions follows it as well, so a form inserted in the
    // middle shifts every later tab.
    std::vector<TabForm> all = {
        standard_report(), custom_report(), merge_groups(), expiring_documents(), egisso_prepare(),
        egisso_reconcile(), girvu_prepare(), join_tables(), birth_dates(), structure_data(),
        diff_tables(), make_documents(), prepare_list(), split_table(),
    };
    // The command is the tab's key with hyphens, so that a tab has one name everywhere.
    for (TabForm& form : all) form.command = text::replace_all(form.key, "_", "-");
    return all;
  }();
  return forms;
}

// Compares whole keys in their underscore form, so the command spelling make-documents finds
// nothing and gives null. The pointer aims into the static list, which is not changed after it is
// built, so it can be kept for the whole run.
const TabForm* find_form(std::string_view tab_key) {
  for (const auto& form : tab_forms()) {
    if (form.key == tab_key) return &form;
  }
  return nullptr;
}

TabHandler find_handler(std::string_view tab_key) {
  const TabForm* form = find_form(tab_key);
  // Null stands for an unknown tab. run_handler calls what it is given without a test, so the
  // caller has to check first.
  return form != nullptr ? form->handler : nullptr;
}

std::vector<std::string> tab_captions() {
  std::vector<std::string> captions;
  for (const auto& form : tab_forms()) captions.push_back(form.caption);
  // This last caption has no form behind it, so the result is one longer than tab_forms: 15
  // captions for 14 forms, and the last index must not be used on the forms.
  captions.emplace_back(kAboutCaption);
  return captions;
}

// Goes through the frames in order and keeps what has a key, so labels drop out: birth_dates has
// six widgets and gives four, date, data_file, out_folder and column. The pointers aim into form,
// so they last no longer than it does; passing a temporary would leave them dangling.
std::vector<const FormWidget*> keyed_widgets(const TabForm& form) {
  std::vector<const FormWidget*> widgets;
  for (const auto& frame : form.frames) {
    for (const auto& widget : frame.widgets) {
      if (!widget.key.empty()) widgets.push_back(&widget);
    }
  }
  return widgets;
}

InstallationSettings load_installation_settings() {
  // The values are matched by position, and as all three are strings a swapped pair would still
  // compile and put the region where the acknowledgements belong. The files are read anew on each
  // call.
  return {trimmed_setting("organization.txt"), trimmed_setting("region.txt"),
          trimmed_setting("acknowledgements.txt")};
}

// Fills both placeholders, then puts the organization on top if the form asks for it. Coming last,
// the organization's own text is not searched for placeholders; the region's is, by the second
// replacement.
std::string banner_text(const TabForm& form, const InstallationSettings& settings) {
  std::string text = text::replace_all(form.banner, kRegionPlaceholder, settings.region);
  // The local text does not get in the way of the namespace text: before :: the language looks up
  // just namespaces, types and templates.
  text = text::replace_all(text, kAcknowledgementsPlaceholder, settings.acknowledgements);
  if (form.organization_line) text = settings.organization + "\n" + text;
  return text;
}

}  // namespace tarvena::run
