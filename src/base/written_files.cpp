/*
 * Keeps the open record's list in one global pointer, null while no record exists; the mutex
 * guards each access, since notes may come from another thread.
 */
#include "base/written_files.h"

#include <mutex>

namespace tarvena {
namespace {

std::mutex g_mutex;
std::vector<std::filesystem::path>* g_files = nullptr;  // the open record's list

}  // namespace

WrittenFilesRecord::WrittenFilesRecord() {
  std::lock_guard lock(g_mutex);
  g_files = new std::vector<std::filesystem::path>();
}

WrittenFilesRecord::~WrittenFilesRecord() {
  std::lock_guard lock(g_mutex);
  delete g_files;
  g_files = nullptr;
}

// Returns a copy, so the caller can walk it while further files are noted.
std::vector<std::filesystem::path> WrittenFilesRecord::files() const {
  std::lock_guard lock(g_mutex);
  return g_files == nullptr ? std::vector<std::filesystem::path>{} : *g_files;
}

void note_written_file(const std::filesystem::path& file) {
  std::lock_guard lock(g_mutex);
  if (g_files != nullptr) g_files->push_back(file);
}

}  // namespace tarvena
