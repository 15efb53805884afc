/*
 * Keeps a zip archive in memory as an ordered list of named parts and writes it back as a new
 * archive. Both ways of opening build a shared Source and hand it to read, which checks sizes,
 * ratios and names before inflating each part. index_ maps a name to its position in entries_, so
 * the two must change together. When saving, parts untouched since reading are copied from the
 * source archive and the others come from memory, all into a temporary file that is renamed at the
 * end.
 */
#include "docx/package.h"

#include <zip.h>

#include <fmt/format.h>

#include <cerrno>
#include <random>
#include <system_error>

#include "base/paths.h"
#include "base/written_files.h"

namespace tarvena::docx {

// The opened source archive; unchanged entries are copied from it when saving, so it stays
// open as long as any package made from it lives.
struct Package::Source {
  zip_t* archive = nullptr;
  // The archive reads from this buffer without owning it, so it must stay unchanged while the
  // archive is open; the destructor closes the archive before the members are destroyed.
  std::string bytes;  // backing store of a package read from memory
  ~Source() {
    if (archive != nullptr) zip_discard(archive);
  }
};

// ---------------------------------------------------------------------------------------
// Private functions
// ---------------------------------------------------------------------------------------
namespace {

// Entries are stamped with a fixed time so that the same input gives the same bytes.
constexpr time_t kEntryTime = 1577836800;  // 2020-01-01

std::string zip_error_text(zip_error_t* error) { return zip_error_strerror(error); }

// Reads one entry completely; the CRC is checked when the end is reached. The declared
// size is only a claim until the data is there (a file of a few hundred bytes may declare
// a part of hundreds of megabytes, and a compressed size to match): the buffer grows with
// what is actually inflated, up to the declared size.
std::string read_entry(zip_t* archive, zip_uint64_t index, std::size_t size, std::string_view name) {
  zip_file_t* file = zip_fopen_index(archive, index, 0);
  if (file == nullptr) {
    throw DamagedDocument(fmt::format("Часть «{}» не читается: {}", name, zip_strerror(archive)));
  }
  constexpr std::size_t kFirstBlock = 64u << 10;
  std::string data;
  std::size_t filled = 0;
  bool failed = false;
  while (true) {
    // Doubles the buffer when full: a declared 200,000 bytes gives 65,536, then 131,072, then
    // 200,000.
    if (filled == data.size() && data.size() < size) {
      data.resize(std::min(size, std::max(kFirstBlock, data.size() * 2)));
    }
    char probe[1];
    // Once the declared size is filled, one more byte is asked for. That read must return 0: it
    // reaches the end, where the CRC is checked, and a byte it yields means the entry is longer
    // than declared.
    char* target = filled < data.size() ? data.data() + filled : probe;
    const zip_uint64_t want = filled < data.size() ? data.size() - filled : 1;
    const zip_int64_t got = zip_fread(file, target, want);
    if (got < 0) {
      failed = true;
      break;
    }
    if (got == 0) break;
    if (filled >= size) {  // more data than declared
      failed = true;
      break;
    }
    filled += static_cast<std::size_t>(got);
  }
  zip_fclose(file);
  if (failed || filled != size) throw DamagedDocument(fmt::format("Часть «{}» повреждена", name));
  return data;
}

// `temporary`: the file written first beside `path`, whose longer name may be the one refused.
[[noreturn]] void throw_save_error(int system_error, const std::filesystem::path& path,
                                   const std::filesystem::path& temporary = {}) {
  const std::string text = fmt::format("Не удалось сохранить файл {}: {}", to_utf8(path),
                                       std::error_code(system_error, std::generic_category()).message());
  // Path length is looked at before the error code, so an overlong path is reported as such
  // whatever code the system gave.
  if (is_overlong_path(path) || is_overlong_path(temporary)) throw PathTooLong(text);
  switch (system_error) {
    case EACCES:
    case EPERM:
    case EBUSY:
    case ETXTBSY:
    case EROFS: throw SaveLocked(text);
    case ENOENT:
    case ENOTDIR: throw SavePathError(text);
    case ENAMETOOLONG: throw PathTooLong(text);
    default: throw FileError(text);
  }
}

// The file sits in the target's own folder so that the final rename need not cross file systems; a
// random name of 16 hex digits keeps parallel saves apart.
std::filesystem::path temporary_sibling(const std::filesystem::path& target) {
  static thread_local std::mt19937_64 random{std::random_device{}()};
  return target.parent_path() / fmt::format(".tarvena-{:016x}.tmp", random());
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Public functions
// ---------------------------------------------------------------------------------------

Package::Package() = default;
Package::~Package() = default;
// Copies share the source archive and the part contents. set swaps a part's string instead of
// changing it, so a copy is not affected by later edits.
Package::Package(const Package&) = default;
Package& Package::operator=(const Package&) = default;
Package::Package(Package&&) noexcept = default;
Package& Package::operator=(Package&&) noexcept = default;

Package Package::open(const std::filesystem::path& path, const PackageLimits& limits) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) throw FileNotFound(fmt::format("Файл не найден: {}", to_utf8(path)));
  if (std::filesystem::is_directory(path, ec)) throw FileError(fmt::format("Это папка, а не файл: {}", to_utf8(path)));
  // A named pipe or a device would keep the run waiting for data that never comes.
  if (!std::filesystem::is_regular_file(path, ec)) {
    throw DamagedDocument(fmt::format("Это не обычный файл: {}", to_utf8(path)));
  }
  int code = 0;
  // libzip takes names in UTF-8 on every system.
  zip_t* archive = zip_open(to_utf8(path).c_str(), ZIP_RDONLY, &code);
  if (archive == nullptr) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const int system_error = zip_error_code_system(&error);
    const std::string text = fmt::format("Файл {} не открывается как документ: {}", to_utf8(path), zip_error_text(&error));
    zip_error_fini(&error);
    // A refused permission says nothing about the contents, so it is reported as FileError; other
    // failures count as a damaged document.
    if (code == ZIP_ER_OPEN || code == ZIP_ER_READ) {
      if (system_error == EACCES || system_error == EPERM) throw FileError(text);
    }
    throw DamagedDocument(text);
  }
  auto source = std::make_shared<Source>();
  source->archive = archive;
  return read(std::move(source), limits);
}

Package Package::from_bytes(std::string bytes, const PackageLimits& limits) {
  auto source = std::make_shared<Source>();
  // Moved into place before its address is taken: moving a short string afterwards could relocate
  // its bytes.
  source->bytes = std::move(bytes);
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(source->bytes.data(), source->bytes.size(), 0, &error);
  if (buffer == nullptr) {
    zip_error_fini(&error);
    throw DamagedDocument("Не удалось прочитать документ из памяти");
  }
  source->archive = zip_open_from_source(buffer, ZIP_RDONLY, &error);
  if (source->archive == nullptr) {
    // Only a successful open takes over the buffer source; after a failure it must still be freed
    // here, and the error text copied before zip_error_fini.
    zip_source_free(buffer);
    const std::string text = fmt::format("Документ повреждён: {}", zip_error_text(&error));
    zip_error_fini(&error);
    throw DamagedDocument(text);
  }
  zip_error_fini(&error);
  return read(std::move(source), limits);
}

Package Package::read(std::shared_ptr<Source> source, const PackageLimits& limits) {
  Package package;
  zip_t* archive = source->archive;
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  if (count < 0 || static_cast<std::size_t>(count) > limits.max_entries) {
    throw DamagedDocument("В документе слишком много частей");
  }
  std::size_t total = 0;
  std::size_t compressed = 0;
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME) ||
        !(stat.valid & ZIP_STAT_SIZE)) {
      throw DamagedDocument("Оглавление документа повреждено");
    }
    const std::string name = stat.name;
    // Size checks come before read_entry, so a part past a limit is not inflated. The running
    // total is tested after each addition, which stops it long before it could overflow.
    if (stat.size > limits.max_entry_size) throw DamagedDocument(fmt::format("Часть «{}» слишком велика", name));
    total += static_cast<std::size_t>(stat.size);
    if (total > limits.max_total_size) throw DamagedDocument("Документ слишком велик");
    // Many small parts, each under the size where its own ratio is looked at, together.
    compressed += (stat.valid & ZIP_STAT_COMP_SIZE) ? static_cast<std::size_t>(stat.comp_size) : stat.size;
    // An unknown compressed size was counted as the full size, a ratio of 1. Division drops the
    // fraction: with a max_ratio of 100, 1,009 bytes from 10 give 100 and pass, 1,010 give 101 and
    // fail. The maximum with 1 prevents dividing by zero.
    if (total > limits.whole_ratio_checked_size && total / std::max<std::size_t>(compressed, 1) > limits.max_ratio) {
      throw DamagedDocument("Документ сжат подозрительно сильно");
    }
    if ((stat.valid & ZIP_STAT_COMP_SIZE) && stat.size > limits.ratio_checked_size &&
        stat.size / std::max<zip_uint64_t>(stat.comp_size, 1) > limits.max_ratio) {
      throw DamagedDocument(fmt::format("Часть «{}» сжата подозрительно сильно", name));
    }
    // index_ holds one position per name, so a second entry of the same name could not be reached.
    if (package.index_.contains(name)) throw DamagedDocument(fmt::format("Часть «{}» повторяется", name));
    Entry entry{name, nullptr, i};
    entry.data = std::make_shared<const std::string>(
        name.ends_with('/') ? std::string() : read_entry(archive, static_cast<zip_uint64_t>(i), stat.size, name));
    package.index_.emplace(name, package.entries_.size());
    package.entries_.push_back(std::move(entry));
  }
  package.source_ = std::move(source);
  return package;
}

std::vector<std::string> Package::names() const {
  std::vector<std::string> out;
  out.reserve(entries_.size());
  for (const auto& entry : entries_) out.push_back(entry.name);
  return out;
}

const Package::Entry* Package::find(std::string_view name) const {
  auto it = index_.find(name);
  return it == index_.end() ? nullptr : &entries_[it->second];
}

bool Package::has(std::string_view name) const { return find(name) != nullptr; }

// The reference is only sure to stay valid until the part is set again or the package goes away;
// copy the text if it must outlast an edit.
const std::string& Package::part(std::string_view name) const {
  const Entry* entry = find(name);
  if (entry == nullptr) throw DamagedDocument(fmt::format("В документе нет части «{}»", name));
  return *entry->data;
}

void Package::set(std::string_view name, std::string data) {
  auto it = index_.find(name);
  if (it == index_.end()) {
    index_.emplace(std::string(name), entries_.size());
    entries_.push_back(Entry{std::string(name), std::make_shared<const std::string>(std::move(data)), -1});
    return;
  }
  Entry& entry = entries_[it->second];
  entry.data = std::make_shared<const std::string>(std::move(data));
  // Without this, save would copy the old bytes from the source archive.
  entry.source_index = -1;
}

void Package::save(const std::filesystem::path& path) const {
  std::error_code ec;
  const auto folder = path.parent_path();
  if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) throw_save_error(ENOENT, path);
  const auto temporary = temporary_sibling(path);
  int code = 0;
  zip_t* out = zip_open(to_utf8(temporary).c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (out == nullptr) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const int system_error = zip_error_code_system(&error);
    zip_error_fini(&error);
    throw_save_error(system_error != 0 ? system_error : EIO, path, temporary);
  }

  auto fail = [&](zip_error_t* error) {
    // The code is read first because the error belongs to `out`, which zip_discard frees. Errors
    // without a system code are reported as EIO. The lambda ends by throwing, so callers need no
    // return after it.
    const int system_error = zip_error_code_system(error);
    zip_discard(out);
    std::filesystem::remove(temporary, ec);
    throw_save_error(system_error != 0 ? system_error : EIO, path, temporary);
  };
  for (const Entry& entry : entries_) {
    if (entry.name.ends_with('/')) {
      if (zip_dir_add(out, entry.name.c_str(), ZIP_FL_ENC_UTF_8) < 0) fail(zip_get_error(out));
      continue;
    }
    zip_source_t* data = nullptr;
    if (entry.source_index >= 0 && source_ != nullptr) {
      data = zip_source_zip(out, source_->archive, static_cast<zip_uint64_t>(entry.source_index), 0, 0, -1);
    } else {
      // libzip reads the buffer only in zip_close, so the bytes must live until then; entries_
      // holds them and save does not change it.
      data = zip_source_buffer(out, entry.data->data(), entry.data->size(), 0);
    }
    if (data == nullptr) fail(zip_get_error(out));
    const zip_int64_t index = zip_file_add(out, entry.name.c_str(), data, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      // zip_file_add takes over the source only on success.
      zip_source_free(data);
      fail(zip_get_error(out));
    }
    zip_file_set_mtime(out, static_cast<zip_uint64_t>(index), kEntryTime, 0);
  }
  // The archive is written here. On failure `out` stays open, so fail may still discard it; after
  // success it is gone, which is why a rename error below is handled separately.
  if (zip_close(out) != 0) fail(zip_get_error(out));
  // Renaming last means that a failure while writing leaves an earlier file at `path` as it was.
  std::filesystem::rename(temporary, path, ec);
  if (ec) {
    const int system_error = ec.value();
    std::filesystem::remove(temporary, ec);
    throw_save_error(system_error, path, temporary);
  }
  // Reached only when the file stands complete under its final name.
  note_written_file(path);
}

}  // namespace tarvena::docx
