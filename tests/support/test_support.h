// Helpers shared by the test programs.
#pragma once

#include <filesystem>
#include <string>

namespace tarvena::testing {

// A fresh temporary folder, removed with its content at the end of the test.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// The project's source folder and its test fixtures folder (tests/fixtures).
std::filesystem::path source_dir();
std::filesystem::path fixture(const std::string& relative);

// Reads a whole file as bytes.
std::string read_file(const std::filesystem::path& path);

// Debian's python3 (not whichever interpreter comes first on PATH), or empty when missing.
std::string system_python();

}  // namespace tarvena::testing
