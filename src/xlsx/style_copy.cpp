/*
 * Merges cell formats from several workbooks into one styles part, working on the parsed XML
 * itself, so that elements it does not know stay in place. A StyleTable parses the result's part
 * and indexes its entries by their serialised text. A StyleSource parses one source's part; when a
 * cell asks for a format, it copies that entry, renumbers its font, fill, border and number format
 * through the table, and interns the outcome. Answers are remembered per source, so a repeated
 * request is a plain lookup. A StyleSource writes into the table it was built with, so the table
 * must outlive it.
 */
#include "xlsx/style_copy.h"

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <optional>
#include <unordered_map>

#include "base/errors.h"
#include "xlsx/write_styles.h"
#include "xlsx/xml_names.h"

namespace tarvena::xlsx {

// ---------------------------------------------------------------------------------------
// Private functions
// ---------------------------------------------------------------------------------------
namespace {

// Custom number formats are numbered from here; lower ids are left to the formats built into
// spreadsheet programs.
constexpr std::uint32_t kFirstCustomFormat = 164;
constexpr std::size_t kMaxFormats = 64000;  // Excel's limit of cell formats

// The lists of a styles part, in the order the format prescribes for the children of
// <styleSheet>; later elements (cellStyles, dxfs, …) come after them.
enum List { NumFmts, Fonts, Fills, Borders, CellStyleXfs, CellXfs, kListCount };
// Indexed by List and also searched in this order by list(), so the enum and this array must be
// changed together.
constexpr std::array<std::string_view, kListCount> kListNames = {"numFmts", "fonts", "fills",
                                                                 "borders", "cellStyleXfs", "cellXfs"};
constexpr std::array<std::string_view, 5> kLaterElements = {"cellStyles", "dxfs", "tableStyles", "colors", "extLst"};

// Gives nothing when the attribute is missing, empty, signed, too large for 32 bits or followed by
// other characters: "12" gives 12, while "12 " and "-1" give nullopt. Callers choose the fallback.
std::optional<std::uint32_t> unsigned_attribute(pugi::xml_node node, const char* name) {
  const pugi::xml_attribute attribute = node.attribute(name);
  if (!attribute) return std::nullopt;
  const std::string_view text = attribute.value();
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

struct StringWriter : pugi::xml_writer {
  std::string out;
  void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
};

// This text is what entries are compared by. Raw output adds no indentation, so layout makes no
// difference, but the order of attributes does: two fonts that differ just in that order count as
// two.
std::string serialized(pugi::xml_node node) {
  StringWriter writer;
  node.print(writer, "", pugi::format_raw, pugi::encoding_utf8);
  return writer.out;
}

// Gives an element and its descendants the namespace prefix of the document they go to.
void set_prefix(pugi::xml_node node, const std::string& prefix) {
  if (node.type() != pugi::node_element) return;
  node.set_name((prefix + std::string(local_name_of(node.name()))).c_str());
  for (pugi::xml_node child : node.children()) set_prefix(child, prefix);
}

// parse_declaration keeps the XML declaration in the tree, so that saving writes it back.
// load_buffer works on a copy of its own, so the bytes behind the view may go away after the call.
void parse_styles(pugi::xml_document& doc, std::string_view xml) {
  const pugi::xml_parse_result result =
      doc.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_declaration);
  if (!result || local_name_of(doc.document_element().name()) != "styleSheet") {
    throw NotAWorkbook("the styles part is damaged");
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------
// StyleTable
// ---------------------------------------------------------------------------------------

struct StyleTable::Impl {
  // Handed back as it is by xml() while nothing has been added.
  std::string original;
  pugi::xml_document doc;
  std::string prefix;  // the namespace prefix of the part's elements ("" or "x:")
  // Handles into doc. A null one means that the part lacks the list; list() then creates it at the
  // first addition.
  std::array<pugi::xml_node, kListCount> lists{};
  // Serialised entry → index, for fonts, fills, borders and cell formats.
  std::array<std::unordered_map<std::string, std::uint32_t>, kListCount> index;
  // Entries in each list, which is also the index the next appended entry will get.
  std::array<std::uint32_t, kListCount> counts{};
  std::map<std::string, std::uint32_t> custom_format_ids;  // format code → id
  std::uint32_t next_format_id = kFirstCustomFormat;
  bool changed = false;

  // The list element, made at its place among the children of <styleSheet> when missing.
  pugi::xml_node list(List which) {
    if (lists[which]) return lists[which];
    pugi::xml_node root = doc.document_element();
    pugi::xml_node before;
    // The first child that belongs after the wanted list marks the place: with fonts missing
    // between numFmts and fills, the new element goes before fills. Unknown children are passed
    // over, and without a later element the list goes at the end.
    for (pugi::xml_node child : root.children()) {
      const std::string_view name = local_name_of(child.name());
      const auto later_list = std::find(kListNames.begin() + which + 1, kListNames.end(), name);
      const bool later = later_list != kListNames.end() ||
                         std::find(kLaterElements.begin(), kLaterElements.end(), name) != kLaterElements.end();
      if (later) {
        before = child;
        break;
      }
    }
    const std::string name = prefix + std::string(kListNames[which]);
    lists[which] = before ? root.insert_child_before(name.c_str(), before) : root.append_child(name.c_str());
    return lists[which];
  }

  // The index of an entry equal to `entry` in a list, appending a copy when there is none.
  std::uint32_t intern(List which, pugi::xml_node entry) {
    // The prefix is set before the key is made because it is part of the key: "font" from one
    // workbook and "x:font" in the result must give the same text. This renames the caller's node,
    // so callers pass a scratch copy.
    set_prefix(entry, prefix);
    std::string key = serialized(entry);
    if (const auto found = index[which].find(key); found != index[which].end()) return found->second;
    // At the limit a new format falls back to index 0, the default one; formats already stored are
    // still found by the lookup above.
    if (which == CellXfs && counts[which] >= kMaxFormats) return 0;
    list(which).append_copy(entry);
    // The count before the increment is the position of the copy just appended.
    const std::uint32_t id = counts[which]++;
    index[which].emplace(std::move(key), id);
    changed = true;
    return id;
  }

  // Looked up by code, not by id, because ids are local to a workbook: the code with id 170 in a
  // source may have id 165 here.
  std::uint32_t number_format(const std::string& code) {
    if (const auto found = custom_format_ids.find(code); found != custom_format_ids.end()) return found->second;
    const std::uint32_t id = next_format_id++;
    pugi::xml_node format = list(NumFmts).append_child((prefix + "numFmt").c_str());
    format.append_attribute("numFmtId") = id;
    format.append_attribute("formatCode") = code.c_str();
    custom_format_ids.emplace(code, id);
    ++counts[NumFmts];
    changed = true;
    return id;
  }
};

StyleTable::StyleTable(std::string_view xml) : impl_(std::make_unique<Impl>()) {
  Impl& t = *impl_;
  if (xml.empty()) {
    t.changed = true;  // the package gets a styles part of its own
    // A registry without added styles yields the default part. It is parsed like a part read from
    // a file, so the rest of the constructor treats both cases alike.
    const std::string defaults = StyleRegistry().xml();
    parse_styles(t.doc, defaults);
  } else {
    t.original = std::string(xml);
    parse_styles(t.doc, xml);
  }
  const pugi::xml_node root = t.doc.document_element();
  t.prefix = prefix_of(root.name());
  static constexpr std::array<std::string_view, kListCount> kEntryNames = {"numFmt", "font", "fill",
                                                                          "border", "xf", "xf"};
  for (int which = 0; which < kListCount; ++which) {
    t.lists[which] = child_named(root, kListNames[which]);
    const auto entries = children_named(t.lists[which], kEntryNames[which]);
    t.counts[which] = static_cast<std::uint32_t>(entries.size());
    if (which == NumFmts) {
      for (pugi::xml_node format : entries) {
        const auto id = unsigned_attribute(format, "numFmtId");
        if (!id) continue;
        // A code listed twice keeps the id of its first entry.
        t.custom_format_ids.emplace(format.attribute("formatCode").value(), *id);
        t.next_format_id = std::max(t.next_format_id, *id + 1);
      }
      continue;
    }
    // An entry's position is the index that cells and formats refer to. Of equal entries the first
    // one is found by later lookups; the others stay in place, since removing one would shift
    // every index after it.
    for (std::uint32_t i = 0; i < entries.size(); ++i) t.index[which].emplace(serialized(entries[i]), i);
  }
  // A workbook without cell formats still has the default one at index 0.
  if (t.counts[CellXfs] == 0) {
    // The bare name is enough here: intern adds the prefix, creates the list if needed and marks
    // the part as changed.
    pugi::xml_document scratch;
    pugi::xml_node xf = scratch.append_child("xf");
    for (const char* name : {"numFmtId", "fontId", "fillId", "borderId", "xfId"}) xf.append_attribute(name) = 0;
    t.intern(CellXfs, xf);
  }
}

StyleTable::~StyleTable() = default;

bool StyleTable::changed() const { return impl_->changed; }
std::size_t StyleTable::format_count() const { return impl_->counts[CellXfs]; }

std::string StyleTable::xml() const {
  if (!impl_->changed) return impl_->original;
  // The count attributes are brought up to date here, in one go, rather than at each addition.
  // Lists that the part does not have are left out.
  for (int which = 0; which < kListCount; ++which) {
    pugi::xml_node list = impl_->lists[which];
    if (!list) continue;
    pugi::xml_attribute count = list.attribute("count");
    if (!count) count = list.append_attribute("count");
    count = impl_->counts[which];
  }
  StringWriter writer;
  impl_->doc.save(writer, "", pugi::format_raw, pugi::encoding_utf8);
  return writer.out;
}

// ---------------------------------------------------------------------------------------
// StyleSource
// ---------------------------------------------------------------------------------------

struct StyleSource::Impl {
  // The Impl keeps its address for the table's lifetime, as a StyleTable can be neither copied nor
  // moved.
  StyleTable::Impl& target;
  pugi::xml_document doc;
  // Nodes inside doc, so they are valid as long as it is.
  std::array<std::vector<pugi::xml_node>, kListCount> entries;
  std::map<std::uint32_t, std::string> format_codes;  // the source's own number formats
  // Source index → result index, filled as cells ask (fonts, fills, borders, cell formats).
  std::array<std::vector<std::optional<std::uint32_t>>, kListCount> mapped;

  explicit Impl(StyleTable::Impl& t) : target(t) {}

  // Fonts, fills and borders: a copy of the source's entry, stored once in the result.
  std::uint32_t map_part(List which, std::uint32_t index) {
    // An index the source does not define leads to entry 0 of the result.
    if (index >= entries[which].size()) return 0;
    auto& slot = mapped[which][index];
    if (!slot) {
      pugi::xml_document scratch;
      slot = target.intern(which, scratch.append_copy(entries[which][index]));
    }
    return *slot;
  }

  // The source's own definitions are looked up first, so an id that it defines itself is carried
  // over by its code, even a low one.
  std::uint32_t map_number_format(std::uint32_t id) {
    const auto code = format_codes.find(id);
    if (code == format_codes.end()) return id;  // a built-in format: the same id everywhere
    return target.number_format(code->second);
  }

  // Copies the format and replaces the source's indexes by the result's. If the source's format 5
  // has fontId 3, and that font equals font 1 of the result, the copy gets fontId 1; when the
  // finished copy equals a stored format, that format's index is returned and nothing is appended.
  std::uint32_t map_format(std::uint32_t index) {
    if (index == 0 || index >= entries[CellXfs].size()) return 0;
    // The reference stays valid through the calls below: map_part fills the vectors of other
    // lists, and none is resized after construction.
    auto& slot = mapped[CellXfs][index];
    if (slot) return *slot;
    pugi::xml_document scratch;
    // The edits go to a copy, so the source's tree keeps its own numbering.
    pugi::xml_node xf = scratch.append_copy(entries[CellXfs][index]);
    // Adds the attribute when it is missing. A missing fontId is read as 0 and mapped like any
    // other value, because font 0 of the source may differ from font 0 of the result.
    const auto set = [&xf](const char* name, std::uint32_t value) {
      pugi::xml_attribute attribute = xf.attribute(name);
      if (!attribute) attribute = xf.append_attribute(name);
      attribute = value;
    };
    set("fontId", map_part(Fonts, unsigned_attribute(xf, "fontId").value_or(0)));
    set("fillId", map_part(Fills, unsigned_attribute(xf, "fillId").value_or(0)));
    set("borderId", map_part(Borders, unsigned_attribute(xf, "borderId").value_or(0)));
    set("numFmtId", map_number_format(unsigned_attribute(xf, "numFmtId").value_or(0)));
    // Named cell styles are not copied: the format hangs on the result's normal style.
    set("xfId", 0);
    while (pugi::xml_node extension = child_named(xf, "extLst")) xf.remove_child(extension);
    slot = target.intern(CellXfs, xf);
    return *slot;
  }
};

StyleSource::StyleSource(StyleTable& target, std::string_view xml) : impl_(std::make_unique<Impl>(*target.impl_)) {
  // Without a styles part the lists stay empty, and every index maps to 0.
  if (xml.empty()) return;
  Impl& s = *impl_;
  parse_styles(s.doc, xml);
  const pugi::xml_node root = s.doc.document_element();
  for (pugi::xml_node format : children_named(child_named(root, "numFmts"), "numFmt")) {
    // When an id is defined twice the last definition counts; an entry without a readable id is
    // skipped.
    if (const auto id = unsigned_attribute(format, "numFmtId")) s.format_codes[*id] = format.attribute("formatCode").value();
  }
  s.entries[Fonts] = children_named(child_named(root, "fonts"), "font");
  s.entries[Fills] = children_named(child_named(root, "fills"), "fill");
  s.entries[Borders] = children_named(child_named(root, "borders"), "border");
  s.entries[CellXfs] = children_named(child_named(root, "cellXfs"), "xf");
  // One empty slot per entry, so the bounds checks against entries hold for mapped as well.
  for (int which = 0; which < kListCount; ++which) s.mapped[which].resize(s.entries[which].size());
}

StyleSource::~StyleSource() = default;

std::uint32_t StyleSource::map(std::uint32_t index) { return impl_->map_format(index); }

}  // namespace tarvena::xlsx
