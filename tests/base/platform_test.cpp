// The system seam: starting a program and waiting for it, telling a program file, the
// program's own path and temporary folders.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "base/executable_path.h"
#include "base/log.h"
#include "base/paths.h"
#include "base/process.h"
#include "base/temporary_folder.h"
#include "base/user_files.h"
#include "support/test_support.h"

namespace tarvena {
namespace {

using namespace std::chrono_literals;

#ifndef _WIN32

// The program's path and its arguments are separate: "sh" in the list is the name the program sees
// as its own, and the script follows "-c". The default limit turns a script that hangs into a
// TimedOut result instead of a stuck test run.
ProcessResult run_shell(const std::string& script, const std::filesystem::path& log,
                        std::chrono::seconds limit = 30s) {
  return run_process("/bin/sh", {"sh", "-c", script}, log, limit);
}

// A non-zero exit code and death by a signal both count as Failed. In the last script $$ is the
// shell's own process number, so the shell kills itself.
TEST(RunProcess, OutcomeFollowsHowTheProgramEnded) {
  struct Case {
    const char* script;
    ProcessOutcome outcome;
  };
  const Case cases[] = {
      {"exit 0", ProcessOutcome::Succeeded},
      {"exit 3", ProcessOutcome::Failed},
      {"kill -KILL $$", ProcessOutcome::Failed},
  };
  testing::TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(run_shell(c.script, dir / "log.txt").outcome, c.outcome);
  }
}

TEST(RunProcess, OutputAndErrorsGoToTheLogAndInputIsEmpty) {
  testing::TempDir dir;
  const auto log = dir / "log.txt";
  // The temporary stream is closed at the end of this statement, so the old text is on disk before
  // the program starts and the log has something to replace.
  std::ofstream(log) << "old text that must go\n";
  const auto result = run_shell("echo out; echo err >&2; read line; echo \"read=$line\"", log);
  EXPECT_EQ(result.outcome, ProcessOutcome::Succeeded);
  // Both streams share one file in the order they were written. The read meets the end of input at
  // once and leaves the variable empty, hence "read=" with nothing after it.
  EXPECT_EQ(testing::read_file(log), "out\nerr\nread=\n");
}

TEST(RunProcess, ArgumentsArePassedWithoutAShell) {
  testing::TempDir dir;
  const auto log = dir / "log.txt";
  // The word after the script becomes $0, so only "a b" and "$HOME;*" are in "$@", and printf
  // repeats its format for each. A second shell in between would split the first and expand the
  // second.
  const auto result = run_process("/bin/sh", {"sh", "-c", "printf '[%s]' \"$@\"", "name", "a b", "$HOME;*"}, log, 30s);
  EXPECT_EQ(result.outcome, ProcessOutcome::Succeeded);
  EXPECT_EQ(testing::read_file(log), "[a b][$HOME;*]");
}

TEST(RunProcess, AddedVariablesJoinTheEnvironmentAndReplaceTheirNamesakes) {
  testing::TempDir dir;
  const auto log = dir / "log.txt";
  ::setenv("TARVENA_TEST_KEPT", "kept", 1);
  ::setenv("TARVENA_TEST_REPLACED", "old", 1);
  // The last command counts the lines for the replaced variable. A count of 1 shows that the old
  // entry was dropped and not merely followed by a second one.
  const std::string script =
      "printf '%s|%s|%s|' \"$TARVENA_TEST_KEPT\" \"$TARVENA_TEST_REPLACED\" \"$TARVENA_TEST_NEW\"; "
      "env | grep -c '^TARVENA_TEST_REPLACED='";
  // Only the first "=" separates name from value, so TARVENA_TEST_NEW gets "a=b c".
  const auto result = run_process("/bin/sh", {"sh", "-c", script}, log, 30s,
                                  {"TARVENA_TEST_REPLACED=new", "TARVENA_TEST_NEW=a=b c"});
  ::unsetenv("TARVENA_TEST_KEPT");
  ::unsetenv("TARVENA_TEST_REPLACED");
  EXPECT_EQ(result.outcome, ProcessOutcome::Succeeded);
  EXPECT_EQ(testing::read_file(log), "kept|new|a=b c|1\n");
}

#endif  // !_WIN32

// Stands outside the platform branches, so it runs on every system. The Cyrillic name also takes
// the failing path through the conversion of file names.
TEST(RunProcess, MissingProgramIsNotStartedWithTheReason) {
  testing::TempDir dir;
  const auto result = run_process(dir / "нет такой программы", {"x"}, dir / "log.txt", 30s);
  EXPECT_EQ(result.outcome, ProcessOutcome::NotStarted);
  EXPECT_FALSE(result.start_error.empty());
}

#ifndef _WIN32

// A hung program is stopped at its limit together with the programs it started.
TEST(RunProcess, TimeLimitStopsTheWholeGroup) {
  testing::TempDir dir;
  const auto pid_file = dir / "child.pid";
  const auto started = std::chrono::steady_clock::now();
  // The shell starts a sleep in the background, writes its process number ($!) to the file and
  // waits for it. Stopping the shell alone would leave the sleep running for a minute, which is
  // what the loop below looks for.
  const auto result = run_shell("sleep 60 & echo $! > '" + pid_file.string() + "'; wait", dir / "log.txt", 1s);
  EXPECT_EQ(result.outcome, ProcessOutcome::TimedOut);
  // 30 seconds is far above the limit of 1 and well below the sleep of 60, so a slow machine
  // passes but waiting for the child does not.
  EXPECT_LT(std::chrono::steady_clock::now() - started, 30s);

  std::string child;
  std::ifstream(pid_file) >> child;
  ASSERT_FALSE(child.empty());
  // Gone, or a zombie waiting for a parent that reaps it: in no case still sleeping.
  for (int i = 0; i < 100; ++i) {
    std::string stat;
    // When the process is gone its file cannot be opened and the line stays empty, which counts as
    // stopped. The loop allows about two seconds for this, 100 tries of 20 ms.
    std::getline(std::ifstream("/proc/" + child + "/stat"), stat);
    // The program's name stands in parentheses and may itself contain blanks or brackets, so the
    // search runs from the end. In "123 (sleep) Z" the match is at 10 and the state letter at 12.
    const auto state_at = stat.rfind(") ");
    if (stat.empty() || (state_at != std::string::npos && stat[state_at + 2] == 'Z')) return;
    std::this_thread::sleep_for(20ms);
  }
  FAIL() << "the child " << child << " still runs";
}

TEST(IsExecutableFile, OnlyRegularFilesThisUserMayStart) {
  testing::TempDir dir;
  std::ofstream(dir / "text.txt") << "x";
  std::ofstream(dir / "script.sh") << "#!/bin/sh\n";
  // Only this permission separates the script from text.txt. The folder usually carries the same
  // bit, so the check must also ask for a regular file.
  std::filesystem::permissions(dir / "script.sh", std::filesystem::perms::owner_exec, std::filesystem::perm_options::add);
  std::filesystem::create_directory(dir / "folder");
  struct Case {
    std::filesystem::path path;
    bool executable;
  };
  const Case cases[] = {
      {"/bin/sh", true},          {dir / "script.sh", true}, {dir / "text.txt", false},
      {dir / "folder", false},    {dir / "missing", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.string());
    EXPECT_EQ(is_executable_file(c.path), c.executable);
  }
}

TEST(FindProgramOnPath, FindsAProgramOfAFolderOfPath) {
  EXPECT_EQ(find_program_on_path("sh").filename(), "sh");
  EXPECT_TRUE(find_program_on_path("нет-такой-программы").empty());
}

#else  // _WIN32

// Windows has no /bin/sh: the same promises, kept through its own command processor.
ProcessResult run_cmd(const std::string& command, const std::filesystem::path& log,
                      std::chrono::seconds limit = 30s, const std::vector<std::string>& environment = {}) {
  // /d keeps the machine's AutoRun commands from adding output to the log, and /c makes the
  // processor end after the command.
  return run_process(find_program_on_path("cmd"), {"cmd.exe", "/d", "/c", command}, log, limit, environment);
}

TEST(RunProcess, OutcomeFollowsHowTheProgramEnded) {
  testing::TempDir dir;
  EXPECT_EQ(run_cmd("exit 0", dir / "log.txt").outcome, ProcessOutcome::Succeeded);
  EXPECT_EQ(run_cmd("exit 3", dir / "log.txt").outcome, ProcessOutcome::Failed);
}

TEST(RunProcess, OutputAndErrorsGoToTheLogAndAddedVariablesReplaceTheirNamesakes) {
  testing::TempDir dir;
  const auto log = dir / "журнал.txt";
  std::ofstream(log) << "old text that must go\n";
  _putenv_s("TARVENA_TEST_REPLACED", "old");
  // Variable names ignore case on Windows, so the lower-case name must replace the upper-case one
  // set above. ^| prints a bar instead of starting a pipe.
  const auto result = run_cmd("echo out&echo err>&2&echo %TARVENA_TEST_REPLACED%^|%TARVENA_TEST_NEW%", log, 30s,
                              {"tarvena_test_replaced=new", "TARVENA_TEST_NEW=a=b c"});
  // On Windows setting an empty value removes the variable from the environment.
  _putenv_s("TARVENA_TEST_REPLACED", "");
  EXPECT_EQ(result.outcome, ProcessOutcome::Succeeded);
  EXPECT_EQ(testing::read_file(log), "out\r\nerr\r\nnew|a=b c\r\n");
}

TEST(RunProcess, TimeLimitStopsTheProgram) {
  testing::TempDir dir;
  const auto started = std::chrono::steady_clock::now();
  // A step of 0 never reaches the end value, so the loop runs forever without needing another
  // program.
  const auto result = run_cmd("for /l %i in (0,0,1) do @rem", dir / "log.txt", 1s);
  EXPECT_EQ(result.outcome, ProcessOutcome::TimedOut);
  EXPECT_LT(std::chrono::steady_clock::now() - started, 30s);
}

// The extension decides, in either case, and the contents are not looked at: a file holding only
// "x" passes. A folder with the right ending does not.
TEST(IsExecutableFile, ProgramsByTheirExtension) {
  testing::TempDir dir;
  std::ofstream(dir / "text.txt") << "x";
  std::ofstream(dir / "program.EXE") << "x";
  std::filesystem::create_directory(dir / "folder.exe");
  EXPECT_TRUE(is_executable_file(executable_path()));
  EXPECT_TRUE(is_executable_file(dir / "program.EXE"));
  EXPECT_FALSE(is_executable_file(dir / "text.txt"));
  EXPECT_FALSE(is_executable_file(dir / "folder.exe"));
  EXPECT_FALSE(is_executable_file(dir / "missing.exe"));
}

TEST(FindProgramOnPath, FindsAProgramOfAFolderOfPath) {
  EXPECT_EQ(find_program_on_path("cmd").filename(), "cmd.exe");
  EXPECT_TRUE(find_program_on_path("нет-такой-программы").empty());
}

// No LibreOffice is installed in the test machine's Windows: nothing is found, and nothing
// goes wrong looking.
TEST(InstalledOfficeProgram, NothingWhereNoneIsInstalled) {
  if (std::filesystem::exists("C:/Program Files/LibreOffice/program/soffice.exe")) GTEST_SKIP() << "LibreOffice is installed";
  EXPECT_TRUE(installed_office_program().empty());
}

#endif  // _WIN32

TEST(ExecutablePath, IsThisTestProgram) {
  const auto path = executable_path();
  ASSERT_TRUE(path.is_absolute());
  EXPECT_TRUE(std::filesystem::is_regular_file(path));
  // The stem leaves out the ending, so the same check holds with and without ".exe". Renaming the
  // test program breaks it.
  EXPECT_EQ(path.stem(), "test_base");
}

// Text stays UTF-8 inside the program: a name with Cyrillic letters makes the same file
// whichever way it is spelt, and reads back unchanged.
TEST(Paths, CyrillicNamesRoundTrip) {
  testing::TempDir dir;
  const std::string name = "Свод от 18.12.2026 — Ёлкина.xlsx";
  const auto file = dir / to_path(name);
  std::ofstream(file) << "x";
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(to_utf8(file.filename()), name);
  std::vector<std::string> listed;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) listed.push_back(to_utf8(entry.path().filename()));
  EXPECT_EQ(listed, std::vector<std::string>{name});
  std::FILE* stream = open_c_file(dir / to_path("журнал ошибок.log"), "w");
  ASSERT_NE(stream, nullptr);
  std::fclose(stream);
  EXPECT_TRUE(std::filesystem::exists(dir / to_path("журнал ошибок.log")));
}

// The log goes to the working folder; where that folder refuses it, to the user's folder.
TEST(LogFile, FallsBackToTheUsersFolder) {
  testing::TempDir dir;
#ifndef _WIN32
  setenv("XDG_STATE_HOME", (dir / "state").c_str(), 1);  // the user's folder inside the test's own
#endif
  // The working folder belongs to the whole process. It is put back before the expectations, so
  // that a failing check cannot leave later tests in a temporary folder.
  const auto old = std::filesystem::current_path();
  std::filesystem::create_directory(dir / "error.log");  // a folder in the way of the file
  std::filesystem::current_path(dir.path());
  log::reset_for_tests();
  log::configure();
  // Asked before the reset, while the log still has its file. The user's folder is likewise asked
  // for before XDG_STATE_HOME is removed, since it depends on that variable.
  const auto used = log::file();
  log::reset_for_tests();
  std::filesystem::current_path(old);
  const auto user_folder = user_data_folder();
#ifndef _WIN32
  unsetenv("XDG_STATE_HOME");
  EXPECT_EQ(user_folder, dir / "state" / "tarvena");
#endif
  ASSERT_FALSE(user_folder.empty());
  EXPECT_EQ(used, user_folder / "error.log");
}

TEST(MakeTemporaryFolder, GivesANewPrivateFolderEachTime) {
  std::error_code ec;
  const auto first = make_temporary_folder("tarvena-test-", ec);
  ASSERT_FALSE(ec) << ec.message();
  const auto second = make_temporary_folder("tarvena-test-", ec);
  ASSERT_FALSE(ec) << ec.message();
  EXPECT_NE(first, second);
  // Appending an empty name gives both parents a trailing separator, so a temporary path that
  // already ends in one compares equal to one that does not.
  for (const auto& folder : {first, second}) {
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    // Compared as names: equivalent() cannot tell folders apart on every Windows file system.
    EXPECT_EQ((folder.parent_path() / "").lexically_normal(),
              (std::filesystem::temp_directory_path() / "").lexically_normal());
    EXPECT_TRUE(to_utf8(folder.filename()).starts_with("tarvena-test-"));
#ifndef _WIN32  // on Windows the user's temporary folder is private already, and the folder takes its rights
    EXPECT_EQ(std::filesystem::status(folder).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
#endif
    // remove deletes only an empty folder, which is all that was created here.
    std::filesystem::remove(folder);
  }
}

#ifndef _WIN32
TEST(MakeTemporaryFolder, FailureIsReportedNotThrown) {
  testing::TempDir dir;
  const char* old = std::getenv("TMPDIR");
  // Copied because the pointer from getenv may no longer be valid once setenv changes the
  // variable.
  const std::string saved = old ? old : "";
  setenv("TMPDIR", (dir / "missing").c_str(), 1);
  std::error_code ec;
  const auto folder = make_temporary_folder("tarvena-test-", ec);
  // Restored before the checks, since later tests also create their folders under the system's
  // temporary path. A variable that was not set is removed, not left empty.
  if (old) setenv("TMPDIR", saved.c_str(), 1); else unsetenv("TMPDIR");
  EXPECT_TRUE(ec);
  EXPECT_TRUE(folder.empty());
}
#endif

}  // namespace
}  // namespace tarvena
