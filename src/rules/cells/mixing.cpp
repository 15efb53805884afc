/*
 * Finds words that hold letters of both alphabets and wraps the cell's text in an error that lists
 * them. A byte scan first dismisses texts that cannot contain such a word; the rest are decoded
 * once, counting the letters of each alphabet per word, and each mixed word is handed to
 * word_report with its two counts. The counts decide which letters the report names.
 */
#include "rules/cells/mixing.h"

#include "rules/cells/error_text.h"
#include "rules/cells/letters.h"

namespace tarvena::rules {
namespace {

// A quick byte scan: a mixed word needs an ASCII letter and a Russian letter (lead byte D0
// or D1) somewhere in the text.
bool may_mix(std::string_view text) {
  bool latin = false;
  bool cyrillic = false;
  for (char ch : text) {
    const auto b = static_cast<unsigned char>(ch);
    latin |= (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
    // These lead bytes also begin letters outside the Russian block, so a hit only means that the
    // full scan must decide.
    cyrillic |= b == 0xD0 || b == 0xD1;
    if (latin && cyrillic) return true;
  }
  return false;
}

// The letters of one alphabet in a word, in order, joined by `separator`.
template <typename IsLetter>
void append_letters(std::string& out, std::string_view word, IsLetter is_letter, std::string_view separator) {
  bool first = true;
  for (std::size_t pos = 0; pos < word.size();) {
    const std::size_t start = pos;
    // decode has already moved pos on, so skipping a letter still advances the loop.
    if (!is_letter(decode(word, pos))) continue;
    if (!first) out += separator;
    out.append(word.substr(start, pos - start));
    first = false;
  }
}

std::string word_report(std::string_view word, std::size_t cyrillic, std::size_t latin) {
  const auto cyrillic_letters = [](char32_t c) { return is_cyrillic_letter(c); };
  const auto latin_letters = [](char32_t c) { return is_latin_letter(c); };
  std::string out = "Ошибка: в слове ";
  out += word;
  // With "Иванoв" the counts are 5 and 1, so only the Latin o is listed.
  if (cyrillic > latin) {
    out += " найдены английские буквы: ";
    append_letters(out, word, latin_letters, ",");
  } else if (latin > cyrillic) {
    out += " найдены русские буквы: ";
    append_letters(out, word, cyrillic_letters, ",");
  } else {
    out += " найдены русские буквы: ";
    append_letters(out, word, cyrillic_letters, ",");
    out += " и английские буквы: ";
    append_letters(out, word, latin_letters, ";");
  }
  return out;
}

}  // namespace

std::vector<std::string> find_mixing_alphabets(std::string_view text) {
  std::vector<std::string> reports;
  if (!may_mix(text)) return reports;
  std::size_t cyrillic = 0;
  std::size_t latin = 0;
  std::size_t word_start = 0;
  const auto end_word = [&](std::size_t word_end) {
    if (cyrillic > 0 && latin > 0) {
      reports.push_back(word_report(text.substr(word_start, word_end - word_start), cyrillic, latin));
    }
    cyrillic = 0;
    latin = 0;
  };
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t start = pos;
    const char32_t c = decode(text, pos);
    if (is_cyrillic_letter(c)) {
      ++cyrillic;
    } else if (is_latin_letter(c)) {
      ++latin;
    } else if (!is_word_character(c)) {
      // Digits and underscores fall through without ending the word, so "А1b" is one mixed word;
      // the separator itself stays out of it.
      end_word(start);
      word_start = pos;
    }
  }
  // The last word has no separator after it to close it.
  end_word(text.size());
  return reports;
}

Cell check_mixing(Cell cell) {
  if (!cell.is_text()) return cell;
  const std::vector<std::string> reports = find_mixing_alphabets(cell.as_text());
  if (reports.empty()) return cell;
  std::string out = "Ошибка: в тексте ";
  out += cell.as_text();
  out += " ";
  out += kMixingMarker;
  out += " ";
  for (std::size_t i = 0; i < reports.size(); ++i) {
    if (i > 0) out += "; ";
    out += reports[i];
  }
  return Cell(std::move(out));
}

}  // namespace tarvena::rules
