// tarvena-cli sheets FILE: the sheet names of a workbook, one a line.
// tarvena-cli read FILE [...]: one sheet read by the program's reading rules, printed as one
// JSON object {"columns":[…],"rows":[[…],…]}.
#include <cstdio>
#include <new>
#include <string>
#include <string_view>

#include "base/errors.h"
#include "base/paths.h"
#include "cli/cli.h"
#include "table/sheet_reading.h"
#include "table/table_json.h"
#include "xlsx/cell_ref.h"

namespace tarvena::cli {
namespace {

void print(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); }

// "A:C" or "B" as a zero-based inclusive range of columns.
std::pair<std::uint32_t, std::uint32_t> parse_column_range(const std::string& text) {
  // For "A:C" the colon is at 1, giving "A" and "C", hence {0, 2}. For "B" there is no colon:
  // substr takes the whole text and last repeats first, giving {1, 1}.
  const std::size_t colon = text.find(':');
  const auto first = xlsx::column_from_letters(text.substr(0, colon));
  const auto last = colon == std::string::npos ? first : xlsx::column_from_letters(text.substr(colon + 1));
  if (!first || !last) throw CLI::ValidationError("--columns", "диапазон столбцов вида A:C: " + text);
  return {*first, *last};
}

struct InspectOptions {
  std::string file;
  std::string sheet;
  std::string columns;
  std::size_t skip = 0;
  bool typed = false;
  bool no_markers = false;
  bool no_header = false;
  bool header_only = false;
};

// Filled by CLI11 before a callback runs. Both subcommands bind their file argument to the same
// field, and guarded reads it for its out-of-memory message.
InspectOptions options;

// Runs a reading command; a file that cannot be read becomes an error message.
template <typename Body>
void guarded(Context& context, Body body) {
  try {
    body();
  } catch (const FileError& e) {
    context.reporter.error(e.what());
  } catch (const SheetNotFound& e) {
    context.reporter.error(e.what());
  } catch (const std::bad_alloc&) {
    // The exception's own text would not tell which file was too large, so the message names it.
    context.reporter.error("Не хватило памяти для чтения файла «" + to_utf8(to_path(options.file).filename()) + "»");
  }
}

// The callbacks run during parsing, after this lambda has returned; they hold context by
// reference, so it must outlive the parse.
static const bool registered = add_command([](CLI::App& app, Context& context) {
  CLI::App* sheets = app.add_subcommand("sheets", "Названия листов книги Excel, по одному в строке");
  sheets->add_option("file", options.file, "Книга Excel (.xlsx, .xlsm)")->required();
  sheets->callback([&context] {
    guarded(context, [] {
      for (const auto& name : list_sheets(options.file)) print(name + "\n");
    });
  });

  CLI::App* read = app.add_subcommand("read", "Лист книги Excel, прочитанный по правилам программы, в виде JSON");
  read->add_option("file", options.file, "Книга Excel (.xlsx, .xlsm)")->required();
  read->add_option("--sheet", options.sheet, "Название листа (по умолчанию первый)");
  read->add_flag("--typed", options.typed, "Значения со своими типами вместо текста");
  read->add_flag("--no-markers", options.no_markers, "Не считать тексты вроде NA и NULL пустыми");
  read->add_flag("--no-header", options.no_header, "Без строки заголовка: столбцы 0, 1, 2, …");
  read->add_option("--skip", options.skip, "Сколько строк пропустить в начале");
  read->add_option("--columns", options.columns, "Диапазон столбцов, например A:C");
  read->add_flag("--header-only", options.header_only, "Только названия столбцов");
  read->callback([read, &context] {
    ReadOptions how;
    // Counting occurrences tells an absent option from an empty name; without the option,
    // how.sheet keeps its default.
    if (read->count("--sheet") > 0) how.sheet = options.sheet;
    how.mode = options.typed ? ReadMode::Typed : ReadMode::Text;
    // The two "no" flags are inverted here, because ReadOptions states them positively.
    how.missing_markers = !options.no_markers;
    how.header = !options.no_header;
    how.skip_rows = options.skip;
    // Parsed outside guarded, so a bad range leaves the callback as a CLI11 validation error
    // instead of a reporter message.
    if (!options.columns.empty()) how.columns = parse_column_range(options.columns);
    how.header_only = options.header_only;
    // read_sheet finishes before write_table_json starts, so a sheet that cannot be read yields an
    // error message with no partial table before it.
    guarded(context, [&how] { write_table_json(read_sheet(options.file, how), print); });
  });
});

}  // namespace
}  // namespace tarvena::cli
