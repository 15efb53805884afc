/*
 * Gives test programs temporary folders, runs of the command-line program, file and package
 * access, and a temporary change of PATH. A run goes from run_cli or run_cli_with_errors into the
 * run_cli_command of the platform, which builds one shell line, drains the pipe and then closes it
 * for the exit status. On Windows the line is first split by shell_words, since cmd.exe does not
 * read POSIX quoting. TempDir and PathScope undo their effect in their destructors, and PATH is
 * state of the whole process, so nested scopes have to end in reverse order.
 */
#include "support/test_support.h"

#ifdef _WIN32
#include <stdlib.h>

#include "base/windows_text.h"
#else
#include <sys/stat.h>
#include <sys/wait.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "base/paths.h"
#include "base/system.h"
#include "base/utf8.h"
#include "table/sheet_reading.h"
#include "xlsx/compression.h"
#include "xlsx/zip_reader.h"
#include "xlsx/zip_writer.h"

namespace tarvena::testing {

// create_directory returns false when the name is already there, so a folder left by another run
// is never adopted; the loop then draws a new number, up to 100 times. Other failures, such as a
// parent without write permission, throw at once.
TempDir::TempDir() {
  std::random_device rd;
  for (int attempt = 0; attempt < 100; ++attempt) {
    auto candidate = std::filesystem::temp_directory_path() / ("tarvena-test-" + std::to_string(rd()));
    if (std::filesystem::create_directory(candidate)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
  std::error_code ec;
  // The overload with an error code is used because an exception leaving a destructor would end
  // the test program; a folder that cannot be removed stays behind.
  std::filesystem::remove_all(path_, ec);
}

#ifdef _WIN32

std::filesystem::path cli_program() { return std::filesystem::path(TARVENA_BINARY_DIR) / "tarvena-cli.exe"; }

namespace {

// The words of a command written for a POSIX shell: blanks separate them, single quotes
// keep everything, double quotes and backslashes as the shell reads them.
std::vector<std::string> shell_words(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  // Kept apart from `word` being empty, so that a quoted empty argument '' still counts as a word.
  bool in_word = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\n') {
      if (in_word) words.push_back(std::exchange(word, {}));
      in_word = false;
      continue;
    }
    in_word = true;
    if (c == '\'') {
      const auto end = line.find('\'', i + 1);
      word += line.substr(i + 1, end - i - 1);
      // Leaves `i` on the closing quote, which the loop's own step then passes. The word goes on
      // after it, so 'b c'"d" gives the single word b cd.
      i = end == std::string::npos ? line.size() : end;
    } else if (c == '"') {
      for (++i; i < line.size() && line[i] != '"'; ++i) {
        // Between double quotes a backslash disappears only before $, `, " or another backslash;
        // in "a\b" it stays as an ordinary character.
        if (line[i] == '\\' && i + 1 < line.size() && std::string_view("$`\"\\").find(line[i + 1]) != std::string_view::npos) ++i;
        word += line[i];
      }
    } else if (c == '\\' && i + 1 < line.size()) {
      word += line[++i];
    } else {
      word += c;
    }
  }
  if (in_word) words.push_back(word);
  return words;
}

}  // namespace

// The tests write their command lines for a POSIX shell; here their words are handed to the
// program through cmd.exe, which the C runtime's pipe uses.
namespace {

CliRun run_cli_command(const std::string& arguments, const std::string& prefix, bool with_errors) {
  if (!prefix.empty()) throw std::invalid_argument("shell prefixes are POSIX only: " + prefix);
  std::wstring command = windows::command_line_argument(cli_program().wstring(), true);
  for (const auto& word : shell_words(arguments)) {
    command += L" " + windows::command_line_argument(to_path(word).wstring(), true);
  }
  // cmd.exe takes away the outermost quotes of a /c command line.
  command = L"\"" + command + (with_errors ? L" 2>&1\"" : L" 2>NUL\"");
  CliRun run;
  FILE* pipe = _wpopen(command.c_str(), L"rb");
  // Without a pipe the result keeps its defaults: status -1 and no output.
  if (!pipe) return run;
  char buffer[4096];
  while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) run.out.append(buffer, n);
  run.status = _pclose(pipe);
  // The console's line ends, as the program wrote them on Windows.
  for (std::size_t at; (at = run.out.find("\r\n")) != std::string::npos;) run.out.erase(at, 1);
  return run;
}

}  // namespace

#else

std::filesystem::path cli_program() { return std::filesystem::path(TARVENA_BINARY_DIR) / "tarvena-cli"; }

namespace {

CliRun run_cli_command(const std::string& arguments, const std::string& prefix, bool with_errors) {
  CliRun run;
  // The redirection stands at the end of the line, so it belongs to the last command there; with a
  // prefix such as "ulimit -v 100000; " it does not cover the ulimit.
  const std::string errors = with_errors ? " 2>&1" : " 2>/dev/null";
  FILE* pipe = popen((prefix + cli_program().string() + " " + arguments + errors).c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) run.out.append(buffer, n);
  // Closing comes after the read loop has met the end of the output; closing earlier could break
  // the pipe under a program that is still writing.
  const int status = pclose(pipe);
  // pclose returns a wait status, not an exit code: on Linux an exit with 3 arrives as 768, and
  // WEXITSTATUS makes it 3 again. An end by a signal carries no exit code and becomes -1.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace

#endif

CliRun run_cli(const std::string& arguments, const std::string& prefix) {
  return run_cli_command(arguments, prefix, false);
}

CliRun run_cli_with_errors(const std::string& arguments) { return run_cli_command(arguments, "", true); }

bool make_named_pipe(const std::filesystem::path& path) {
#ifdef _WIN32
  (void)path;
  return false;
#else
  // mkfifo does not replace anything, so a path that already exists gives false as well.
  return ::mkfifo(path.c_str(), 0600) == 0;
#endif
}

std::string shell_quoted(const std::filesystem::path& path) {
  std::string out = "'";
  for (const char c : to_utf8(path)) {
    if (c == '\'') {
      // A single quote cannot be escaped inside single quotes, so the quoting is closed, an
      // escaped quote added and the quoting opened again: it's becomes 'it'\''s', which both a
      // POSIX shell and shell_words read back as one word.
      out += "'\\''";
    } else {
      out += c;
    }
  }
  out += '\'';
  return out;
}

std::filesystem::path source_dir() { return TARVENA_SOURCE_DIR; }
std::filesystem::path fixture(const std::string& relative) { return source_dir() / "tests" / "fixtures" / relative; }

// Binary mode keeps line ends as they are on disk. A file that cannot be opened gives an empty
// string, not an exception.
std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string inflate_all(const std::string& compressed, std::size_t chunk) {
  xlsx::Inflater inflater;
  inflater.give(compressed.data(), compressed.size());
  std::string out;
  std::string buffer(chunk, '\0');
  while (!inflater.finished()) {
    const std::size_t n = inflater.inflate(buffer.data(), buffer.size());
    // The whole input was given before the loop, so a request for more with nothing produced means
    // the stream was cut short; without this check the loop would never end.
    if (n == 0 && inflater.wants_input()) throw xlsx::DeflateError("stream ends early");
    out.append(buffer.data(), n);
  }
  return out;
}

std::set<std::string> files_below(const std::filesystem::path& folder) {
  std::set<std::string> out;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    // Folders are passed over, so an empty one leaves no trace in the set.
    if (!entry.is_regular_file()) continue;
    // With "/" between folders on every system, as the tests spell them.
    const std::u8string relative = std::filesystem::relative(entry.path(), folder).generic_u8string();
    // In C++20 generic_u8string holds char8_t, which does not convert to std::string; the cast
    // takes over the same UTF-8 bytes.
    out.insert(std::string(reinterpret_cast<const char*>(relative.data()), relative.size()));
  }
  return out;
}

std::vector<std::string> cell_texts(const std::vector<Cell>& cells) {
  std::vector<std::string> out;
  out.reserve(cells.size());
  for (const auto& c : cells) out.push_back(c.to_text());
  return out;
}

std::vector<std::string> column_texts(const Table& table, std::size_t column) {
  return cell_texts(table.column(column).cells);
}

Table read_sheet_as_written(const std::filesystem::path& file, const std::string& sheet) {
  ReadOptions options;
  options.sheet = sheet;
  options.missing_markers = false;
  return read_sheet(file, options);
}

namespace {
void set_path_variable(const std::string& value) {
#ifdef _WIN32
  _putenv_s("PATH", value.c_str());
#else
  ::setenv("PATH", value.c_str(), 1);
#endif
}
}  // namespace

// A std::string cannot be built from a null pointer, so an unset PATH is remembered as empty text.
// The old value is stored in the initializer, before the body overwrites the variable.
PathScope::PathScope(const std::string& value) : old_(std::getenv("PATH") ? std::getenv("PATH") : "") {
  set_path_variable(value);
}

PathScope::~PathScope() { set_path_variable(old_); }

std::string system_python() {
  // Under wine "/usr/bin/python3" names the Linux file, which no Windows shell can start.
  if (kBuiltForWindows) return "";
  return std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "";
}

void replace_in_entry(const std::filesystem::path& package, const std::string& entry, const std::string& from,
                      const std::string& to) {
  std::vector<std::pair<std::string, std::string>> parts;
  try {
    // The reader lives only inside the try block, so it is gone before the writer opens the same
    // path, and the content is held in `parts` by then.
    xlsx::ZipReader reader(package);
    for (const std::string& name : reader.part_names()) parts.emplace_back(name, reader.read_all(name));
  } catch (const std::exception& failure) {
    throw std::runtime_error("could not read " + to_utf8(package) + ": " + failure.what());
  }
  bool found = false;
  for (auto& [name, data] : parts) {
    if (name != entry) continue;
    found = true;
    // Entries that share the name are all changed, as the loop does not stop at the first. With
    // `from` empty an entry that exists keeps its content.
    if (!from.empty()) data = text::replace_all(data, from, to);
  }
  if (!found && from.empty()) parts.emplace_back(entry, to);
  xlsx::ZipWriter writer(package);
  // Entries go back in the order they were read, with an added one last; their data is moved out,
  // so `parts` is spent afterwards.
  for (auto& [name, data] : parts) writer.add(name, std::move(data));
  writer.close();
}

}  // namespace tarvena::testing
