// Reading back what the document tests produce: paragraph texts of a .docx, pages and text
// of a PDF (poppler's pdfinfo and pdftotext).
#pragma once

#include <pugixml.hpp>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "docx/opc.h"
#include "docx/package.h"

namespace tarvena::testing {

inline void collect_paragraph_text(pugi::xml_node node, std::string& text) {
  for (auto child : node.children()) {
    const std::string_view name = child.name();
    if (name == "w:t") {
      text += child.text().get();
    } else if (name == "w:br") {
      text += std::string_view(child.attribute("w:type").value()) == "page" ? "\f" : "\n";
    } else if (name == "w:tab") {
      text += '\t';
    } else if (name != "w:p") {
      collect_paragraph_text(child, text);
    }
  }
}

// The text of every paragraph of a part in document order (nested ones after their
// parent); a line break reads "\n", a page break "\f", a tab "\t".
inline std::vector<std::string> paragraph_texts(const docx::Package& package, const std::string& part = "word/document.xml") {
  const auto document = docx::parse_part(package, part);
  std::vector<std::string> out;
  for (const auto& found : document.select_nodes("//w:p")) {
    std::string text;
    collect_paragraph_text(found.node(), text);
    out.push_back(text);
  }
  return out;
}

inline std::vector<std::string> paragraph_texts(const std::filesystem::path& file, const std::string& part = "word/document.xml") {
  return paragraph_texts(docx::Package::open(file), part);
}

// Output of a program run on one file ("pdfinfo", "pdftotext"); nothing when it is missing.
inline std::optional<std::string> run_tool(const std::string& command_line) {
  std::FILE* pipe = ::popen(command_line.c_str(), "r");
  if (pipe == nullptr) return std::nullopt;
  std::string out;
  char buffer[4096];
  while (const auto n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  if (::pclose(pipe) != 0) return std::nullopt;
  return out;
}

inline std::string quoted(const std::filesystem::path& path) {
  std::string out = "'";
  for (char c : path.string()) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

inline bool have_poppler() { return std::filesystem::exists("/usr/bin/pdfinfo") && std::filesystem::exists("/usr/bin/pdftotext"); }

inline int pdf_pages(const std::filesystem::path& pdf) {
  const auto info = run_tool("/usr/bin/pdfinfo " + quoted(pdf) + " 2>/dev/null");
  if (!info) return -1;
  const auto at = info->find("Pages:");
  return at == std::string::npos ? -1 : std::stoi(info->substr(at + 6));
}

// The text of a PDF, pages separated by "\f".
inline std::string pdf_text(const std::filesystem::path& pdf) {
  return run_tool("/usr/bin/pdftotext -enc UTF-8 " + quoted(pdf) + " - 2>/dev/null").value_or("");
}

}  // namespace tarvena::testing
