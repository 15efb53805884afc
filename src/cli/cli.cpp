/*
 * Collects the subcommand registrars and writes a command's messages as JSON lines.
 */
#include "cli/cli.h"

#include <fmt/format.h>

#include <cstdio>
#include <vector>

#include "table/table_json.h"

namespace tarvena::cli {

std::string json_string(std::string_view text) {
  std::string out;
  append_json_string(out, text);
  return out;
}

void JsonReporter::message(const Message& message) {
  if (message.kind == MessageKind::Error) saw_error_ = true;
  const std::string line = fmt::format("{{\"kind\":\"{}\",\"title\":{},\"text\":{}}}\n", kind_name(message.kind),
                                       json_string(message.title), json_string(message.text));
  std::fputs(line.c_str(), stdout);
  // Flushed at once, so a program reading through a pipe gets each message as it happens.
  std::fflush(stdout);
}

void JsonReporter::progress(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
}

std::vector<Registrar>& registry() {
  // A local static is built on first use, so registrars can be added during static initialisation
  // in whatever order the files run.
  static std::vector<Registrar> registrars;
  return registrars;
}

bool add_command(Registrar registrar) {
  registry().push_back(std::move(registrar));
  return true;
}

}  // namespace tarvena::cli
