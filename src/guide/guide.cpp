/*
 * Finds guide sections by exact name and works on their Markdown in plain text passes: a title
 * cut, a terminal rendering by regular expressions, a search for quoted messages and a list of
 * picture paths. The message search first brings both texts to one form, so that layout does not
 * matter. Nothing is kept between calls except one compiled pattern.
 */
#include "guide/guide.h"

#include <algorithm>
#include <regex>

namespace tarvena::guide {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; }

// Each run of blanks one space, quote marks at line starts dropped, no blanks at the ends.
std::string collapsed(std::string_view text) {
  std::string out;
  bool at_line_start = true;
  bool pending_space = false;
  for (char c : text) {
    if (c == '\n') {
      at_line_start = true;
      pending_space = !out.empty();
      continue;
    }
    if (at_line_start && (c == '>' || is_blank(c))) {
      if (c == '>') pending_space = !out.empty();
      continue;
    }
    at_line_start = false;
    if (is_blank(c)) {
      pending_space = !out.empty();
      continue;
    }
    // The space is written just before the next kept character, so blanks at the end never reach
    // the output: "> a  b \n> c " gives "a b c".
    if (pending_space) out += ' ';
    pending_space = false;
    out += c;
  }
  return out;
}

}  // namespace

std::optional<std::string_view> section_text(std::string_view name) {
  for (const Section& s : sections()) {
    if (s.name == name) return s.markdown;
  }
  return std::nullopt;
}

std::string section_title(std::string_view markdown) {
  std::string_view line = markdown.substr(0, markdown.find('\n'));
  while (!line.empty() && (line.front() == '#' || line.front() == ' ')) line.remove_prefix(1);
  return std::string(line);
}

std::string plain_text(std::string_view markdown) {
  std::string text(markdown);
  text = std::regex_replace(text, std::regex(R"(!\[([^\]]*)\]\([^)]*\))"), "[Рисунок: $1]");
  // Must follow the picture step: "![a](b)" contains a link, and replacing that first would leave
  // "!a".
  text = std::regex_replace(text, std::regex(R"(\[([^\]]*)\]\([^)]*\))"), "$1");
  text = std::regex_replace(text, std::regex(R"(\*\*|`)"), "");
  text = std::regex_replace(text, std::regex(R"((^|\n)> ?)"), "$1    ");
  text = std::regex_replace(text, std::regex(R"((^|\n)#+ )"), "$1");
  return text;
}

bool explains(std::string_view markdown, std::string_view message) {
  const std::string needle = collapsed(message);
  // An empty needle would be found in every text, so a blank message counts as not explained.
  return !needle.empty() && collapsed(markdown).find(needle) != std::string::npos;
}

std::vector<std::string> picture_paths(std::string_view markdown) {
  std::vector<std::string> paths;
  // The path ends at the first blank, which leaves out a title: ![a](x.png "T") gives x.png.
  static const std::regex picture(R"(!\[[^\]]*\]\(([^)\s]+)[^)]*\))");
  const std::string text(markdown);
  for (auto it = std::sregex_iterator(text.begin(), text.end(), picture); it != std::sregex_iterator(); ++it) {
    paths.push_back((*it)[1].str());
  }
  return paths;
}

}  // namespace tarvena::guide
