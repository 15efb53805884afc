// The user guide (docs/guide): one Markdown section per tab plus the introduction, compiled
// into the program so that the window and tarvena-cli show it without looking for files.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvena::guide {

// The names of the sections that belong to no operation tab; a tab's section is named by
// its command (the file docs/guide/<command>.md).
inline constexpr std::string_view kIntroduction = "README";
inline constexpr std::string_view kAbout = "about";

struct Section {
  std::string_view name;      // file name without ".md"
  std::string_view markdown;  // the file's text
};

// Every section of docs/guide, by file name.
const std::vector<Section>& sections();

// The Markdown of a section; nothing when no section has that name.
std::optional<std::string_view> section_text(std::string_view name);

// The section's heading: its first line, without the "# ".
std::string section_title(std::string_view markdown);

// The section as text for a terminal: pictures become "[Рисунок: …]", links their text,
// emphasis marks and quote marks dropped.
std::string plain_text(std::string_view markdown);

// Whether a message's text appears in the section, whatever the line breaks and runs of
// blanks (the guide quotes messages as blockquotes, over several lines).
bool explains(std::string_view markdown, std::string_view message);

// The relative paths of the pictures the section shows, in order.
std::vector<std::string> picture_paths(std::string_view markdown);

}  // namespace tarvena::guide
