// .docx to PDF through LibreOffice in headless mode. Many files are converted by one start
// of the office program; it runs with a profile folder of its own, so that it works beside
// an office suite the user has open, and is started without a shell, from an argument list.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tarvena::docx {

// The office program found on PATH ("soffice", then "libreoffice"), else where an
// installation registers it (LibreOffice on Windows), or nothing.
std::optional<std::filesystem::path> find_office_program();

// True when PdfConverter() can be made: an office program or, on Windows, Word.
bool pdf_conversion_available();

// Why no PDF can be made: neither converter is installed. The .docx files stay.
inline constexpr const char* kNoConverterText =
    "Для создания PDF нужна программа LibreOffice (https://ru.libreoffice.org) или Microsoft Word: "
    "установите одну из них и запустите создание документов снова. Файлы .docx сохранены.";

struct Conversion {
  std::filesystem::path docx;
  std::filesystem::path pdf;
};

// LibreOffice in headless mode where it is installed; on Windows without it, Microsoft Word
// through automation.
class PdfConverter {
 public:
  // Throws ConversionError (kNoConverterText) when neither can be found.
  PdfConverter();
  explicit PdfConverter(std::filesystem::path program);
  ~PdfConverter();
  PdfConverter(const PdfConverter&) = delete;
  PdfConverter& operator=(const PdfConverter&) = delete;

  // Converts the files, up to kFilesPerStart of them by one start of the office program,
  // with as many office programs running at once as there are instances (each with a
  // profile of its own; the files are shared out between them); an existing PDF is
  // replaced. Files a start left unconverted get one more try. After every instance has
  // ended, throws ConversionError naming the first file (in the order given) for which no
  // PDF was made.
  void convert(const std::vector<Conversion>& files);
  void convert(const std::filesystem::path& docx, const std::filesystem::path& pdf) { convert({{docx, pdf}}); }

  // The longest one start may take before it is stopped: a base plus a time per file.
  void set_time_limit(std::chrono::seconds base, std::chrono::seconds per_file);

  // How many office programs may run at once (at least 1); the machine's core count at first.
  void set_instances(std::size_t instances);
  std::size_t instances() const { return instances_; }

 private:
  enum class Engine { Office, Word };
  Engine engine_ = Engine::Office;
  std::filesystem::path program_;
  std::filesystem::path work_;  // profile and exchange folders, removed with the converter
  std::chrono::seconds base_limit_{180};
  std::chrono::seconds per_file_limit_{20};
  std::size_t instances_ = 1;

  // The office program ends a long command line early without a word: a few hundred files
  // per start stay well inside what it takes.
  static constexpr std::size_t kFilesPerStart = 100;

  // One start for the files with the profile and exchange folders in `instance`; returns
  // those it made no PDF for.
  std::vector<Conversion> convert_once(const std::filesystem::path& instance, const std::vector<Conversion>& files);
  // A batch with its retry; the files left without a PDF.
  std::vector<Conversion> convert_batch(const std::filesystem::path& instance, const std::vector<Conversion>& files);
  void convert_with_word_processor(const std::vector<Conversion>& files);
  void run(const std::vector<std::string>& arguments, std::chrono::seconds limit, const std::filesystem::path& log);
};

}  // namespace tarvena::docx
