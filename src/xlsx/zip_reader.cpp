/*
 * Unpacks the parts of a workbook's zip package through libzip, inflating deflated ones itself,
 * and refuses packages that grow too large. The ZipReader constructor checks the path, the
 * signature and the declared sizes before a part can be opened. open() resolves a name with find()
 * and returns a ZipEntryStream, which read_all() drains for small parts. Bytes a stream delivers
 * pass through its count(), which tests the part's own limits and then adds to a total shared by
 * all streams of the reader. Streams keep a plain pointer to their reader, so it must outlive
 * their reading.
 */
#include "xlsx/zip_reader.h"

#include <algorithm>

#include <zip.h>

#include <array>
#include <cstring>
#include <fstream>

#include "base/errors.h"
#include "base/paths.h"
#include "xlsx/compression.h"

namespace tarvena::xlsx {

// ---------------------------------------------------------------------------------------
// Private functions
// ---------------------------------------------------------------------------------------

namespace {

// Compressed bytes read from the package at a time.
constexpr std::size_t kCompressedChunk = 1 << 18;

// The first bytes of an OLE compound file: an .xls, or an .xlsx protected by a password.
constexpr std::array<unsigned char, 8> kOleSignature = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

// A file shorter than eight bytes fails the read and counts as having no signature, which leaves
// the verdict on it to libzip.
bool has_ole_signature(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::array<char, 8> head{};
  if (!in.read(head.data(), head.size())) return false;
  return std::memcmp(head.data(), kOleSignature.data(), head.size()) == 0;
}

// Returns null on failure, with libzip's code in error_code. Windows goes through a source because
// path.c_str() is wide there and zip_open takes a narrow name.
zip* open_archive(const std::filesystem::path& path, int& error_code) {
  error_code = 0;
#ifdef _WIN32
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_win32w_create(path.c_str(), 0, -1, &error);
  zip* archive = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
  if (!archive) {
    // zip_open_from_source takes over the source only when it succeeds; after a failure it is
    // still ours and would leak.
    if (source) zip_source_free(source);
    error_code = zip_error_code_zip(&error);
  }
  zip_error_fini(&error);
  return archive;
#else
  return zip_open(path.c_str(), ZIP_RDONLY, &error_code);
#endif
}


}  // namespace

// ---------------------------------------------------------------------------------------
// Public functions
// ---------------------------------------------------------------------------------------

ZipReader::ZipReader(const std::filesystem::path& path, ZipLimits limits) : path_(path), limits_(limits) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (!std::filesystem::exists(status)) {
    // status() follows links, so a dangling link looks like a missing file; symlink_status()
    // examines the link itself and tells the two apart.
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(path, ec))) fail("ссылка ведёт к файлу, которого нет");
    throw FileNotFound("Файл не найден: " + to_utf8(path));
  }
  if (std::filesystem::is_directory(status)) fail("это папка, а не файл");
  // A named pipe or a device would make the reading wait forever or never end.
  if (!std::filesystem::is_regular_file(status)) fail("это не обычный файл");
  // Tested before libzip sees the file, so that the user learns what to do with it instead of
  // getting the general message below.
  if (has_ole_signature(path)) {
    fail("файл защищён паролем или сохранён в старом формате (.xls); сохраните его как книгу Excel (.xlsx)");
  }
  int code = 0;
  archive_ = open_archive(path, code);
  if (!archive_) fail("файл не является книгой Excel (.xlsx) или повреждён");

  // Declared sizes may lie, so reads count bytes again; this only refuses obvious bombs early.
  const zip_int64_t entries = zip_get_num_entries(archive_, 0);
  std::uint64_t declared = 0;
  for (zip_int64_t i = 0; i < entries; ++i) {
    zip_stat_t st;
    // An entry without a declared size adds nothing here; its bytes are still counted when it is
    // read.
    if (zip_stat_index(archive_, static_cast<zip_uint64_t>(i), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE)) {
      declared += st.size;
    }
  }
  if (declared > limits_.max_total_size) {
    // The destructor does not run when a constructor throws, so the archive must be released by
    // hand before fail().
    zip_discard(archive_);
    archive_ = nullptr;
    fail("распакованное содержимое файла слишком велико");
  }
}

ZipReader::~ZipReader() {
  if (archive_) zip_discard(archive_);
}

void ZipReader::fail(std::string_view reason) const {
  throw NotAWorkbook("Не удалось прочитать файл «" + to_utf8(path_.filename()) + "»: " + std::string(reason));
}

// The exact match goes first because names may differ only in case: with "A.xml" and "a.xml" both
// stored, asking for "a.xml" must give that one. The stored spelling is returned so that open()
// can use it for exact lookups.
std::optional<std::string> ZipReader::find(std::string_view name) const {
  const std::string key(name);
  zip_int64_t index = zip_name_locate(archive_, key.c_str(), ZIP_FL_ENC_RAW);
  if (index < 0) index = zip_name_locate(archive_, key.c_str(), ZIP_FL_NOCASE | ZIP_FL_ENC_RAW);
  if (index < 0) return std::nullopt;
  const char* stored = zip_get_name(archive_, static_cast<zip_uint64_t>(index), ZIP_FL_ENC_RAW);
  return stored ? std::optional<std::string>(stored) : std::nullopt;
}

std::vector<std::string> ZipReader::part_names() const {
  std::vector<std::string> names;
  const zip_int64_t entries = zip_get_num_entries(archive_, 0);
  for (zip_int64_t i = 0; i < entries; ++i) {
    if (const char* name = zip_get_name(archive_, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW)) names.emplace_back(name);
  }
  return names;
}

ZipEntryStream ZipReader::open(std::string_view name) {
  const auto stored = find(name);
  if (!stored) fail("в пакете нет части " + std::string(name));
  // A field of st means something only when its bit in st.valid is set, hence the test before each
  // use.
  zip_stat_t st;
  if (zip_stat(archive_, stored->c_str(), ZIP_FL_ENC_RAW, &st) != 0) fail("часть " + *stored + " повреждена");
  if ((st.valid & ZIP_STAT_SIZE) && st.size > limits_.max_entry_size) fail("часть " + *stored + " слишком велика");
  if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) fail("файл защищён паролем");
  // Deflated parts (nearly all) are inflated by us from their compressed bytes.
  const bool deflated = (st.valid & ZIP_STAT_COMP_METHOD) && st.comp_method == ZIP_CM_DEFLATE;
  // With ZIP_FL_COMPRESSED libzip hands over the raw deflate bytes and does not verify their
  // content, so the expected CRC and length travel with the stream.
  zip_file* file = zip_fopen(archive_, stored->c_str(), ZIP_FL_ENC_RAW | (deflated ? ZIP_FL_COMPRESSED : 0));
  if (!file) {
    const int code = zip_error_code_zip(zip_get_error(archive_));
    if (code == ZIP_ER_NOPASSWD || code == ZIP_ER_WRONGPASSWD || code == ZIP_ER_ENCRNOTSUPP) {
      fail("файл защищён паролем");
    }
    fail("часть " + *stored + " не читается");
  }
  // An unknown compressed size becomes 0, and count() then lets the part grow to ratio_grace bytes
  // and no further.
  const std::uint64_t compressed = (st.valid & ZIP_STAT_COMP_SIZE) ? st.comp_size : 0;
  const std::uint64_t declared = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
  std::unique_ptr<ZipEntryStream::Deflated> inflating;
  if (deflated) {
    inflating = std::make_unique<ZipEntryStream::Deflated>();
    inflating->inflater = std::make_unique<Inflater>();
    // A small part gets a buffer of its size; the buffer is only ever written before read.
    inflating->input_size = compressed > 0 ? std::clamp<std::size_t>(compressed, 4096, kCompressedChunk) : kCompressedChunk;
    // The size lies between 4096 and 262144 bytes: a part of 1000 compressed bytes gets 4096, one
    // of 100000 gets 100000, and one of 1 MiB gets 262144 and is fed in several rounds.
    inflating->input = std::make_unique_for_overwrite<char[]>(inflating->input_size);
    inflating->check_crc = (st.valid & ZIP_STAT_CRC) != 0;
    inflating->expected_crc = st.crc;
    inflating->check_size = (st.valid & ZIP_STAT_SIZE) != 0;
    inflating->declared_size = st.size;
  }
  return ZipEntryStream(*this, file, *stored, compressed, declared, std::move(inflating));
}

std::string ZipReader::read_all(std::string_view name) {
  ZipEntryStream stream = open(name);
  std::string out;
  char buffer[64 * 1024];
  while (const std::size_t n = stream.read(buffer, sizeof buffer)) {
    // Tested before appending, so the text never grows past the limit, whatever size was declared.
    if (out.size() + n > limits_.max_small_part) fail("часть " + std::string(name) + " слишком велика");
    out.append(buffer, n);
  }
  return out;
}

// The total covers the reader's whole life: a part read twice is counted twice.
void ZipReader::count_inflated(std::uint64_t bytes) {
  total_inflated_ += bytes;
  if (total_inflated_ > limits_.max_total_size) fail("распакованное содержимое файла слишком велико");
}

ZipEntryStream::ZipEntryStream(ZipReader& owner, zip_file* file, std::string name, std::uint64_t compressed_size,
                               std::uint64_t size_hint, std::unique_ptr<Deflated> deflated)
    : owner_(&owner),
      file_(file),
      name_(std::move(name)),
      compressed_size_(compressed_size),
      size_hint_(size_hint),
      deflated_(std::move(deflated)) {}

// The running count moves along, so limits continue where they stood. Clearing the other's file_
// leaves one owner to close it.
ZipEntryStream::ZipEntryStream(ZipEntryStream&& other) noexcept
    : owner_(other.owner_),
      file_(other.file_),
      name_(std::move(other.name_)),
      compressed_size_(other.compressed_size_),
      size_hint_(other.size_hint_),
      inflated_(other.inflated_),
      deflated_(std::move(other.deflated_)) {
  other.file_ = nullptr;
}

ZipEntryStream::~ZipEntryStream() {
  if (file_) zip_fclose(file_);
}

std::size_t ZipEntryStream::read(char* buffer, std::size_t size) {
  if (deflated_) return count(read_deflated(buffer, size));
  const zip_int64_t n = zip_fread(file_, buffer, size);
  if (n < 0) owner_->fail("часть " + name_ + " повреждена");
  return count(static_cast<std::size_t>(n));
}

// Returns 0 only at the end of the part or for a zero `size`; otherwise it keeps feeding input
// until some output appears.
std::size_t ZipEntryStream::read_deflated(char* buffer, std::size_t size) {
  Deflated& d = *deflated_;
  std::size_t produced = 0;
  try {
    while (size != 0 && !d.inflater->finished()) {
      // Inflated bytes may wait inside the inflater: they come before any new input is read.
      produced = d.inflater->inflate(buffer, size);
      if (produced != 0 || d.inflater->finished()) break;
      // No output from an unfinished stream is taken as a need for input. If the package has none
      // left, the part is cut short.
      const zip_int64_t n = zip_fread(file_, d.input.get(), d.input_size);
      if (n < 0) owner_->fail("часть " + name_ + " повреждена");
      if (n == 0) owner_->fail("часть " + name_ + " обрывается");
      d.inflater->give(d.input.get(), static_cast<std::size_t>(n));
    }
  } catch (const DeflateError&) {
    owner_->fail("часть " + name_ + " повреждена");
  }
  // The last bytes are returned by one call and checked by the next, because count() adds them to
  // inflated_ only after this method returns. A caller that stops before getting 0 therefore skips
  // the check.
  if (produced == 0 && d.inflater->finished()) {
    // The end: what was inflated must be what the package declares.
    if ((d.check_crc && d.inflater->crc() != d.expected_crc) || (d.check_size && inflated_ != d.declared_size)) {
      owner_->fail("часть " + name_ + " повреждена");
    }
  }
  return produced;
}

// With the default limits, a part of 100 KiB compressed may grow to 20480000 bytes (200 times),
// while one of 10 KiB is held by the 4 MiB grace, as 200 times its size is less. The bytes are
// already in the caller's buffer when a limit throws.
std::size_t ZipEntryStream::count(std::size_t got) {
  inflated_ += got;
  const ZipLimits& limits = owner_->limits_;
  if (inflated_ > limits.max_entry_size) owner_->fail("часть " + name_ + " слишком велика");
  if (inflated_ > limits.ratio_grace &&
      static_cast<double>(inflated_) > limits.max_ratio * static_cast<double>(compressed_size_)) {
    owner_->fail("часть " + name_ + " сжата подозрительно сильно");
  }
  owner_->count_inflated(got);
  return got;
}

}  // namespace tarvena::xlsx
