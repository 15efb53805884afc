#include "cli/cli.h"

#include <fmt/format.h>

#include <cstdio>
#include <vector>

namespace tarvena::cli {

std::string json_string(std::string_view text) {
  std::string out = "\"";
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    switch (ch) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default:
        if (c < 0x20) {
          out += fmt::format("\\u{:04x}", c);
        } else {
          out.push_back(ch);
        }
    }
  }
  out += '"';
  return out;
}

void JsonReporter::message(const Message& message) {
  if (message.kind == MessageKind::Error) saw_error_ = true;
  const std::string line = fmt::format("{{\"kind\":\"{}\",\"title\":{},\"text\":{}}}\n", kind_name(message.kind),
                                       json_string(message.title), json_string(message.text));
  std::fputs(line.c_str(), stdout);
  std::fflush(stdout);
}

void JsonReporter::progress(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
}

std::vector<Registrar>& registry() {
  static std::vector<Registrar> registrars;
  return registrars;
}

bool add_command(Registrar registrar) {
  registry().push_back(std::move(registrar));
  return true;
}

}  // namespace tarvena::cli
