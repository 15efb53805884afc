// The set-up scripts, run as a user runs them. Skipped when the tool a script needs is
// missing.
#include <gtest/gtest.h>

#ifndef _WIN32  // the set-up scripts are for Debian
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/test_support.h"

namespace tarvena {
namespace {

namespace fs = std::filesystem;

// A download of the declension rules that fails shows npm's own error and what to check,
// instead of ending silently.
TEST(SetupScripts, FailedRulesDownloadShowsNpmsErrorAndAHint) {
  if (std::system("command -v npm >/dev/null 2>&1") != 0) GTEST_SKIP() << "npm is not installed";
  testing::TempDir dir;
  // A copy of the script in a tree of its own, where the rules are not in place yet.
  fs::create_directories(dir / "scripts" / "setup.d");
  fs::copy_file(testing::source_dir() / "scripts" / "setup.d" / "petrovich.sh", dir / "scripts" / "setup.d" / "petrovich.sh");
  const std::string command = "npm_config_registry=http://127.0.0.1:9/ npm_config_fetch_retries=0 npm_config_cache=" +
                              testing::shell_quoted(dir / "npm-cache") + " bash " +
                              testing::shell_quoted(dir / "scripts" / "setup.d" / "petrovich.sh") + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char buffer[4096];
  while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  const int status = pclose(pipe);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << out;
  EXPECT_NE(out.find("ECONNREFUSED"), std::string::npos) << out;  // npm's own words
  for (const char* hint : {"прокси", "сертификаты", "адрес реестра"}) EXPECT_NE(out.find(hint), std::string::npos) << out;
  EXPECT_FALSE(fs::exists(dir / "third_party"));
}

}  // namespace
}  // namespace tarvena

#endif  // _WIN32
