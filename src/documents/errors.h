// Failures particular to document runs, each mapped to its own message.
#pragma once

#include "base/errors.h"

namespace tarvena::documents {

// A leaf folder path leaves no room for a file name.
class FolderPathTooLong : public FileError {
 public:
  using FileError::FileError;
  const char* kind() const noexcept override { return "FolderPathTooLong"; }
};

// The path of a PDF to be made is longer than 255 characters.
class PdfPathTooLong : public SavePathError {
 public:
  using SavePathError::SavePathError;
  const char* kind() const noexcept override { return "PdfPathTooLong"; }
};

}  // namespace tarvena::documents
