/*
 * Opens a written package read-only with libzip and runs outside programs through the shell. Each
 * archive query opens the package anew and closes it on return, so queries share no state and can
 * come in any order. Arguments go through shell_quote before run_command executes the line, and
 * program_exists is built from both.
 */
#include "package_probe.h"

#include <zip.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

#include "base/paths.h"
#include "base/system.h"
#ifndef _WIN32
#include <sys/wait.h>
#endif

namespace tarvena::testing {

namespace {

struct Archive {
  zip_t* handle = nullptr;
  explicit Archive(const std::filesystem::path& path) {
    int error = 0;
    handle = zip_open(to_utf8(path).c_str(), ZIP_RDONLY, &error);
    if (!handle) throw std::runtime_error("cannot open " + to_utf8(path));
  }
  // zip_discard closes the archive without writing anything back. A failed open does not get here,
  // because the constructor throws first.
  ~Archive() { zip_discard(handle); }
};

}  // namespace

std::vector<std::string> entry_names(const std::filesystem::path& package) {
  Archive archive(package);
  std::vector<std::string> names;
  const zip_int64_t count = zip_get_num_entries(archive.handle, 0);
  for (zip_int64_t i = 0; i < count; ++i) names.emplace_back(zip_get_name(archive.handle, static_cast<zip_uint64_t>(i), 0));
  return names;
}

std::string entry_text(const std::filesystem::path& package, const std::string& name) {
  Archive archive(package);
  zip_stat_t st;
  if (zip_stat(archive.handle, name.c_str(), 0, &st) != 0) throw std::runtime_error("no entry " + name);
  zip_file_t* file = zip_fopen(archive.handle, name.c_str(), 0);
  if (!file) throw std::runtime_error("cannot open entry " + name);
  std::string text(st.size, '\0');
  const zip_int64_t read = zip_fread(file, text.data(), st.size);
  // Closed before the check, so that a short or failed read does not leave the entry open when it
  // throws.
  zip_fclose(file);
  if (read != static_cast<zip_int64_t>(st.size)) throw std::runtime_error("cannot read entry " + name);
  return text;
}

std::vector<std::time_t> entry_times(const std::filesystem::path& package) {
  Archive archive(package);
  std::vector<std::time_t> times;
  const zip_int64_t count = zip_get_num_entries(archive.handle, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    zip_stat_index(archive.handle, static_cast<zip_uint64_t>(i), 0, &st);
    times.push_back(st.mtime);
  }
  return times;
}

CommandResult run_command(const std::string& command) {
  CommandResult result;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return result;
  char buffer[4096];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0) result.output.append(buffer, n);
  // Giving up the automatic close means the pipe is closed once, here, where the exit status is
  // needed.
  const int status = pclose(pipe.release());
#ifdef _WIN32
  result.status = status;  // the command's exit code as it is
#else
  // A command ended by a signal has no exit code and counts as -1, like a pipe that could not be
  // opened.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
  return result;
}

// Nothing can be escaped inside single quotes, so a quote closes the string, adds an escaped quote
// and reopens it: it's becomes 'it'\''s'.
std::string shell_quote(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'') {
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

bool program_exists(const std::string& name) {
  // The probes run programs through a POSIX shell.
  if (kBuiltForWindows) return false;
  return run_command("command -v " + shell_quote(name) + " >/dev/null 2>&1").status == 0;
}

}  // namespace tarvena::testing
