/*
 * Turns a Word package into a template that can be filled many times without parsing XML again.
 * Loading takes the body and its related headers, footers and notes, replaces each {{name}} in a
 * paragraph's text with a numbered marker, serialises the part and cuts it at the markers into
 * literals and slot numbers. Rendering converts the values to markup, checks the total size and
 * joins literals and values into a copy of the package. Slot numbers are shared by all parts of a
 * template, while converted values are kept per part because the namespace prefix may differ.
 * Compiling must be complete before anything is rendered.
 */
#include "docx/template.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <functional>

#include "base/utf8.h"
#include "docx/opc.h"

namespace tarvena::docx {

// ---------------------------------------------------------------------------------------
// Private functions
// ---------------------------------------------------------------------------------------
namespace {

// A placeholder found in the text of one paragraph: [begin, end) in that text.
struct Placeholder {
  // Byte offsets, braces included: in "a {{x}} b" the placeholder is [2, 7).
  std::size_t begin = 0;
  std::size_t end = 0;
  std::string name;
};

// A text element of a paragraph and where its text starts in the paragraph's text.
struct TextPiece {
  pugi::xml_node node;
  std::size_t start = 0;
  std::string text;
};

// Slots are marked in the serialised part by two code points of the last private-use plane,
// chosen so that they do not occur in the part itself.
struct Markers {
  std::string open;
  std::string close;
};

// The base drops by two, so candidate pairs do not overlap: 10FFFD with 10FFFC, then 10FFFB with
// 10FFFA. Both marks must be absent from the part, otherwise compile() would cut the XML at a
// character of the document itself.
Markers choose_markers(std::string_view raw) {
  for (char32_t base = 0x10FFFD; base > 0x10FF00; base -= 2) {
    Markers markers{text::encode(base), text::encode(base - 1)};
    if (raw.find(markers.open) == std::string_view::npos && raw.find(markers.close) == std::string_view::npos) {
      return markers;
    }
  }
  throw DamagedDocument("Документ содержит недопустимые символы");
}

std::string excerpt(std::string_view text, std::size_t begin, std::size_t end) {
  return text::first_chars(text.substr(begin, end - begin), 60);
}

[[noreturn]] void fail(std::string_view part, std::string_view what, std::string_view fragment) {
  throw TemplateError(fmt::format("{} в части {}: «{}»", what, part, fragment));
}

// Finds the placeholders of a paragraph's text, checking the template language.
std::vector<Placeholder> find_placeholders(std::string_view text, std::string_view part) {
  std::vector<Placeholder> found;
  std::size_t from = 0;
  while (from < text.size()) {
    const auto open = text.find("{{", from);
    const auto stray = text.find("}}", from);
    // npos is the largest value, so this one comparison also catches closing braces with no
    // opening ones after them. When both searches fail the two are equal and the loop ends below.
    if (stray < open) fail(part, "Закрывающие скобки без открывающих", excerpt(text, from, stray + 2));
    if (open == std::string_view::npos) break;
    const auto close = text.find("}}", open + 2);
    if (close == std::string_view::npos) fail(part, "Открывающие скобки без закрывающих", excerpt(text, open, text.size()));
    // Spaces next to the braces are dropped, so "{{ x }}" and "{{x}}" share one slot.
    const std::string name = text::trim(text.substr(open + 2, close - open - 2));
    if (!is_placeholder_name(name)) fail(part, "Недопустимое имя вставки", excerpt(text, open, close + 2));
    found.push_back(Placeholder{open, close + 2, name});
    from = close + 2;
  }
  return found;
}

class PartRewriter {
 public:
  PartRewriter(std::string_view part, std::string word, Markers markers,
               std::function<std::size_t(const std::string&)> slot_of)
      : part_(part), word_(std::move(word)), markers_(std::move(markers)), slot_of_(std::move(slot_of)) {}

  // Rewrites every paragraph below `node`, nested ones (text boxes) after theirs; true when
  // a placeholder was met.
  bool rewrite_all(pugi::xml_node node) {
    bool changed = false;
    walk_elements(node, [&](pugi::xml_node element) {
      if (is(element, "p")) changed |= rewrite_paragraph(element);
      return true;
    });
    return changed;
  }

 private:
  // A view of the caller's string, which must outlive the rewriter.
  std::string_view part_;
  std::string word_;
  Markers markers_;
  std::function<std::size_t(const std::string&)> slot_of_;

  // The prefix and suffix tests together with the exact length amount to comparing with word_ +
  // local, without building that string for each element.
  bool is(const pugi::xml_node& node, std::string_view local) const {
    const std::string_view name = node.name();
    return name.size() == word_.size() + local.size() && name.starts_with(word_) && name.ends_with(local);
  }

  // Text elements of a paragraph, nested paragraphs (text boxes) left to their own turn.
  void collect(pugi::xml_node paragraph, std::vector<TextPiece>& pieces, std::string& text) const {
    // Returning false keeps the walk out of an element. Elements other than text add nothing to
    // `text`, so a placeholder is recognised even when formatting splits it over several runs.
    walk_elements(paragraph, [&](pugi::xml_node element) {
      if (element == paragraph) return true;
      if (is(element, "p")) return false;
      if (!is(element, "t")) return true;
      TextPiece piece{element, text.size(), element.text().get()};
      text += piece.text;
      pieces.push_back(std::move(piece));
      return false;
    });
  }

  std::string marker(std::size_t slot) const { return markers_.open + std::to_string(slot) + markers_.close; }

  bool rewrite_paragraph(pugi::xml_node paragraph) {
    std::vector<TextPiece> pieces;
    std::string text;
    collect(paragraph, pieces, text);
    if (text.find('{') == std::string::npos && text.find('}') == std::string::npos) return false;
    const auto placeholders = find_placeholders(text, part_);
    if (placeholders.empty()) return false;
    std::vector<std::size_t> slots;
    // Runs only after the whole paragraph has passed the syntax check. Repeated names get the same
    // slot, and slots[k] belongs to placeholders[k].
    for (const auto& placeholder : placeholders) slots.push_back(slot_of_(placeholder.name));
    // One pass over the pieces: the text outside placeholders stays, each placeholder
    // becomes its marker in the piece where it starts (a paragraph may hold thousands).
    std::size_t first = 0;  // the first placeholder not wholly before the piece
    for (auto& piece : pieces) {
      const std::size_t start = piece.start;
      const std::size_t end = start + piece.text.size();
      while (first < placeholders.size() && placeholders[first].end <= start) ++first;
      std::string replaced;
      std::size_t pos = start;
      // `pos` is the first byte of the piece not yet dealt with. Take "Dear {{na" at 0 and "me}}!"
      // at 9, with the placeholder at [5, 13). The first piece keeps "Dear " and gets the marker.
      // In the second the placeholder began earlier, so no marker is added, `pos` moves to 13 and
      // only "!" remains.
      for (std::size_t k = first; k < placeholders.size() && placeholders[k].begin < end; ++k) {
        const Placeholder& placeholder = placeholders[k];
        if (placeholder.begin > pos) replaced.append(piece.text, pos - start, placeholder.begin - pos);
        if (placeholder.begin >= start) replaced += marker(slots[k]);
        pos = std::max(pos, std::min(placeholder.end, end));
      }
      if (pos < end) replaced.append(piece.text, pos - start, end - pos);
      piece.text = std::move(replaced);
    }
    for (auto& piece : pieces) {
      // Untouched pieces keep their node and attributes as they were. A piece lying wholly inside
      // a placeholder becomes empty, but its element stays.
      if (piece.node.text().get() == piece.text) continue;
      piece.node.text().set(piece.text.c_str());
      // Without "preserve", spaces at the edges of the text could be lost, such as the one left
      // after "Dear " or those of an inserted value.
      if (!piece.node.attribute("xml:space")) piece.node.append_attribute("xml:space") = "preserve";
      piece.node.attribute("xml:space").set_value("preserve");
    }
    return true;
  }
};

// The parts that can hold text a user sees: the body and the parts it relates to.
std::vector<std::string> text_parts(const Package& package) {
  const std::string main = main_part(package);
  std::vector<std::string> parts{main};
  const Relationships relationships(package, main);
  for (const auto& item : relationships.items()) {
    const auto type = Relationships::short_type(item.type);
    if (item.external || !(type == "header" || type == "footer" || type == "footnotes" || type == "endnotes")) continue;
    const std::string part = resolve_target(main, item.target);
    // One part may be the target of several relationships; listed twice, it would be compiled
    // twice and counted twice in the size.
    if (package.has(part) && std::find(parts.begin(), parts.end(), part) == parts.end()) parts.push_back(part);
  }
  return parts;
}

// Quotes need no escaping because the result is placed in element text, not in an attribute.
void append_escaped(std::string& out, char32_t c) {
  switch (c) {
    case '&': out += "&amp;"; break;
    case '<': out += "&lt;"; break;
    case '>': out += "&gt;"; break;
    default: text::append_utf8(out, c);
  }
}

bool allowed_in_xml(char32_t c) {
  if (c < 0x20) return c == '\t' || c == '\n' || c == '\r';
  if (c >= 0xD800 && c <= 0xDFFF) return false;
  return c != 0xFFFE && c != 0xFFFF;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Public functions
// ---------------------------------------------------------------------------------------

bool is_placeholder_name(std::string_view name) {
  // The first character must be a letter or an underscore, so "2nd" is refused.
  if (name.empty()) return false;
  std::size_t pos = 0;
  const char32_t first = text::next_code_point(name, pos);
  if (first != U'_' && !text::is_letter(first)) return false;
  while (pos < name.size()) {
    const char32_t c = text::next_code_point(name, pos);
    if (c == text::kReplacementChar || !text::is_word_char(c)) return false;
  }
  return true;
}

// The result is inserted inside a text element that is already open, so a break closes it, adds
// its own element and opens a new one. With the qualifier "w:", "a\nb" becomes a</w:t><w:br/><w:t
// xml:space="preserve">b.
std::string value_to_run_content(std::string_view value, std::string_view word) {
  std::string out;
  out.reserve(value.size());
  const std::string reopen = fmt::format("<{}t xml:space=\"preserve\">", word);
  const std::string line_break = fmt::format("</{0}t><{0}br/>", word) + reopen;
  const std::string tab = fmt::format("</{0}t><{0}tab/>", word) + reopen;
  for (std::size_t pos = 0; pos < value.size();) {
    const char32_t c = text::next_code_point(value, pos);
    if (c == '\r') {
      // "\r\n" counts as one break, and a lone "\r" is a break too.
      if (pos < value.size() && value[pos] == '\n') ++pos;
      out += line_break;
    } else if (c == '\n') {
      out += line_break;
    } else if (c == '\t') {
      // Characters that XML does not allow match no branch and are dropped silently.
      out += tab;
    } else if (allowed_in_xml(c)) {
      append_escaped(out, c);
    }
  }
  return out;
}

Template Template::load(const std::filesystem::path& path, const TemplateLimits& limits) {
  return from_package(Package::open(path), limits);
}

Template Template::from_package(Package package, const TemplateLimits& limits) {
  check_word_package(package);
  Template result;
  // The package and limits must be in place before compile(), which reads both.
  result.package_ = std::move(package);
  result.limits_ = limits;
  for (const auto& part : text_parts(result.package_)) {
    // Parts without placeholders are the same in every rendering, so their size is added up once
    // here.
    if (!result.compile(part)) result.fixed_size_ += result.package_.part(part).size();
  }
  // Empty values give the smallest possible rendering. If even that exceeds the limit, loading
  // fails instead of every later render.
  if (result.size_with(Contents(result.parts_.size(), std::vector<std::string>(result.names_.size()))) >
      limits.max_document_size) {
    throw document_too_large(limits.max_document_size);
  }
  return result;
}

// names_ and slots_ are inverse to each other: a new name takes the next index, and a known one
// returns its old index.
std::size_t Template::name_slot(const std::string& name) {
  const auto [it, added] = slots_.emplace(name, names_.size());
  if (added) names_.push_back(name);
  return it->second;
}

bool Template::compile(const std::string& part_name) {
  const std::string& raw = package_.part(part_name);
  // A cheap test that spares parts without braces the parsing. A part with only single braces is
  // parsed but still ends as uncompiled, and its stored bytes stay in use.
  if (raw.find('{') == std::string::npos && raw.find('}') == std::string::npos) return false;
  if (raw.size() > limits_.max_document_size) throw document_too_large(limits_.max_document_size);
  auto document = parse_xml(raw, part_name, limits_.xml);
  const auto root = document.document_element();
  const std::string word = word_qualifier(root);
  const Markers markers = choose_markers(raw);
  PartRewriter rewriter(part_name, word, markers, [this](const std::string& name) { return name_slot(name); });
  if (!rewriter.rewrite_all(document.document_element())) return false;

  const std::string xml = write_xml(document);
  CompiledPart part{part_name, word, {}, {}};
  std::size_t from = 0;
  // Each marker yields the literal before it and its slot, so there is one literal more than
  // slots. Marker 3 between "A" and "B", then marker 0 at the end, gives literals "A", "B", "" and
  // slots 3, 0.
  while (true) {
    const auto open = xml.find(markers.open, from);
    if (open == std::string::npos) break;
    const auto digits = open + markers.open.size();
    const auto close = xml.find(markers.close, digits);
    std::size_t slot = 0;
    std::from_chars(xml.data() + digits, xml.data() + close, slot);
    part.literals.push_back(xml.substr(from, open - from));
    part.slots.push_back(slot);
    from = close + markers.close.size();
  }
  part.literals.push_back(xml.substr(from));
  parts_.push_back(std::move(part));
  return true;
}

// Indexed by part, then by slot. A name without a value yields empty text, and values the template
// does not use are ignored.
Template::Contents Template::contents_of(const Values& values) const {
  Contents contents(parts_.size());
  for (std::size_t p = 0; p < parts_.size(); ++p) {
    // A value is converted once per part (parts may bind different prefixes).
    contents[p].resize(names_.size());
    // A separate flag is needed because an empty string is also a valid finished result.
    std::vector<bool> ready(names_.size(), false);
    for (const std::size_t slot : parts_[p].slots) {
      if (ready[slot]) continue;
      ready[slot] = true;
      const auto it = values.find(names_[slot]);
      if (it != values.end()) contents[p][slot] = value_to_run_content(it->second, parts_[p].word);
    }
  }
  return contents;
}

// Every occurrence counts: a converted value of 10 bytes used three times adds 30. Literals and
// values are measured as markup, after escaping.
std::size_t Template::size_with(const Contents& contents) const {
  std::size_t size = fixed_size_;
  for (std::size_t p = 0; p < parts_.size(); ++p) {
    for (const auto& literal : parts_[p].literals) size += literal.size();
    for (const std::size_t slot : parts_[p].slots) size += contents[p][slot].size();
  }
  return size;
}

std::size_t Template::rendered_size(const Values& values) const { return size_with(contents_of(values)); }

Package Template::render(const Values& values) const {
  const Contents contents = contents_of(values);
  // A placeholder repeated many times over a long value must not exhaust memory.
  if (size_with(contents) > limits_.max_document_size) throw document_too_large(limits_.max_document_size);
  // The template itself stays unchanged, and only the compiled parts are replaced in the copy.
  // Values are not searched for placeholders, so "{{x}}" inside a value appears as plain text.
  Package document = package_;
  for (std::size_t p = 0; p < parts_.size(); ++p) {
    const CompiledPart& part = parts_[p];
    std::string xml;
    std::size_t size = 0;
    for (const auto& literal : part.literals) size += literal.size();
    for (const std::size_t slot : part.slots) size += contents[p][slot].size();
    xml.reserve(size);
    for (std::size_t i = 0; i < part.slots.size(); ++i) {
      xml += part.literals[i];
      xml += contents[p][part.slots[i]];
    }
    // The last literal has no slot after it; it exists even when empty.
    xml += part.literals.back();
    document.set(part.name, std::move(xml));
  }
  return document;
}

DocumentTooLarge document_too_large(std::size_t limit) {
  // Whole megabytes are rounded down: 1572864 is shown as 1, while limits below 1048576 are given
  // in bytes.
  const std::string size = limit >= (1u << 20) ? fmt::format("{} МБ", limit >> 20) : fmt::format("{} байт", limit);
  return DocumentTooLarge(fmt::format("Заполненный документ был бы больше {} текста разметки", size));
}

}  // namespace tarvena::docx
