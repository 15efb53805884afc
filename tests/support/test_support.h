// Helpers shared by the test programs.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "table/table.h"

namespace tarvena::testing {

// A fresh temporary folder, removed with its content at the end of the test.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// The project's source folder and its test fixtures folder (tests/fixtures).
std::filesystem::path source_dir();
std::filesystem::path fixture(const std::string& relative);

// Reads a whole file as bytes.
std::string read_file(const std::filesystem::path& path);

// A whole raw deflate stream inflated, `chunk` bytes at a time (xlsx::DeflateError when
// damaged or cut short).
std::string inflate_all(const std::string& compressed, std::size_t chunk = 4096);

// Every file below a folder, as paths relative to it, sorted.
std::set<std::string> files_below(const std::filesystem::path& folder);

// The text forms of cells, for comparing a column with a list of expected texts.
std::vector<std::string> cell_texts(const std::vector<Cell>& cells);
std::vector<std::string> column_texts(const Table& table, std::size_t column);

// Reads one sheet as text with the missing markers switched off, so cells read as written.
Table read_sheet_as_written(const std::filesystem::path& file, const std::string& sheet);

// Sets PATH for the life of the object (tests of "no office program installed").
class PathScope {
 public:
  explicit PathScope(const std::string& value);
  ~PathScope();
  PathScope(const PathScope&) = delete;
  PathScope& operator=(const PathScope&) = delete;

 private:
  std::string old_;
};

// tarvena-cli of the build folder run as the user runs it: its exit status (-1 when it did
// not exit normally) and its standard output. `arguments` are quoted already; `prefix` goes
// before the program in the shell line ("ulimit -v 100000; ", "timeout 20 ").
struct CliRun {
  int status = -1;
  std::string out;
};
std::filesystem::path cli_program();

// A named pipe (FIFO) at `path`, for the tests of paths that are no regular files; false
// where the system's file system has none (Windows), and such a test skips there.
bool make_named_pipe(const std::filesystem::path& path);
CliRun run_cli(const std::string& arguments, const std::string& prefix = "");
// The same, with what the program writes to its error stream in `out` too.
CliRun run_cli_with_errors(const std::string& arguments);
// A path as one word of a shell line.
std::string shell_quoted(const std::filesystem::path& path);

// Debian's python3 (not whichever interpreter comes first on PATH), or empty when missing.
std::string system_python();

// Rewrites a package in place with every `from` in the text of entry `entry` replaced by
// `to`: how a test makes a file no writer of ours would (two sheets named alike, …). With
// `from` empty, a missing entry is added holding `to`. Throws std::runtime_error when it fails.
void replace_in_entry(const std::filesystem::path& package, const std::string& entry, const std::string& from,
                      const std::string& to);

}  // namespace tarvena::testing
