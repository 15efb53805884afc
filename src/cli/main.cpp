// tarvena-cli: the program's operations without a window.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <vector>

#include "base/log.h"
#include "base/user_files.h"
#include "base/version.h"
#include "cli/cli.h"
#include "cli/russian.h"
#include "run/conventions.h"

namespace tarvena::cli {
std::vector<Registrar>& registry();
}

int main(int argc, char** argv) {
  using namespace tarvena;
  log::configure();
  use_utf8_console();
  // The arguments in UTF-8 whatever the system's code page (file names with Cyrillic letters).
  std::vector<std::string> arguments = utf8_arguments(argc, argv);
  std::vector<char*> utf8_argv;
  for (auto& argument : arguments) utf8_argv.push_back(argument.data());
  CLI::App app{"Тарвена Отчеты ver " TARVENA_VERSION ": обработка отчетности ПОО из командной строки", "tarvena-cli"};
  cli::speak_russian(app);
  app.require_subcommand(1);
  // Options are "--name" on every system: a path that starts with "/" is a path, not an option.
  app.allow_windows_style_options(false);
  cli::Context context;
  for (const auto& registrar : cli::registry()) registrar(app, context);
  cli::help_flags_in_options(app);
  try {
    app.parse(static_cast<int>(utf8_argv.size()), utf8_argv.data());
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::RuntimeError& e) {
    return e.get_exit_code();  // the command has said what went wrong
  } catch (const CLI::ParseError& e) {
    const std::string text = "Ошибка: " + cli::russian_error(e, argc > 1 ? argv[1] : "") + "\nСправка: tarvena-cli --help\n";
    std::fputs(text.c_str(), stderr);
    return 2;
  } catch (...) {
    // A failure no command turned into its message (out of memory included): the usual
    // message and the failure record, never an abort.
    log::current_failure(run::kShellModule);
    context.reporter.error(run::kUnexpectedFailureText);
    return 1;
  }
  return context.reporter.saw_error() ? 1 : 0;
}
