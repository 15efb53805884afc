/*
 * Turns a template and a folder of workbooks into the result files of the student report. The
 * template's first sheet gives the expected columns; each data sheet is checked against them, and
 * the good ones are trimmed and stacked into one table while faults go into an error table.
 * run_student_report then leads that one table through a chain of steps that change it or write
 * workbooks from it. Several steps depend on whether missing values read "Нет статуса" or "" at
 * that point, so their order matters. Faults of the whole input travel as exceptions to
 * create_social_report, which has them worded as messages.
 */
#include "reports/standard_report.h"

#include <algorithm>
#include <new>
#include <set>

#include <fmt/format.h>

#include "base/clock.h"
#include "base/errors.h"
#include "base/log.h"
#include "base/paths.h"
#include "base/utf8.h"
#include "reports/egisso_files.h"
#include "reports/personal_data.h"
#include "reports/report_messages.h"
#include "reports/report_zolk.h"
#include "reports/slices.h"
#include "reports/summaries.h"
#include "rules/names/fio.h"
#include "steps/age_step.h"
#include "table/folder_scan.h"
#include "table/operations.h"
#include "table/sheet_reading.h"
#include "table/writers.h"

namespace tarvena {
namespace {

constexpr std::string_view kDropDownSheet = "Данные для выпадающих списков";
constexpr std::string_view kNotProcessed = "Не удалось обработать файл.";

std::string join(const std::vector<std::string>& parts) { return fmt::format("{}", fmt::join(parts, ";")); }

bool contains_name(const std::vector<std::string>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Keeps the order of `wanted`. Names are compared exactly, so a heading with an extra blank counts
// as missing.
std::vector<std::string> missing_from(const std::vector<std::string>& wanted, const std::vector<std::string>& have) {
  std::vector<std::string> out;
  for (const auto& name : wanted) {
    if (!contains_name(have, name)) out.push_back(name);
  }
  return out;
}

// The "Статус_Учёба" texts whose rows are dropped. The return after the switch serves numbers
// outside the enum, which can occur because run_student_report casts a plain int; they drop
// nobody, like Everyone.
std::vector<std::string> expelled_statuses(CountingOption option) {
  switch (option) {
    case CountingOption::WithoutExpelled: return {"Отчислен"};
    case CountingOption::WithoutAcademicLeaveAndExpelled:
      return {"Отчислен", "Академический отпуск(декрет)", "Академический отпуск(служба в РА)",
              "Академический отпуск(по болезни)", "Академический отпуск(ученич. договор)"};
    case CountingOption::Everyone: return {};
  }
  return {};
}

bool is_blank_only(const Cell& cell) {
  // Empty cells and zero-length texts are not "blank only": the name filter has to see real
  // emptiness, while a text of three blanks gives true.
  if (!cell.is_text() || cell.as_text().empty()) return false;
  return text::trim_view(cell.as_text()).empty();
}

// The sheet-level checks; a non-empty result is the ErrorTable row's value and description.
struct SheetFault {
  std::string value;
  std::string description;
};

// The checks run in turn and the first failure is returned, so a sheet gets at most one row in the
// error table.
std::optional<SheetFault> check_sheet_columns(const std::vector<std::string>& template_columns,
                                              const std::vector<std::string>& required,
                                              const std::vector<std::string>& sheet_columns,
                                              const CollectionSteps& steps) {
  // With the check switched off an empty list takes its place, and control goes on to the order
  // check.
  if (auto missing = steps.check_required_columns ? missing_from(required, sheet_columns) : std::vector<std::string>{};
      !missing.empty()) {
    return SheetFault{join(missing),
                      "В файле на указанном листе не найдены указанные обязательные колонки. ДАННЫЕ ФАЙЛА НЕ "
                      "ОБРАБОТАНЫ !!! "};
  }
  std::vector<std::string> misplaced;
  // Only the common length is compared; surplus columns at the end are left to the next check. For
  // a template A, B, C and a sheet A, C the message says that C stands in the place of B.
  for (std::size_t i = 0; i < std::min(template_columns.size(), sheet_columns.size()); ++i) {
    if (template_columns[i] != sheet_columns[i]) {
      misplaced.push_back("На месте колонки " + template_columns[i] + " находится колонка " + sheet_columns[i]);
    }
  }
  if (!misplaced.empty()) {
    return SheetFault{join(misplaced),
                      "Неправильный порядок колонок по сравнению с эталоном. Приведите порядок колонок в "
                      "соответствии с порядком в эталоне. ДАННЫЕ ФАЙЛА НЕ ОБРАБОТАНЫ !!! "};
  }
  // Reached only when all common positions agree. Differences are gathered in both directions: a
  // template A, B and a sheet A, B, C give "C", and so does the reverse.
  std::vector<std::string> odd = missing_from(sheet_columns, template_columns);
  for (auto& name : missing_from(template_columns, sheet_columns)) odd.push_back(std::move(name));
  if (!odd.empty()) {
    return SheetFault{join(odd),
                      "В файле на указанном листе найдены лишние или отличающиеся колонки по сравнению с эталоном. "
                      "ДАННЫЕ ФАЙЛА НЕ ОБРАБОТАНЫ !!! "};
  }
  std::vector<std::string> nameless;
  for (std::size_t i = 0; steps.check_nameless_columns && i < sheet_columns.size(); ++i) {
    if (text::contains(sheet_columns[i], "Unnamed")) {
      // Positions are counted from 1 for the reader, so index 4 is reported as column 5.
      nameless.push_back(std::to_string(i + 1) + " колонка не имеет названия");
    }
  }
  if (!nameless.empty()) {
    return SheetFault{join(nameless),
                      "В файле на указанном листе найдена(ы) колонка(и) у которых нет названия. ДАННЫЕ ФАЙЛА НЕ "
                      "ОБРАБОТАНЫ !!! "};
  }
  return std::nullopt;
}

// Steps applied to a sheet that passed the column checks; returns the rows to keep.
Table prepare_sheet_rows(Table sheet, std::string_view file_name, std::string_view sheet_name,
                         CountingOption option) {
  auto& names = sheet.cells("ФИО");
  for (std::size_t r = 0; r < names.size(); ++r) {
    if (is_blank_only(names[r])) {
      // A visible text replaces the blanks, so the row passes the filter on empty names below and
      // can be found by the user. Index 0 becomes "Строка 2", allowing for the header row and for
      // counting from 1.
      names[r] = Cell("Строка " + std::to_string(r + 2) + " состоит из только из пробельных символов");
    }
  }
  sheet = filter_rows(sheet, [&](std::size_t r) {
    for (const auto& column : sheet.columns()) {
      if (!column.cells[r].is_empty()) return true;
    }
    return false;
  });
  // Fetched anew because the assignment above has replaced the table that `names` referred to.
  const auto& kept_names = sheet.cells("ФИО");
  // A row without a name is dropped even if its other cells are filled.
  sheet = filter_rows(sheet, [&](std::size_t r) { return !kept_names[r].is_empty(); });
  // A sheet with its own "Файл" or "Группа" column keeps the values it has. Otherwise "Группа"
  // ends up before "Файл" here, and run_student_report later puts both in their final places.
  if (!sheet.has_column("Файл")) sheet.insert_column(0, "Файл", std::vector<Cell>(sheet.row_count(), Cell(file_name)));
  if (!sheet.has_column("Группа")) {
    sheet.insert_column(0, "Группа", std::vector<Cell>(sheet.row_count(), Cell(sheet_name)));
  }
  std::vector<Cell> dropped;
  for (auto& status : expelled_statuses(option)) dropped.emplace_back(status);
  // The column is looked up only if there is something to drop, so Everyone leaves the rows
  // untouched.
  if (!dropped.empty()) sheet = filter_not_in(sheet, "Статус_Учёба", dropped);
  sheet.reset_labels();
  return sheet;
}

// Adds the usable sheets of one workbook to `pieces` and an error row for what it cannot use. A
// faulty sheet does not stop the ones after it.
void collect_workbook(const std::filesystem::path& path, const std::string& file,
                      const std::vector<std::string>& template_columns, const std::vector<std::string>& required,
                      CountingOption option, const CollectionSteps& steps, CollectedStudents& out,
                      std::vector<Table>& pieces) {
  std::optional<WorkbookFile> workbook;
  try {
    workbook.emplace(path);
  } catch (const FileNotFound&) {
    // A file that cannot be found ends the run instead of giving an error row. This catch has to
    // stand before the general one, since the first matching handler wins.
    throw;
  } catch (const std::bad_alloc&) {
    throw;  // no fault of the file: the run ends with its failure message and record
  } catch (const std::exception&) {
    out.errors.add(file, "", "", kNotProcessed);
    return;
  }
  for (const auto& sheet_name : workbook->sheet_names()) {
    // Skipped without an error row, as this sheet is not expected to have the template's columns.
    if (sheet_name == kDropDownSheet) continue;
    Table sheet;
    try {
      ReadOptions options;
      options.sheet = sheet_name;
      sheet = workbook->read(options);
    } catch (const std::bad_alloc&) {
      throw;
    } catch (const std::exception&) {
      out.errors.add(file, "", "", kNotProcessed);
      continue;
    }
    if (auto fault = check_sheet_columns(template_columns, required, sheet.column_names(), steps)) {
      out.errors.add(file, sheet_name, fault->value, fault->description);
      continue;
    }
    Table rows = prepare_sheet_rows(std::move(sheet), file, sheet_name, option);
    // Called before the test for emptiness, so the hook also sees sheets that have lost all their
    // rows.
    if (steps.on_sheet) steps.on_sheet(file, sheet_name, rows);
    if (rows.empty()) {
      // Also reached when the counting option has dropped every student of the sheet.
      out.errors.add(file, sheet_name, "", "Пустой файл");
      continue;
    }
    // Raised only together with the push below, so it equals the number of sheets that went into
    // the table.
    ++out.study_groups;
    pieces.push_back(std::move(rows));
  }
}

void move_column_to(Table& table, std::string_view name, std::size_t position) {
  // `auto` makes a copy, which is needed because the column is dropped before the cells are put
  // back. `position` counts the columns that remain after the drop.
  auto cells = table.cells(name);
  table.drop_column(name);
  table.insert_column(position, std::string(name), std::move(cells));
}

// In the pattern 'd' stands for a digit and any other character for itself. Only the shape is
// tested: month 13 passes here and is refused later.
bool is_iso_datetime_shape(std::string_view s) {
  static constexpr std::string_view kShape = "dddd-dd-dd dd:dd:dd";
  if (s.size() != kShape.size()) return false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const bool digit = s[i] >= '0' && s[i] <= '9';
    if (kShape[i] == 'd' ? !digit : s[i] != kShape[i]) return false;
  }
  return true;
}

// Expects digits in the whole range, which the callers' shape checks guarantee. With at most four
// digits the value cannot overflow. In "2007-03-15 00:00:00" position 5 and length 2 give 3.
int number_at(std::string_view s, std::size_t pos, std::size_t len) {
  int value = 0;
  for (std::size_t i = pos; i < pos + len; ++i) value = value * 10 + (s[i] - '0');
  return value;
}

std::optional<std::string> dotted_if_valid(int year, int month, int day) {
  // A day that does not exist, such as 30.02.2007, gives no value, and normalize_report_date then
  // writes its error text.
  if (!is_valid_date(year, month, day)) return std::nullopt;
  return DateTime::from_date(year, month, day).dotted_date_text();
}

// Accepts a date with time in ISO order or a dotted date. The time must be possible but is then
// discarded, so "2007-03-15 00:00:00" and "15.03.2007" both give "15.03.2007".
std::optional<std::string> read_report_date(std::string_view s) {
  if (is_iso_datetime_shape(s)) {
    const int hour = number_at(s, 11, 2), minute = number_at(s, 14, 2), second = number_at(s, 17, 2);
    if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
    return dotted_if_valid(number_at(s, 0, 4), number_at(s, 5, 2), number_at(s, 8, 2));
  }
  std::string_view d = s;
  // One line break at the end is tolerated; any other extra character changes the length and makes
  // the date unreadable.
  if (d.ends_with('\n')) d.remove_suffix(1);
  static constexpr std::string_view kShape = "dd.dd.dddd";
  if (d.size() != kShape.size()) return std::nullopt;
  for (std::size_t i = 0; i < d.size(); ++i) {
    const bool digit = d[i] >= '0' && d[i] <= '9';
    if (kShape[i] == 'd' ? !digit : d[i] != '.') return std::nullopt;
  }
  return dotted_if_valid(number_at(d, 6, 4), number_at(d, 3, 2), number_at(d, 0, 2));
}

std::string run_stamped(std::string_view prefix, std::string_view stamp) {
  return std::string(prefix) + std::string(stamp) + ".xlsx";
}

}  // namespace

const std::vector<std::string>& required_report_columns() {
  static const std::vector<std::string> kColumns = {
      "ФИО", "Дата_рождения", "Статус_ОП", "Статус_Бюджет", "Статус_Общежитие", "Статус_Учёба", "Статус_Всеобуч",
      "Статус_Соц_стипендия", "Статус_Соц_положение_семьи", "СНИЛС", "ИНН", "Пол", "Серия_паспорта",
      "Номер_паспорта", "Дата_выдачи_паспорта", "Кем_выдан", "Адрес_регистрации", "Фактический_адрес",
      "Статус_Питание", "Статус_Состав_семьи", "Статус_Уровень_здоровья", "Статус_Сиротство",
      "Статус_Место_регистрации", "Статус_Студенческая_семья", "Статус_Многодетная_семья", "Статус_Родитель_СВО",
      "Статус_ПДН", "Статус_КДН", "Статус_Внутр_учет", "Статус_Самовольный_уход", "Статус_Выпуск",
      "Код_подразделения"};
  return kColumns;
}

std::vector<std::string> read_template_columns(const std::filesystem::path& template_path,
                                               const std::vector<std::string>& required) {
  std::vector<std::string> columns;
  try {
    WorkbookFile workbook(template_path);
    if (workbook.sheet_names().empty()) throw BadEtalonFile("the template has no sheet");
    ReadOptions options;
    options.sheet = workbook.sheet_names().front();
    // Only the headings of the template are used, so its rows need not be read.
    options.header_only = true;
    columns = workbook.read(options).column_names();
  } catch (const BadEtalonFile&) {
    // Passed on unchanged, so that the general handler below does not wrap it a second time.
    throw;
  } catch (const std::exception& e) {
    throw BadEtalonFile(e.what());
  }
  // Placed outside the try block; inside it NotColumn could be caught and turned into
  // BadEtalonFile, and the user would not see the missing names.
  if (auto missing = missing_from(required, columns); !missing.empty()) throw NotColumn(join(missing));
  return columns;
}

CollectedStudents collect_students(const std::vector<std::string>& template_columns,
                                   const std::vector<std::string>& required, const std::filesystem::path& data_folder,
                                   CountingOption option, Reporter& reporter, const CollectionSteps& steps) {
  CollectedStudents out;
  // The first piece has the template's columns and no rows, so there is something to stack even if
  // no sheet is accepted.
  std::vector<Table> pieces{Table(template_columns)};
  for (const auto& path : list_folder(data_folder)) {
    const std::string name = to_utf8(path.filename());
    if (name.ends_with(".xls") || name.ends_with(".ods")) {
      // The name is cut at ".xls": "a.xls" is listed as "a", while in "b.ods" nothing is found and
      // the whole name is kept.
      out.errors.add(name.substr(0, name.find(".xls")), "", "",
                     "Программа обрабатывает только XLSX и XLSM файлы ДАННЫЕ ФАЙЛА НЕ ОБРАБОТАНЫ !!!");
      continue;
    }
    // Files of other kinds are passed over without an error row.
    if (!is_workbook_file_name(name)) continue;
    const std::string file = workbook_display_name(name);
    reporter.progress("Файл: " + file);
    collect_workbook(path, file, template_columns, required, option, steps, out, pieces);
  }
  out.table = stack(std::move(pieces));
  return out;
}

std::string normalize_report_date(std::string_view cell) {
  // A missing date becomes an empty text and is not reported as a wrong one.
  if (cell == kNoStatus) return "";
  if (auto date = read_report_date(cell)) return *date;
  return "Некорректный формат даты - " + std::string(cell) + ", проверьте лишние пробелы,наличие точек";
}

void normalize_report_dates(Table& table) {
  for (std::size_t c = 0; c < table.column_count(); ++c) {
    if (!text::contains(text::to_lower(table.column_name(c)), "дата")) continue;
    // A cell that is not text is read through its text form, which has to fit one of the accepted
    // layouts as well.
    for (auto& cell : table.column(c).cells) cell = Cell(normalize_report_date(cell.is_text() ? cell.as_text() : cell.to_text()));
  }
  // Covers the whole table and not just the date columns: after this step missing values read ""
  // everywhere.
  replace_value(table, Cell(kNoStatus), Cell(""));
}

void add_snils_layouts(Table& table) {
  const auto& snils = table.cells("СНИЛС");
  const auto& names = table.cells("ФИО");
  std::vector<Cell> dash, plain;
  for (std::size_t r = 0; r < table.row_count(); ++r) {
    // A row whose name cell reads "Группа" gets empty texts in place of the converters' error
    // text.
    const bool group_row = names[r].is_text() && names[r].as_text() == "Группа";
    const std::string value = snils[r].is_text() ? snils[r].as_text() : "";
    dash.emplace_back(group_row ? "" : convert_snils_dash(value));
    plain.emplace_back(group_row ? "" : convert_snils_not_dash(value));
  }
  // Both columns are finished before the first is appended, because `snils` and `names` refer into
  // the table and adding a column may move its storage.
  table.append_column("СНИЛС_дефис", std::move(dash));
  table.append_column("СНИЛС_без_дефиса", std::move(plain));
}

// Splits at the first blank: "09.02.07 Информационные системы" gives the code "09.02.07" and the
// title "Информационные системы". Without a blank both new cells stay empty, so the two columns
// are filled or empty together.
void add_programme_columns(Table& table) {
  std::vector<Cell> codes, titles;
  for (const auto& cell : table.cells("Статус_ОП")) {
    const std::string value = cell.is_text() ? cell.as_text() : "";
    const auto blank = value.find(' ');
    codes.emplace_back(blank == std::string::npos ? "" : value.substr(0, blank));
    titles.emplace_back(blank == std::string::npos ? "" : value.substr(blank + 1));
  }
  table.append_column("Код_ОП", std::move(codes));
  table.append_column("Наименование_ОП", std::move(titles));
}

// Has the parameters that run_student_report passes to a report step. The stamp is ignored because
// create_report_zolk takes its own.
void write_indicator_report(const Table& table, const std::filesystem::path& output_folder, std::string_view) {
  create_report_zolk(table, report_zolk_slices(), output_folder);
}

void run_student_report(const ReportRunOptions& run, const std::filesystem::path& template_path,
                        const std::filesystem::path& data_folder,
                        const std::optional<std::filesystem::path>& egisso_params,
                        const std::filesystem::path& output_folder, int counting_option, DateTime reference_date,
                        Reporter& reporter) {
  const auto& required = run.required_columns;
  const auto template_columns = read_template_columns(template_path, required);
  // The hook runs once the template is accepted and before any data file is opened.
  if (run.on_template) run.on_template(template_columns);
  CollectedStudents collected = collect_students(template_columns, required, data_folder,
                                                 static_cast<CountingOption>(counting_option), reporter,
                                                 run.collection);
  Table& table = collected.table;

  // Taken once after the collection and used for the file names built below, so that the files of
  // one run can be matched.
  const std::string stamp = current_time();
  if (table.empty()) {
    // Written before the throw, which ends the run, so that the user still gets the reasons why no
    // sheet was accepted.
    export_plain(collected.errors.table(), output_folder / to_path(run_stamped("Ошибки от ", stamp)));
    throw NotGoodSheet();
  }
  // "Файл" goes to place 0 first, so "Группа" then lands directly behind it, wherever the two
  // stood after stacking.
  move_column_to(table, "Файл", 0);
  move_column_to(table, "Группа", 1);
  // Must precede normalize_report_dates, which recognises a missing date by this placeholder.
  fill_empty(table, Cell(kNoStatus));
  normalize_report_dates(table);
  add_snils_layouts(table);
  add_programme_columns(table);

  // The table is moved into the step and comes back as its result; until it is assigned again
  // below, `table` must not be read. Without a result the run ends here.
  auto aged = ages::run_age_step(reference_date, "Дата_рождения", std::move(table), output_folder, reporter);
  if (!aged) return;
  table = std::move(*aged);
  // Has to come before check_error_in_pers_data, which needs the name parts made here.
  names::declension_fio_by_case(table);
  write_counting_summaries(table, output_folder, stamp);
  if (run.report_step) run.report_step(table, output_folder, stamp);
  const ErrorTable egisso_problems =
      egisso::create_egisso_files(table, egisso_params, output_folder, stamp, reporter);

  {
    // The error file waits for the EGISSO step so that it holds both kinds of problems, and the
    // warning at the end of the run covers both too.
    collected.errors.table() = stack({collected.errors.table(), egisso_problems.table()});
    SheetMap errors;
    errors.set("Ошибки", collected.errors.table());
    write_df_to_excel(errors, false).save(output_folder / to_path(run_stamped(run.error_file_prefix, stamp)));
  }
  if (run.after_error_file) run.after_error_file(table, output_folder, stamp);
  // Kept for write_status_overview, which gets a pointer to this local value further down.
  const ListValues list_values = write_list_summaries(table, output_folder, stamp);
  {
    SheetMap general;
    // The general file is written while missing values still read "", so they appear as blanks in
    // it.
    general.set("Общий список", table);
    auto workbook = write_df_to_excel(general, false);
    del_sheet(workbook, {"Sheet", "Sheet1", "Для подсчета"});
    workbook.save(output_folder / to_path(run_stamped("Общий файл от ", stamp)));
  }
  // Brings the placeholder back, since the personal-data check expects "Нет статуса" in empty
  // cells. The general file is already saved and is not affected.
  replace_value(table, Cell(""), Cell(kNoStatus));
  check_error_in_pers_data(table, output_folder, stamp);
  // Renamed only after the steps that use the old name, such as the "Пол" slice of the indicator
  // report.
  table.rename_column("Пол", "Статус_Пол");
  write_status_summaries(table, output_folder, stamp);
  OverviewInput overview;
  overview.study_groups = static_cast<std::size_t>(collected.study_groups);
  overview.counting_option = counting_option;
  overview.list_values = &list_values;
  overview.variant = run.overview;
  write_status_overview(table, overview, output_folder, stamp);
  write_column_summary(table, output_folder, stamp);

  if (!collected.errors.empty()) reporter.warning("Обнаружены ошибки в файлах с данными.\nПроверьте файл Ошибки в файле");
  reporter.info("Данные успешно обработаны");
}

void create_social_report(const std::filesystem::path& template_path, const std::filesystem::path& data_folder,
                          const std::optional<std::filesystem::path>& egisso_params,
                          const std::filesystem::path& output_folder, int counting_option, DateTime reference_date,
                          Reporter& reporter) {
  set_rus_locale();
  try {
    // The default options make the standard report; a different report goes through the same
    // function with other options and hooks.
    const ReportRunOptions standard;
    run_student_report(standard, template_path, data_folder, egisso_params, output_folder, counting_option,
                       reference_date, reporter);
  } catch (...) {
    // Called inside the handler because it rethrows the current exception. Failures it has no
    // message for leave this function, so the caller must be ready to catch them.
    report_messages::report_run_failure(reporter, report_messages::kStandardRun);
  }
}

}  // namespace tarvena
