#include "docx/pdf_converter.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "base/errors.h"
#include "base/paths.h"
#include "base/process.h"
#include "base/temporary_folder.h"
#include "base/word_automation.h"
#include "base/written_files.h"

namespace tarvena::docx {

// ---------------------------------------------------------------------------------------
// Private functions
// ---------------------------------------------------------------------------------------
namespace {

// A file URL of a local path, every byte outside the unreserved set percent-encoded
// ("file:///C:/…" for a Windows path).
std::string file_url(const std::filesystem::path& path) {
  const std::u8string generic = path.generic_u8string();
  const std::string_view text(reinterpret_cast<const char*>(generic.data()), generic.size());
  std::string url = text.starts_with('/') ? "file://" : "file:///";
  for (const unsigned char c : text) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~' || c == ':') {
      url += static_cast<char>(c);
    } else {
      url += fmt::format("%{:02X}", c);
    }
  }
  return url;
}

// The office program takes its memory in many small pieces: asking its allocator (the C
// library's, 2.35 or later) for large pages where the system offers them made a batch of
// conversions about 1.5 times faster on a machine where faulting in small pages is dear.
// Ignored by older C libraries; settings the user already gives are kept.
std::string office_allocator_setting() {
  std::string tunables = "glibc.malloc.hugetlb=1";
  const char* given = std::getenv("GLIBC_TUNABLES");
  if (given && *given) tunables = std::string(given) + ":" + tunables;
  return "GLIBC_TUNABLES=" + tunables;
}

std::filesystem::path make_work_folder() {
  std::error_code ec;
  auto folder = make_temporary_folder("tarvena-pdf-", ec);
  if (ec) throw ConversionError(fmt::format("Не удалось создать временную папку для PDF: {}", ec.message()));
  return folder;
}

// Moves a file, copying it where the two folders lie on different file systems.
void move_file(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::error_code ec;
  std::filesystem::rename(from, to, ec);
  if (!ec) {
    note_written_file(to);
    return;
  }
  std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ec);
  if (ec) {
    throw ConversionError(fmt::format("Не удалось сохранить файл {}: {}", to_utf8(to), ec.message()));
  }
  std::filesystem::remove(from, ec);
}

std::string log_tail(const std::filesystem::path& log) {
  std::string text = read_text_file(log);
  if (text.size() > 2000) text = text.substr(text.size() - 2000);
  return text;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Public functions
// ---------------------------------------------------------------------------------------

std::optional<std::filesystem::path> find_office_program() {
  for (const char* name : {"soffice", "libreoffice"}) {
    if (auto found = find_program_on_path(name); !found.empty()) return found;
  }
  if (auto installed = installed_office_program(); !installed.empty()) return installed;
  return std::nullopt;
}

bool pdf_conversion_available() { return find_office_program() || word_is_installed(); }

PdfConverter::PdfConverter() {
  if (auto program = find_office_program()) {
    program_ = *program;
  } else if (word_is_installed()) {
    engine_ = Engine::Word;
  } else {
    throw ConversionError(kNoConverterText);
  }
  work_ = make_work_folder();
  set_instances(std::thread::hardware_concurrency());
}

PdfConverter::PdfConverter(std::filesystem::path program) : program_(std::move(program)), work_(make_work_folder()) {
  set_instances(std::thread::hardware_concurrency());
}

PdfConverter::~PdfConverter() {
  std::error_code ec;
  std::filesystem::remove_all(work_, ec);
}

void PdfConverter::set_time_limit(std::chrono::seconds base, std::chrono::seconds per_file) {
  base_limit_ = base;
  per_file_limit_ = per_file;
}

void PdfConverter::set_instances(std::size_t instances) { instances_ = std::max<std::size_t>(instances, 1); }

void PdfConverter::convert(const std::vector<Conversion>& files) {
  if (files.empty()) return;
  if (engine_ == Engine::Word) return convert_with_word_processor(files);
  // Batches of equal size, the same number for every instance (more than one each when
  // kFilesPerStart would be exceeded), so that the office programs finish together.
  const std::size_t workers = std::min(instances_, files.size());
  const std::size_t batches_each = (files.size() + workers * kFilesPerStart - 1) / (workers * kFilesPerStart);
  const std::size_t batch_size = (files.size() + workers * batches_each - 1) / (workers * batches_each);
  std::vector<std::vector<Conversion>> batches;
  for (std::size_t first = 0; first < files.size(); first += batch_size) {
    batches.emplace_back(files.begin() + static_cast<long>(first),
                         files.begin() + static_cast<long>(std::min(files.size(), first + batch_size)));
  }
  std::vector<std::vector<Conversion>> left(batches.size());
  std::vector<std::string> logs(batches.size());  // the office program's words on a batch left unconverted
  std::vector<std::exception_ptr> failures(batches.size());
  std::atomic<std::size_t> next{0};
  auto work = [&](std::size_t instance) {
    const auto folder = work_ / fmt::format("{}", instance);
    for (std::size_t b = next++; b < batches.size(); b = next++) {
      try {
        left[b] = convert_batch(folder, batches[b]);
        if (!left[b].empty()) logs[b] = log_tail(folder / "office.log");
      } catch (...) {
        failures[b] = std::current_exception();
      }
    }
  };
  std::vector<std::thread> others;
  for (std::size_t i = 1; i < workers; ++i) others.emplace_back(work, i);
  work(0);
  for (auto& thread : others) thread.join();

  // The first batch that failed, in the order of the files, is the one reported.
  for (std::size_t b = 0; b < batches.size(); ++b) {
    if (failures[b]) std::rethrow_exception(failures[b]);
    if (!left[b].empty()) {
      throw ConversionError(fmt::format("Не удалось преобразовать в PDF файл {}\n{}", to_utf8(left[b].front().docx), logs[b]));
    }
  }
}

// Word converts one file at a time in one hidden window of its own, so the files go to it in
// order, without instances or batches.
void PdfConverter::convert_with_word_processor(const std::vector<Conversion>& files) {
  std::vector<std::pair<std::filesystem::path, std::filesystem::path>> pairs;
  for (const auto& file : files) pairs.emplace_back(std::filesystem::absolute(file.docx), std::filesystem::absolute(file.pdf));
  if (const auto failure = convert_with_word(pairs)) {
    throw ConversionError(
        fmt::format("Не удалось преобразовать в PDF файл {}\n{}", to_utf8(files[failure->file].docx), failure->reason));
  }
}

std::vector<Conversion> PdfConverter::convert_batch(const std::filesystem::path& instance,
                                                    const std::vector<Conversion>& files) {
  auto left = convert_once(instance, files);
  if (!left.empty()) left = convert_once(instance, left);
  return left;
}

std::vector<Conversion> PdfConverter::convert_once(const std::filesystem::path& instance,
                                                   const std::vector<Conversion>& files) {
  const auto input = instance / "in";
  const auto output = instance / "out";
  std::error_code ec;
  std::filesystem::remove_all(input, ec);
  std::filesystem::remove_all(output, ec);
  std::filesystem::create_directories(input);
  std::filesystem::create_directories(output);

  // The office program names its output after its input: numbered copies keep every name
  // the user's data can produce away from it.
  std::vector<std::string> arguments{to_utf8(program_),
                                     "-env:UserInstallation=" + file_url(instance / "profile"),
                                     "--headless",
                                     "--invisible",
                                     "--nologo",
                                     "--nodefault",
                                     "--norestore",
                                     "--nolockcheck",
                                     "--convert-to",
                                     "pdf:writer_pdf_Export",
                                     "--outdir",
                                     to_utf8(output)};
  for (std::size_t i = 0; i < files.size(); ++i) {
    const auto copy = input / fmt::format("{}.docx", i);
    std::filesystem::copy_file(files[i].docx, copy, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) {
      throw ConversionError(fmt::format("Не удалось прочитать файл {}: {}", to_utf8(files[i].docx), ec.message()));
    }
    arguments.push_back(to_utf8(copy));
  }
  const auto limit = base_limit_ + per_file_limit_ * static_cast<long>(files.size());
  run(arguments, limit, instance / "office.log");

  std::vector<Conversion> left;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const auto made = output / fmt::format("{}.pdf", i);
    if (!std::filesystem::is_regular_file(made, ec) || std::filesystem::file_size(made, ec) == 0) {
      left.push_back(files[i]);
      continue;
    }
    move_file(made, files[i].pdf);
  }
  std::filesystem::remove_all(input, ec);
  std::filesystem::remove_all(output, ec);
  return left;
}

void PdfConverter::run(const std::vector<std::string>& arguments, std::chrono::seconds limit,
                       const std::filesystem::path& log) {
  const ProcessResult result = run_process(program_, arguments, log, limit, {office_allocator_setting()});
  switch (result.outcome) {
    case ProcessOutcome::Succeeded:
      return;
    case ProcessOutcome::NotStarted:
      throw ConversionError(fmt::format("Не удалось запустить {}: {}", to_utf8(program_), result.start_error));
    case ProcessOutcome::Lost:
      throw ConversionError("Потерян процесс преобразования в PDF");
    case ProcessOutcome::TimedOut:
      throw ConversionError("Преобразование в PDF не завершилось за отведённое время");
    case ProcessOutcome::Failed:
      break;
  }
  throw ConversionError(fmt::format("Программа преобразования в PDF завершилась с ошибкой\n{}", log_tail(log)));
}

}  // namespace tarvena::docx
