#include "support/test_support.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>

#include "base/paths.h"
#include "table/sheet_reading.h"
#include "xlsx/compression.h"

namespace tarvena::testing {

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
  std::filesystem::remove_all(path_, ec);
}

std::filesystem::path cli_program() { return std::filesystem::path(TARVENA_BINARY_DIR) / "tarvena-cli"; }

CliRun run_cli(const std::string& arguments, const std::string& prefix) {
  CliRun run;
  FILE* pipe = popen((prefix + cli_program().string() + " " + arguments + " 2>/dev/null").c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) run.out.append(buffer, n);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::string shell_quoted(const std::filesystem::path& path) {
  std::string out = "'";
  for (const char c : path.string()) {
    if (c == '\'') {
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
    if (n == 0 && inflater.wants_input()) throw xlsx::DeflateError("stream ends early");
    out.append(buffer.data(), n);
  }
  return out;
}

std::set<std::string> files_below(const std::filesystem::path& folder) {
  std::set<std::string> out;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) out.insert(to_utf8(std::filesystem::relative(entry.path(), folder)));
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

PathScope::PathScope(const std::string& value) : old_(std::getenv("PATH") ? std::getenv("PATH") : "") {
  ::setenv("PATH", value.c_str(), 1);
}

PathScope::~PathScope() { ::setenv("PATH", old_.c_str(), 1); }

std::string system_python() {
  return std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "";
}

}  // namespace tarvena::testing
