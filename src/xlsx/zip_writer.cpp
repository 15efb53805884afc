#include "xlsx/zip_writer.h"

#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <system_error>

#include "base/errors.h"
#include "base/paths.h"
#include "base/user_files.h"
#include "xlsx/compression.h"

namespace tarvena::xlsx {

// The data of one entry, read by libzip when the archive is closed: either plain data that
// libzip compresses, or a deflate stream with its CRC and length, copied as it is.
struct ZipWriter::Source {
  std::vector<CompressedPiece> pieces;  // plain data keeps crc and size unused
  std::vector<zip_uint64_t> lengths;    // bytes of each piece
  zip_uint64_t total = 0;
  bool compressed = false;
  std::uint32_t crc = 0;
  std::uint64_t size = 0;  // length of the data the stream holds
  zip_error_t error{};

  std::size_t piece = 0;  // reading position: piece and offset inside it
  zip_uint64_t offset = 0;
  bool positioned = false;  // whether the current file piece is read from where it stands

  void rewind() {
    piece = 0;
    offset = 0;
    positioned = false;
  }

  zip_int64_t read(char* out, zip_uint64_t length) {
    zip_uint64_t done = 0;
    while (done < length && piece < pieces.size()) {
      const zip_uint64_t left = lengths[piece] - offset;
      if (left == 0) {
        ++piece;
        offset = 0;
        positioned = false;
        continue;
      }
      const zip_uint64_t n = std::min(left, length - done);
      const CompressedPiece& p = pieces[piece];
      if (p.file) {
        if (!positioned && std::fseek(p.file, static_cast<long>(offset), SEEK_SET) != 0) {
          zip_error_set(&error, ZIP_ER_SEEK, errno);
          return -1;
        }
        positioned = true;
        if (std::fread(out + done, 1, n, p.file) != n) {
          zip_error_set(&error, ZIP_ER_READ, errno);
          return -1;
        }
      } else {
        std::memcpy(out + done, p.bytes.data() + offset, n);
      }
      offset += n;
      done += n;
    }
    return static_cast<zip_int64_t>(done);
  }
};

struct DeflatedFile::Stream {
  Deflater deflater;
};

// ---------------------------------------------------------------------------------------
// Private functions
// ---------------------------------------------------------------------------------------
namespace {

// 1980-01-01, the earliest date a zip entry can carry. libzip converts the time with the
// local time zone, so it is built in local time too; noon keeps any zone on that day.
time_t fixed_entry_time() {
  std::tm tm{};
  tm.tm_year = 80;
  tm.tm_mon = 0;
  tm.tm_mday = 1;
  tm.tm_hour = 12;
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

zip_uint64_t file_size(std::FILE* file) {
  if (std::fflush(file) != 0 || std::fseek(file, 0, SEEK_END) != 0) throw FileError("cannot measure a temporary file");
  const long size = std::ftell(file);
  if (size < 0) throw FileError("cannot measure a temporary file");
  return static_cast<zip_uint64_t>(size);
}

[[noreturn]] void throw_zip_error(zip_error_t* error, const std::string& what) {
  const std::string text = what + ": " + zip_error_strerror(error);
  const int system_code = zip_error_system_type(error) == ZIP_ET_SYS ? zip_error_code_system(error) : 0;
  if (system_code != 0) throw std::system_error(system_code, std::generic_category(), text);
  throw FileError(text);
}

// libzip asks this callback for the entry's size and data.
zip_int64_t source_callback(void* user, void* data, zip_uint64_t length, zip_source_cmd_t command) {
  auto& source = *static_cast<ZipWriter::Source*>(user);
  switch (command) {
    case ZIP_SOURCE_OPEN:
      source.rewind();
      return 0;
    case ZIP_SOURCE_READ: return source.read(static_cast<char*>(data), length);
    case ZIP_SOURCE_CLOSE: return 0;
    case ZIP_SOURCE_STAT: {
      auto* st = static_cast<zip_stat_t*>(data);
      zip_stat_init(st);
      st->comp_size = source.total;
      st->size = source.compressed ? source.size : source.total;
      st->comp_method = source.compressed ? ZIP_CM_DEFLATE : ZIP_CM_STORE;
      st->encryption_method = ZIP_EM_NONE;
      st->mtime = fixed_entry_time();
      st->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD | ZIP_STAT_MTIME;
      if (source.compressed) {
        st->crc = source.crc;
        st->valid |= ZIP_STAT_CRC;
      }
      return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR: return zip_error_to_data(&source.error, data, length);
    case ZIP_SOURCE_FREE: return 0;
    case ZIP_SOURCE_SUPPORTS: return ZIP_SOURCE_SUPPORTS_READABLE;
    default:
      zip_error_set(&source.error, ZIP_ER_OPNOTSUPP, 0);
      return -1;
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Public functions
// ---------------------------------------------------------------------------------------

CompressedPiece compress_piece(std::string_view text, bool last) {
  CompressedPiece piece;
  try {
    piece.bytes = deflate_text(text, last);
  } catch (const DeflateError&) {
    throw FileError("cannot compress a package part");
  }
  piece.crc = crc32_update(0, text);
  piece.size = text.size();
  return piece;
}

DeflatedFile::DeflatedFile() : stream_(std::make_unique<Stream>()), file_(open_temporary_file()) {
  if (!file_) throw FileError("cannot create a temporary file");
  std::setvbuf(file_, nullptr, _IOFBF, 1 << 18);
}

DeflatedFile::~DeflatedFile() { std::fclose(file_); }

void DeflatedFile::write_out() {
  if (out_.empty()) return;
  // The file may have been read since the last write (a package saved before this part was
  // finished): C streams need a seek between reading and writing, and it goes on at the end.
  if (std::fseek(file_, 0, SEEK_END) != 0 || std::fwrite(out_.data(), 1, out_.size(), file_) != out_.size()) {
    throw FileError("cannot write a temporary file");
  }
  out_.clear();
}

void DeflatedFile::write(std::string_view data) {
  if (!stream_) stream_ = std::make_unique<Stream>();
  crc_ = crc32_update(crc_, data);
  size_ += data.size();
  try {
    stream_->deflater.write(data, out_);
  } catch (const DeflateError&) {
    throw FileError("cannot compress a package part");
  }
  // Compressed bytes go to the file in large writes, never held beyond a few blocks.
  if (out_.size() >= (1u << 18)) write_out();
}

void DeflatedFile::release_memory() {
  if (stream_) {
    try {
      stream_->deflater.flush(out_, false);
    } catch (const DeflateError&) {
      throw FileError("cannot compress a package part");
    }
    stream_.reset();
  }
  write_out();
  out_ = std::string();
}

CompressedPiece DeflatedFile::piece() {
  release_memory();
  if (std::fflush(file_) != 0) throw FileError("cannot write a temporary file");
  CompressedPiece piece;
  piece.file = file_;
  piece.crc = crc_;
  piece.size = size_;
  return piece;
}

ZipWriter::ZipWriter(const std::filesystem::path& file) {
  int code = 0;
  archive_ = zip_open(to_utf8(file).c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (archive_) return;
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  const std::string text = std::string("cannot create ") + to_utf8(file) + ": " + zip_error_strerror(&error);
  const int system_code = zip_error_system_type(&error) == ZIP_ET_SYS ? zip_error_code_system(&error) : 0;
  zip_error_fini(&error);
  if (system_code != 0) throw std::system_error(system_code, std::generic_category(), text);
  throw FileError(text);
}

ZipWriter::~ZipWriter() {
  if (archive_) zip_discard(archive_);
  for (Source& source : sources_) zip_error_fini(&source.error);
}

void ZipWriter::add(std::string_view name, std::string data) {
  std::vector<CompressedPiece> pieces;
  pieces.push_back(compress_piece(data, true));
  add_compressed(name, std::move(pieces));
}

void ZipWriter::add_compressed(std::string_view name, std::vector<CompressedPiece> pieces) {
  Source& source = sources_.emplace_back();
  zip_error_init(&source.error);
  source.compressed = true;
  for (const CompressedPiece& piece : pieces) {
    source.lengths.push_back(piece.file ? file_size(piece.file) : piece.bytes.size());
    source.total += source.lengths.back();
    source.crc = crc32_combine(source.crc, piece.crc, piece.size);
    source.size += piece.size;
  }
  source.pieces = std::move(pieces);
  add_source(name, source);
}

void ZipWriter::add_source(std::string_view name, Source& source) {
  zip_source_t* zs = zip_source_function(archive_, source_callback, &source);
  if (!zs) throw_zip_error(zip_get_error(archive_), "cannot add an entry");
  const zip_int64_t index = zip_file_add(archive_, std::string(name).c_str(), zs, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
  if (index < 0) {
    zip_source_free(zs);
    throw_zip_error(zip_get_error(archive_), "cannot add an entry");
  }
  // Every entry arrives deflated: libzip copies it as it is.
  const auto i = static_cast<zip_uint64_t>(index);
  if (zip_set_file_compression(archive_, i, ZIP_CM_DEFLATE, 0) != 0 ||
      zip_file_set_mtime(archive_, i, fixed_entry_time(), 0) != 0) {
    throw_zip_error(zip_get_error(archive_), "cannot add an entry");
  }
}

void ZipWriter::close() {
  if (zip_close(archive_) != 0) throw_zip_error(zip_get_error(archive_), "cannot write the package");
  archive_ = nullptr;
}

}  // namespace tarvena::xlsx
