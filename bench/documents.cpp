// Documents from a template: a one-page template with ten placeholders rendered N times to
// .docx files, then converted to PDF in batched starts with one office program at a time and
// with one per core (the same files, in the same run), and by one start per file on a
// smaller count (extrapolated).
//
// bench_documents [documents=1000] [pdf_batch=documents] [pdf_single=20]
#include <fmt/format.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "docx/builder.h"
#include "docx/pdf_converter.h"
#include "docx/template.h"

namespace {

using Clock = std::chrono::steady_clock;
using tarvena::docx::Conversion;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Each name is both a placeholder in the template and a key filled by row(), so a field added here
// reaches both. The order matters: the first two appear in the template's sentence, the others get
// lines of their own.
const std::vector<std::string> kFields = {"ФИО",          "Дата_рождения", "Группа",  "Специальность", "Курс",
                                          "Форма_обучения", "Номер_приказа", "Дата_приказа", "Основа", "Куратор"};

tarvena::docx::Package one_page_template() {
  std::string body = tarvena::docx::paragraph_xml({"СПРАВКА"}, "<w:b/><w:sz w:val=\"32\"/>");
  body += tarvena::docx::paragraph_xml({"Дана ", "{{ФИО}}", ", ", "{{Дата_рождения}}", " года рождения, в том, что "
                                        "он(а) действительно обучается в колледже."});
  // Starts at 2 because fields 0 and 1 stand in the sentence above; the ten fields give eight
  // lines, such as "Группа: {{ Группа }}". These placeholders have spaces inside the braces and
  // the two above have none, so rendering meets both spellings.
  for (std::size_t i = 2; i < kFields.size(); ++i) {
    body += tarvena::docx::paragraph_xml({kFields[i] + ": ", "{{ " + kFields[i] + " }}"});
  }
  body += tarvena::docx::paragraph_xml({"Справка выдана для предъявления по месту требования."});
  return tarvena::docx::build_document(body);
}

// The index goes into each value, so no two documents have the same text: for i = 7 Группа becomes
// "Группа 7", and ФИО, first set to "ФИО 7", is replaced by "Иванов7 Иван Иванович".
tarvena::docx::Values row(std::size_t i) {
  tarvena::docx::Values values;
  for (const auto& field : kFields) values[field] = fmt::format("{} {}", field, i);
  values["ФИО"] = fmt::format("Иванов{} Иван Иванович", i);
  return values;
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t documents = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 1000;
  // strtoul turns an argument that is not a number into 0, and a 0 here or in pdf_single skips
  // that PDF measurement.
  const std::size_t pdf_batch = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : documents;
  const std::size_t pdf_single = argc > 3 ? std::strtoul(argv[3], nullptr, 10) : 20;
  const auto folder = std::filesystem::temp_directory_path() / "tarvena-bench-documents";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder / "docx");
  std::filesystem::create_directories(folder / "pdf");
  one_page_template().save(folder / "template.docx");

  // The clock starts before the template is loaded, so the document rate includes one load shared
  // by all renders; building and saving the template stay outside.
  auto start = Clock::now();
  const auto tpl = tarvena::docx::Template::load(folder / "template.docx");
  std::vector<Conversion> files;
  for (std::size_t i = 0; i < documents; ++i) {
    const auto path = folder / "docx" / fmt::format("Справка {}.docx", i);
    tpl.render_to(row(i), path);
    files.push_back({path, folder / "pdf" / fmt::format("Справка {}.pdf", i)});
  }
  const double docx_seconds = seconds_since(start);
  fmt::print("docx: {} documents in {:.2f} s, {:.0f} documents/s\n", documents, docx_seconds, documents / docx_seconds);

  if (!tarvena::docx::find_office_program()) {
    fmt::print("pdf: no office program on PATH, skipped\n");
    return 0;
  }
  if (pdf_batch > 0) {
    // Capped at the number of rendered files: 100 documents with a pdf_batch of 500 give a batch
    // of 100.
    const std::vector<Conversion> batch(files.begin(), files.begin() + std::min(pdf_batch, files.size()));
    double one_instance = 0;
    // The 1 must come first, because the pass with 0 divides one_instance by its own time: 60 s
    // against 20 s prints 3.00x. The 0 is not passed on; it leaves the new converter at its own
    // number of instances.
    for (const std::size_t instances : {std::size_t{1}, std::size_t{0}}) {
      tarvena::docx::PdfConverter converter;
      if (instances != 0) converter.set_instances(instances);
      start = Clock::now();
      converter.convert(batch);
      const double pdf_seconds = seconds_since(start);
      if (instances == 1) one_instance = pdf_seconds;
      fmt::print("pdf, batched starts, {} office program(s) at once: {} documents in {:.1f} s, {:.2f} documents/s{}\n",
                 converter.instances(), batch.size(), pdf_seconds, batch.size() / pdf_seconds,
                 instances == 0 ? fmt::format(" ({:.2f}x one program)", one_instance / pdf_seconds) : std::string());
    }
  }
  if (pdf_single > 0) {
    const std::size_t count = std::min(pdf_single, files.size());
    tarvena::docx::PdfConverter converter;
    converter.convert(files[0].docx, files[0].pdf);  // the profile is made once, outside the count
    start = Clock::now();
    for (std::size_t i = 0; i < count; ++i) converter.convert(files[i].docx, files[i].pdf);  // a start per file
    const double single_seconds = seconds_since(start);
    // Scales the mean time per file up to all documents: 20 files in 50 s make 2500 s for 1000.
    fmt::print("pdf, one converter start per file: {} documents in {:.1f} s, {:.2f} documents/s, {} documents "
               "extrapolated: {:.0f} s\n",
               count, single_seconds, count / single_seconds, documents, single_seconds / count * documents);
  }
  std::filesystem::remove_all(folder);
  return 0;
}
