// The system seam: starting a program and waiting for it, telling a program file, the
// program's own path and temporary folders.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "base/executable_path.h"
#include "base/process.h"
#include "base/temporary_folder.h"
#include "support/test_support.h"

namespace tarvena {
namespace {

using namespace std::chrono_literals;

ProcessResult run_shell(const std::string& script, const std::filesystem::path& log,
                        std::chrono::seconds limit = 30s) {
  return run_process("/bin/sh", {"sh", "-c", script}, log, limit);
}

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
  std::ofstream(log) << "old text that must go\n";
  const auto result = run_shell("echo out; echo err >&2; read line; echo \"read=$line\"", log);
  EXPECT_EQ(result.outcome, ProcessOutcome::Succeeded);
  EXPECT_EQ(testing::read_file(log), "out\nerr\nread=\n");
}

TEST(RunProcess, ArgumentsArePassedWithoutAShell) {
  testing::TempDir dir;
  const auto log = dir / "log.txt";
  const auto result = run_process("/bin/sh", {"sh", "-c", "printf '[%s]' \"$@\"", "name", "a b", "$HOME;*"}, log, 30s);
  EXPECT_EQ(result.outcome, ProcessOutcome::Succeeded);
  EXPECT_EQ(testing::read_file(log), "[a b][$HOME;*]");
}

TEST(RunProcess, AddedVariablesJoinTheEnvironmentAndReplaceTheirNamesakes) {
  testing::TempDir dir;
  const auto log = dir / "log.txt";
  ::setenv("TARVENA_TEST_KEPT", "kept", 1);
  ::setenv("TARVENA_TEST_REPLACED", "old", 1);
  const std::string script =
      "printf '%s|%s|%s|' \"$TARVENA_TEST_KEPT\" \"$TARVENA_TEST_REPLACED\" \"$TARVENA_TEST_NEW\"; "
      "env | grep -c '^TARVENA_TEST_REPLACED='";
  const auto result = run_process("/bin/sh", {"sh", "-c", script}, log, 30s,
                                  {"TARVENA_TEST_REPLACED=new", "TARVENA_TEST_NEW=a=b c"});
  ::unsetenv("TARVENA_TEST_KEPT");
  ::unsetenv("TARVENA_TEST_REPLACED");
  EXPECT_EQ(result.outcome, ProcessOutcome::Succeeded);
  EXPECT_EQ(testing::read_file(log), "kept|new|a=b c|1\n");
}

TEST(RunProcess, MissingProgramIsNotStartedWithTheReason) {
  testing::TempDir dir;
  const auto result = run_process(dir / "нет такой программы", {"x"}, dir / "log.txt", 30s);
  EXPECT_EQ(result.outcome, ProcessOutcome::NotStarted);
  EXPECT_FALSE(result.start_error.empty());
}

// A hung program is stopped at its limit together with the programs it started.
TEST(RunProcess, TimeLimitStopsTheWholeGroup) {
  testing::TempDir dir;
  const auto pid_file = dir / "child.pid";
  const auto started = std::chrono::steady_clock::now();
  const auto result = run_shell("sleep 60 & echo $! > '" + pid_file.string() + "'; wait", dir / "log.txt", 1s);
  EXPECT_EQ(result.outcome, ProcessOutcome::TimedOut);
  EXPECT_LT(std::chrono::steady_clock::now() - started, 30s);

  std::string child;
  std::ifstream(pid_file) >> child;
  ASSERT_FALSE(child.empty());
  // Gone, or a zombie waiting for a parent that reaps it: in no case still sleeping.
  for (int i = 0; i < 100; ++i) {
    std::string stat;
    std::getline(std::ifstream("/proc/" + child + "/stat"), stat);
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

TEST(ExecutablePath, IsThisTestProgram) {
  const auto path = executable_path();
  ASSERT_TRUE(path.is_absolute());
  EXPECT_TRUE(std::filesystem::is_regular_file(path));
  EXPECT_EQ(path.filename(), "test_base");
}

TEST(MakeTemporaryFolder, GivesANewPrivateFolderEachTime) {
  std::error_code ec;
  const auto first = make_temporary_folder("tarvena-test-", ec);
  ASSERT_FALSE(ec) << ec.message();
  const auto second = make_temporary_folder("tarvena-test-", ec);
  ASSERT_FALSE(ec) << ec.message();
  EXPECT_NE(first, second);
  for (const auto& folder : {first, second}) {
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    EXPECT_EQ(folder.parent_path(), std::filesystem::temp_directory_path());
    EXPECT_TRUE(folder.filename().string().starts_with("tarvena-test-"));
    EXPECT_EQ(std::filesystem::status(folder).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    std::filesystem::remove(folder);
  }
}

TEST(MakeTemporaryFolder, FailureIsReportedNotThrown) {
  testing::TempDir dir;
  const char* old = std::getenv("TMPDIR");
  const std::string saved = old ? old : "";
  setenv("TMPDIR", (dir / "missing").c_str(), 1);
  std::error_code ec;
  const auto folder = make_temporary_folder("tarvena-test-", ec);
  if (old) setenv("TMPDIR", saved.c_str(), 1); else unsetenv("TMPDIR");
  EXPECT_TRUE(ec);
  EXPECT_TRUE(folder.empty());
}

}  // namespace
}  // namespace tarvena
