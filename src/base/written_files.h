// The files a run has written so far, so that a cancelled run can say what it left behind.
// Every workbook and document is saved through a temporary file renamed into place; that
// rename notes the file while a record is open. One record at a time: the window runs one
// operation at a time, and an operation may save from a helper thread.
#pragma once

#include <filesystem>
#include <vector>

namespace tarvena {

class WrittenFilesRecord {
 public:
  WrittenFilesRecord();
  ~WrittenFilesRecord();
  WrittenFilesRecord(const WrittenFilesRecord&) = delete;
  WrittenFilesRecord& operator=(const WrittenFilesRecord&) = delete;

  // The files written since the record was opened, in the order they were finished.
  std::vector<std::filesystem::path> files() const;
};

// Called once a file is complete in its place; does nothing while no record is open.
void note_written_file(const std::filesystem::path& file);

}  // namespace tarvena
