// The C runtime's conversions between multibyte and wide characters, as UTF-8, linked into
// every Windows executable (cmake/windows.cmake). The C++ library turns a path given as a
// plain string into Windows' UTF-16 through mbrtowc and back through wcrtomb; the system's
// C runtime reads those bytes in its "C" locale, one byte a character, which garbles every
// Cyrillic file name. The program keeps all its text in UTF-8, so these two functions take
// UTF-8, whatever the locale. Characters beyond the 16-bit plane become surrogate pairs:
// mbrtowc gives the high half for the first three bytes and the low half for the fourth,
// wcrtomb writes nothing for a high half and all four bytes with the low one.
#ifdef _WIN32

#include <cerrno>
#include <cwchar>

namespace {

constexpr std::size_t kInvalid = static_cast<std::size_t>(-1);
constexpr std::size_t kIncomplete = static_cast<std::size_t>(-2);
constexpr unsigned kPendingLowHalf = 0x80000000u;

std::size_t invalid_sequence() {
  errno = EILSEQ;
  return kInvalid;
}

}  // namespace

extern "C" std::size_t mbrtowc(wchar_t* out, const char* in, std::size_t available, std::mbstate_t* state) {
  static std::mbstate_t internal_state;
  if (state == nullptr) state = &internal_state;
  if (in == nullptr) {
    *state = 0;
    return 0;
  }
  if (available == 0) return kIncomplete;
  const auto* bytes = reinterpret_cast<const unsigned char*>(in);
  const auto pending = static_cast<unsigned>(*state);
  if (pending & kPendingLowHalf) {
    if ((bytes[0] & 0xC0) != 0x80) return invalid_sequence();
    const char32_t code = ((pending & 0x7FFF) << 6) | (bytes[0] & 0x3F);
    if (out) *out = static_cast<wchar_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
    *state = 0;
    return 1;
  }
  const unsigned char lead = bytes[0];
  std::size_t length = 0;
  char32_t code = 0;
  if (lead < 0x80) {
    if (out) *out = lead;
    return lead != 0;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, code = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, code = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, code = lead & 0x07;
  } else {
    return invalid_sequence();
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (i >= available) return kIncomplete;
    if ((bytes[i] & 0xC0) != 0x80) return invalid_sequence();
    code = (code << 6) | (bytes[i] & 0x3F);
  }
  if (length < 4) {
    if (out) *out = static_cast<wchar_t>(code);
    return length;
  }
  if (code < 0x10000 || code > 0x10FFFF) return invalid_sequence();
  if (out) *out = static_cast<wchar_t>(0xD800 + ((code - 0x10000) >> 10));
  *state = static_cast<std::mbstate_t>(kPendingLowHalf | (code >> 6));
  return 3;
}

extern "C" std::size_t wcrtomb(char* out, wchar_t wide, std::mbstate_t* state) {
  static std::mbstate_t internal_state;
  if (state == nullptr) state = &internal_state;
  char ignored[4];
  if (out == nullptr) {
    out = ignored;
    wide = L'\0';
  }
  char32_t code = static_cast<char16_t>(wide);
  const auto high_half = static_cast<unsigned>(*state);
  if (code >= 0xD800 && code < 0xDC00) {
    *state = static_cast<std::mbstate_t>(code);
    return 0;
  }
  if (code >= 0xDC00 && code < 0xE000) {
    if (high_half == 0) return invalid_sequence();
    code = 0x10000 + ((high_half - 0xD800) << 10) + (code - 0xDC00);
    *state = 0;
  } else if (high_half != 0) {
    return invalid_sequence();
  }
  auto* bytes = reinterpret_cast<unsigned char*>(out);
  if (code < 0x80) {
    bytes[0] = static_cast<unsigned char>(code);
    return 1;
  }
  if (code < 0x800) {
    bytes[0] = static_cast<unsigned char>(0xC0 | (code >> 6));
    bytes[1] = static_cast<unsigned char>(0x80 | (code & 0x3F));
    return 2;
  }
  if (code < 0x10000) {
    bytes[0] = static_cast<unsigned char>(0xE0 | (code >> 12));
    bytes[1] = static_cast<unsigned char>(0x80 | ((code >> 6) & 0x3F));
    bytes[2] = static_cast<unsigned char>(0x80 | (code & 0x3F));
    return 3;
  }
  bytes[0] = static_cast<unsigned char>(0xF0 | (code >> 18));
  bytes[1] = static_cast<unsigned char>(0x80 | ((code >> 12) & 0x3F));
  bytes[2] = static_cast<unsigned char>(0x80 | ((code >> 6) & 0x3F));
  bytes[3] = static_cast<unsigned char>(0x80 | (code & 0x3F));
  return 4;
}

#endif  // _WIN32
