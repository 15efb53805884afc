// Error kinds. Conditions the user must fix are thrown as these types inside an operation
// and turned into one message each at the operation's top. Each error remembers where it
// was raised, for the failure record of the log.
#pragma once

#include <source_location>
#include <stdexcept>
#include <string>

namespace tarvena {

class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& text, std::source_location where = std::source_location::current())
      : std::runtime_error(text), where_(where) {}
  // The kind's name as the log shows it ("NotColumn").
  virtual const char* kind() const noexcept { return "Error"; }
  const std::source_location& where() const noexcept { return where_; }

 private:
  std::source_location where_;
};

#define TARVENA_ERROR_KIND(Name, Base)                                                              \
  class Name : public Base {                                                                        \
   public:                                                                                          \
    explicit Name(const std::string& text = #Name,                                                  \
                  std::source_location where = std::source_location::current())                     \
        : Base(text, where) {}                                                                      \
    const char* kind() const noexcept override { return #Name; }                                    \
  };

// Kinds named by the operations.
TARVENA_ERROR_KIND(NotColumn, Error)
TARVENA_ERROR_KIND(NotCustomColumn, Error)
TARVENA_ERROR_KIND(NotGoodSheet, Error)
TARVENA_ERROR_KIND(BadEtalonFile, Error)
TARVENA_ERROR_KIND(SameFolder, Error)
TARVENA_ERROR_KIND(ExceedingQuantity, Error)
TARVENA_ERROR_KIND(CheckBoxException, Error)
TARVENA_ERROR_KIND(NotFoundValue, Error)
TARVENA_ERROR_KIND(PdfLinux, Error)
TARVENA_ERROR_KIND(NoMoreNumberColumn, Error)
TARVENA_ERROR_KIND(NotNumberColumn, Error)

// Kinds of the file layers.
TARVENA_ERROR_KIND(FileError, Error)            // a file could not be read or written
TARVENA_ERROR_KIND(FileNotFound, FileError)     // a path that does not exist
TARVENA_ERROR_KIND(NotAWorkbook, FileError)     // damaged, encrypted, not a zip, not a workbook
TARVENA_ERROR_KIND(SheetNotFound, Error)        // the workbook lacks the requested sheet
TARVENA_ERROR_KIND(ColumnNotFound, Error)       // the table lacks the requested column
TARVENA_ERROR_KIND(SaveLocked, FileError)       // target open in another program or not writable
TARVENA_ERROR_KIND(SavePathError, FileError)    // folder missing or path too long
TARVENA_ERROR_KIND(PathTooLong, SavePathError)  // a name or the whole path longer than the system takes
TARVENA_ERROR_KIND(TemplateError, Error)        // a .docx template's placeholder language is broken
TARVENA_ERROR_KIND(ConversionError, Error)      // the office converter failed

#undef TARVENA_ERROR_KIND

}  // namespace tarvena

namespace tarvena {

// A file or folder the platform cannot find, or a path too long for it: the failures the
// operations answer with "move your files closer to the root of the disk".
bool is_path_problem(const std::exception& failure);
// Of those, a name or a whole path longer than the system takes.
bool is_path_too_long(const std::exception& failure);

}  // namespace tarvena
