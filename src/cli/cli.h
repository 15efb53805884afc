// The command line front end: one subcommand per tab plus inspection commands. Messages
// are printed one JSON object a line on standard output, progress lines on standard error.
// Exit status: 0 when no error message was shown, 1 when one was, 2 for a usage error.
#pragma once

#include <CLI/CLI.hpp>

#include <functional>
#include <string>
#include <string_view>

#include "base/reporter.h"

namespace tarvena::cli {

// A JSON string literal (quotes included) for UTF-8 text.
std::string json_string(std::string_view text);

class JsonReporter : public Reporter {
 public:
  void message(const Message& message) override;
  void progress(std::string_view line) override;
  bool saw_error() const { return saw_error_; }

 private:
  bool saw_error_ = false;
};

struct Context {
  JsonReporter reporter;
};

// Each command file registers its subcommands through one static call of this.
using Registrar = std::function<void(CLI::App& app, Context& context)>;
bool add_command(Registrar registrar);

}  // namespace tarvena::cli
