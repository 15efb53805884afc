/*
 * Formats log records and appends them to one process-wide file under one mutex. The configure
 * functions open that file, and until one of them succeeds records are dropped. write() filters by
 * level, while failure() records at ERROR and hands describe()'s text on as the tail;
 * current_failure() rethrows the exception in flight to reach failure().
 */
#include "base/log.h"

#include <fmt/format.h>

#include <cstdio>
#include <mutex>
#include <typeinfo>

#include "base/clock.h"
#include "base/errors.h"
#include "base/user_files.h"
#include "base/reporter.h"

namespace tarvena::log {
namespace {

std::mutex g_mutex;
std::FILE* g_file = nullptr;
std::filesystem::path g_path;

const char* level_name(Level level) {
  switch (level) {
    case Level::Debug: return "DEBUG";
    case Level::Info: return "INFO";
    case Level::Warning: return "WARNING";
    case Level::Error: return "ERROR";
    case Level::Critical: return "CRITICAL";
  }
  return "ERROR";
}

std::string short_function(std::string_view pretty) {
  // "void tarvena::foo(int)" -> "foo"
  std::string_view s = pretty;
  // The parameter list goes first, so that a "::" or a blank inside it cannot mislead the backward
  // searches. The last cut serves functions without a scope: "int main()" becomes "int main", then
  // "main".
  if (auto paren = s.find('('); paren != std::string_view::npos) s = s.substr(0, paren);
  if (auto colon = s.rfind("::"); colon != std::string_view::npos) s = s.substr(colon + 2);
  if (auto space = s.rfind(' '); space != std::string_view::npos) s = s.substr(space + 1);
  return std::string(s);
}

std::string module_of(std::string_view file) {
  // ".../src/reports/social_report.cpp" -> "social_report"
  std::string_view s = file;
  if (auto slash = s.find_last_of('/'); slash != std::string_view::npos) s = s.substr(slash + 1);
  if (auto dot = s.find('.'); dot != std::string_view::npos) s = s.substr(0, dot);
  return std::string(s);
}

void write_record(Level level, std::string_view module, std::string_view function, int line,
                  std::string_view message, std::string_view tail) {
  // Held over the record and its tail, so that lines of two threads never mix.
  std::lock_guard lock(g_mutex);
  if (g_file == nullptr) return;
  const DateParts p = now().parts();
  const std::string record = fmt::format("{:02}:{:02}:{:02} - {} - {} - {}: {} - {}\n", p.hour, p.minute, p.second,
                                         module, level_name(level), function, line, message);
  std::fputs(record.c_str(), g_file);
  if (!tail.empty()) {
    std::fwrite(tail.data(), 1, tail.size(), g_file);
    if (tail.back() != '\n') std::fputc('\n', g_file);
  }
  // Flushed at once, so that the record is not left in the program's buffer if the program crashes
  // later.
  std::fflush(g_file);
}

// Opens (and empties) `file` unless a log is open already; the caller holds the lock.
void open_log(const std::filesystem::path& file) {
  // Opening again would empty the log and lose the handle already held.
  if (g_file != nullptr) return;
  g_file = open_c_file(file, "wb");  // one "\n" a line on every system
  if (g_file == nullptr) return;
  std::error_code ec;
  // Made absolute now, because a later change of the working folder would make a relative path
  // point elsewhere.
  g_path = std::filesystem::absolute(file, ec);
  if (ec) g_path = file;
}

}  // namespace

void configure() {
  std::lock_guard lock(g_mutex);
  open_log("error.log");
  // Still null only when no log was open before and the working folder refused the file.
  if (g_file == nullptr) {
    if (const auto folder = user_data_folder(); !folder.empty()) open_log(folder / "error.log");
  }
}

void configure(const std::filesystem::path& file) {
  std::lock_guard lock(g_mutex);
  open_log(file);
}

std::filesystem::path file() {
  std::lock_guard lock(g_mutex);
  return g_path;
}


void write(Level level, std::string_view module, std::string_view function, int line, std::string_view message) {
  if (level < Level::Warning) return;
  write_record(level, module, function, line, message, {});
}

std::string describe(const std::exception& failure) {
  std::string kind = "Exception";
  std::string origin;
  if (const auto* error = dynamic_cast<const Error*>(&failure)) {
    kind = error->kind();
    origin = fmt::format("  File \"{}\", line {}, in {}\n", error->where().file_name(), error->where().line(),
                         short_function(error->where().function_name()));
  } else {
    // The reference is to a polymorphic type, so this names the thrown class and not
    // std::exception; the spelling depends on the compiler.
    kind = typeid(failure).name();
  }
  return fmt::format("Traceback (most recent call last):\n{}{}: {}\n", origin, kind, failure.what());
}

void failure(std::string_view module, const std::exception& failure, std::source_location where) {
  const std::string mod = module.empty() ? module_of(where.file_name()) : std::string(module);
  write_record(Level::Error, mod, short_function(where.function_name()), static_cast<int>(where.line()),
               "AN ERROR HAS OCCURRED", describe(failure));
}

void current_failure(std::string_view module, std::source_location where) {
  try {
    // Needs an exception being handled, so call this from inside a catch block: a bare throw
    // without one ends the program.
    throw;
  } catch (const RunCancelled&) {
    // The user's choice, no failure.
  } catch (const std::exception& e) {
    failure(module, e, where);
  } catch (...) {
    const std::runtime_error unknown("unknown failure");
    failure(module, unknown, where);
  }
}

void reset_for_tests() {
  std::lock_guard lock(g_mutex);
  if (g_file != nullptr) std::fclose(g_file);
  g_file = nullptr;
  g_path.clear();
}

}  // namespace tarvena::log
