/*
 * Edits a workbook package by changing a few XML parts in memory and writing a new package on
 * save; the base is only read. The constructor loads the workbook, its relationships and the
 * content types as trees and records which parts refer to which. Appending a sheet streams its
 * cells into a compressed temporary file and enters the new part in all three trees. Removing a
 * sheet takes its entries out again and leaves out base parts that lost their last user. Save
 * settles the views, adds changed styles, then writes the edited trees, the remaining base parts
 * and the new sheets.
 */
#include "xlsx/edit_package.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>

#include "base/errors.h"
#include "base/user_files.h"
#include "base/utf8.h"
#include "xlsx/copy_sheet.h"
#include "xlsx/read_relationships.h"
#include "xlsx/safe_save.h"
#include "xlsx/style_copy.h"
#include "xlsx/workbook.h"
#include "xlsx/write_xml.h"
#include "xlsx/xml_names.h"
#include "xlsx/zip_writer.h"

namespace tarvena::xlsx {

// ---------------------------------------------------------------------------------------
// Private functions
// ---------------------------------------------------------------------------------------
namespace {

constexpr std::string_view kContentTypesPart = "[Content_Types].xml";
constexpr std::string_view kWorksheetType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet";
constexpr std::string_view kStylesType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";
constexpr std::string_view kWorksheetContentType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";
constexpr std::string_view kStylesContentType = "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml";
constexpr std::string_view kWorkbookContentType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml";
constexpr std::string_view kMacroProjectContentType = "application/vnd.ms-office.vbaProject";
// Counted with text::length, not in bytes, so Cyrillic names get the full length.
constexpr std::size_t kMaxSheetNameLength = 31;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using OwnedFile = std::unique_ptr<std::FILE, FileCloser>;

// The attribute with this local name (such as "r:id"), whatever its prefix.
pugi::xml_attribute attribute_named(pugi::xml_node node, std::string_view local) {
  for (pugi::xml_attribute attribute : node.attributes()) {
    if (local_name_of(attribute.name()) == local) return attribute;
  }
  // An empty handle, which is false in a condition.
  return {};
}

// A missing attribute reads as empty text and gives nothing, as do spaces, trailing characters and
// overflow. A minus sign is accepted, so callers have to deal with negative numbers.
std::optional<long long> integer_attribute(pugi::xml_node node, const char* name) {
  const std::string_view text = node.attribute(name).value();
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Appends because pugixml may hand over a document in several chunks.
struct StringWriter : pugi::xml_writer {
  std::string out;
  void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
};

std::string serialized(const pugi::xml_document& doc) {
  StringWriter writer;
  // Raw format adds no indentation or line breaks, so the text content of the part stays as it was
  // parsed.
  doc.save(writer, "", pugi::format_raw, pugi::encoding_utf8);
  return writer.out;
}

// The declaration is kept as a node so that it is written back on save. The root is compared
// without its prefix, which lets prefixed documents through. load_buffer copies the text, so xml
// may go away while doc lives on.
void parse_part(ZipReader& zip, const std::string& part, pugi::xml_document& doc, std::string_view root) {
  const std::string xml = zip.read_all(part);
  const pugi::xml_parse_result result =
      doc.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_declaration);
  if (!result || local_name_of(doc.document_element().name()) != root) zip.fail("часть " + part + " повреждена");
}

// The trailing slash stays, so results can be joined directly: "xl/workbook.xml" gives "xl/", and
// a part at the top level gives an empty string.
std::string folder_of(std::string_view part) {
  const auto slash = part.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(part.substr(0, slash + 1));
}

// The relationship part of a part ("xl/workbook.xml" → "xl/_rels/workbook.xml.rels").
std::string relationships_part_of(std::string_view part) {
  const std::string folder = folder_of(part);
  return folder + "_rels/" + std::string(part.substr(folder.size())) + ".rels";
}

// The part whose relationships a relationship part holds; nothing for other parts.
std::optional<std::string> source_of_relationships(std::string_view rels_part) {
  if (!rels_part.ends_with(".rels")) return std::nullopt;
  const std::string folder = folder_of(rels_part);
  if (!std::string_view(folder).ends_with("_rels/")) return std::nullopt;
  // For "xl/_rels/workbook.xml.rels" the folder has 9 characters and ".rels" 5, which leaves
  // "workbook.xml"; cutting the 6 of "_rels/" below gives "xl/workbook.xml". The package's own
  // "_rels/.rels" gives an empty name.
  const std::string file(rels_part.substr(folder.size(), rels_part.size() - folder.size() - 5));
  return folder.substr(0, folder.size() - 6) + file;
}

// A part's name as the content types part gives it ("/xl/workbook.xml").
std::string part_uri(std::string_view part) {
  std::string uri(1, '/');
  uri.append(part);
  return uri;
}

// For comparing part names without regard to case. Bytes outside A to Z are untouched, so UTF-8
// sequences survive.
std::string lower_ascii(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// A sheet name with what sheet names cannot hold replaced by "_": : \ / ? * [ ], control
// characters, an apostrophe at either end; "Лист" for an empty one.
std::string clean_sheet_name(std::string_view wanted) {
  std::string name = text::is_valid_utf8(wanted) ? std::string(wanted) : std::string("Лист");
  // The replaced characters are single ASCII bytes, so going byte by byte cannot split a UTF-8
  // sequence.
  for (char& c : name) {
    if (std::string_view(":\\/?*[]").find(c) != std::string_view::npos || static_cast<unsigned char>(c) < 0x20) c = '_';
  }
  // Must come before front and back below, which need a character to look at.
  if (name.empty()) name = "Лист";
  if (name.front() == '\'') name.front() = '_';
  if (name.back() == '\'') name.back() = '_';
  return name;
}

// Shortens the base so that base and digits together fit the limit: with number 12 at most 29
// characters of it remain. The digits of a 64-bit number are 20 at most, so the subtraction cannot
// wrap.
std::string with_number(std::string_view base, std::uint64_t number) {
  const std::string digits = std::to_string(number);
  std::string out = text::first_chars(base, kMaxSheetNameLength - digits.size());
  if (!out.empty() && out.back() == '\'') out.back() = '_';
  return out + digits;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// SourceWorkbook
// ---------------------------------------------------------------------------------------

SourceWorkbook::SourceWorkbook(const std::filesystem::path& path) : reader_(path) {}
SourceWorkbook::~SourceWorkbook() = default;

// ---------------------------------------------------------------------------------------
// PackageEditor
// ---------------------------------------------------------------------------------------

struct PackageEditor::Impl {
  explicit Impl(const std::filesystem::path& path) : base(path) {}

  // A sheet added since the base was opened. It owns its data file, so erasing the entry also
  // closes the file.
  struct NewSheet {
    std::string part;
    OwnedFile data;  // the compressed worksheet part, not yet closed
    std::uint32_t crc = 0;
    std::uint64_t size = 0;
  };

  WorkbookReader base;
  std::vector<std::string> part_names;  // the base's parts, in package order
  std::string content_types_part;
  std::string workbook_part;
  std::string workbook_rels_part;
  std::string styles_part;  // empty when the base has none (then one is added on saving)
  pugi::xml_document workbook;
  pugi::xml_document workbook_rels;
  pugi::xml_document content_types;
  pugi::xml_document prototype;  // a <sheet> element to copy for new sheets
  // A handle into the workbook tree, valid as long as that document is not loaded again.
  pugi::xml_node sheets_node;
  std::unique_ptr<StyleTable> styles;

  std::set<std::string> removed;                          // base parts left out
  // Holds base parts only. A part whose set becomes empty has no user left and can be left out.
  std::map<std::string, std::set<std::string>> referrers;  // part → the parts whose relationships name it
  std::map<std::string, NewSheet> new_sheets;              // by part name
  bool formulas = false;
  bool calc_chain_dropped = false;

  // In tab order, so a position in this list is the sheet index used by the public methods.
  std::vector<pugi::xml_node> sheet_nodes() const { return children_named(sheets_node, "sheet"); }

  // The stored name of a base part, matched without regard to case.
  std::optional<std::string> stored(std::string_view part) const { return const_cast<WorkbookReader&>(base).zip().find(part); }

  void read_referrers() {
    for (const std::string& name : part_names) {
      const auto source = source_of_relationships(name);
      if (!source) continue;
      for (const Relationship& relationship : read_relationships(base.zip(), *source)) {
        // Targets that are not in the package, such as external links, are skipped. A source
        // naming one target twice counts once.
        if (const auto target = stored(relationship.target)) referrers[*target].insert(*source);
      }
    }
  }

  pugi::xml_node relationship_with_id(std::string_view id) {
    for (pugi::xml_node node : children_named(workbook_rels.document_element(), "Relationship")) {
      if (std::string_view(node.attribute("Id").value()) == id) return node;
    }
    return {};
  }

  void remove_override(std::string_view part) {
    // Both sides are lowered because content types may spell a part name in another case than the
    // package does.
    const std::string wanted = lower_ascii(part_uri(part));
    for (pugi::xml_node node : children_named(content_types.document_element(), "Override")) {
      if (lower_ascii(node.attribute("PartName").value()) == wanted) content_types.document_element().remove_child(node);
    }
  }

  void add_override(std::string_view part, std::string_view content_type) {
    pugi::xml_node root = content_types.document_element();
    // The new element takes the root's own prefix; without it the element would fall outside the
    // namespace in a prefixed document.
    pugi::xml_node node = root.append_child((prefix_of(root.name()) + "Override").c_str());
    node.append_attribute("PartName") = part_uri(part).c_str();
    node.append_attribute("ContentType") = std::string(content_type).c_str();
  }

  std::string add_relationship(std::string_view type, std::string_view target) {
    std::set<std::string> ids;
    pugi::xml_node root = workbook_rels.document_element();
    for (pugi::xml_node node : children_named(root, "Relationship")) ids.insert(node.attribute("Id").value());
    std::string id;
    // Starts one above the number of ids and goes up past those taken: with rId1 and rId3 it tries
    // rId3, then settles on rId4.
    for (std::size_t n = ids.size() + 1; ids.count(id = "rId" + std::to_string(n)); ++n) {
    }
    pugi::xml_node node = root.append_child((prefix_of(root.name()) + "Relationship").c_str());
    node.append_attribute("Id") = id.c_str();
    node.append_attribute("Type") = std::string(type).c_str();
    node.append_attribute("Target") = std::string(target).c_str();
    return id;
  }

  // Leaves a base part out, with its relationships and the parts nothing else uses.
  void remove_part(const std::string& part) {
    // A part already left out ends the call here, which also stops the recursion when parts refer
    // to each other in a circle.
    if (!removed.insert(part).second) return;
    remove_override(part);
    const auto rels = stored(relationships_part_of(part));
    if (!rels) return;
    removed.insert(*rels);
    // Relationships are read from the base package, which edits do not change, so they are still
    // there although the part is marked as removed.
    for (const Relationship& relationship : read_relationships(base.zip(), part)) {
      const auto target = stored(relationship.target);
      if (!target) continue;
      auto& users = referrers[*target];
      users.erase(part);
      // A drawing used by the removed sheet alone goes with it, while an image that another
      // drawing names stays. The workbook and the styles are kept even if a removed part was their
      // last recorded user.
      if (users.empty() && *target != workbook_part && *target != styles_part) remove_part(*target);
    }
  }

  // The calculation chain names cells by sheet; the spreadsheet program rebuilds it.
  void drop_calc_chain() {
    if (calc_chain_dropped) return;
    calc_chain_dropped = true;
    // The list comes from the base, while the entry is taken out of the edited tree by its id.
    for (const Relationship& relationship : read_relationships(base.zip(), workbook_part)) {
      if (!relationship_is(relationship, "calcChain")) continue;
      if (pugi::xml_node node = relationship_with_id(relationship.id)) workbook_rels.document_element().remove_child(node);
      if (const auto part = stored(relationship.target)) {
        removed.insert(*part);
        remove_override(*part);
      }
    }
  }

  // localSheetId is a position, not a sheet id. Removing sheet 1 deletes the names with scope 1,
  // turns scope 3 into 2 and leaves scope 0 alone; names without a scope belong to the whole
  // workbook and stay.
  void shift_defined_names(std::size_t index) {
    pugi::xml_node names = child_named(workbook.document_element(), "definedNames");
    if (!names) return;
    for (pugi::xml_node name : children_named(names, "definedName")) {
      const auto scope = integer_attribute(name, "localSheetId");
      if (!scope) continue;
      if (*scope == static_cast<long long>(index)) {
        names.remove_child(name);
      } else if (*scope > static_cast<long long>(index)) {
        name.attribute("localSheetId") = *scope - 1;
      }
    }
    if (!names.first_child()) workbook.document_element().remove_child(names);
  }

  // Positions after the removed sheet move down by one: with sheet 2 removed, tab 3 becomes 2. A
  // tab equal to the index keeps its number and now names the following sheet; settle_views
  // corrects it if there is none or it is hidden.
  void shift_views(std::size_t index) {
    pugi::xml_node views = child_named(workbook.document_element(), "bookViews");
    for (pugi::xml_node view : children_named(views, "workbookView")) {
      for (const char* name : {"activeTab", "firstSheet"}) {
        const auto value = integer_attribute(view, name);
        if (value && *value > static_cast<long long>(index)) view.attribute(name) = *value - 1;
      }
    }
  }

  // The active and first shown tabs on existing, visible sheets.
  void settle_views() {
    const auto nodes = sheet_nodes();
    // A sheet without a state is visible. The state is read from the tree at each call, so the
    // change made below for an all-hidden workbook is seen by later checks.
    const auto visible = [&](long long i) {
      if (i < 0 || i >= static_cast<long long>(nodes.size())) return false;
      const std::string_view state = nodes[i].attribute("state").value();
      return state.empty() || state == "visible";
    };
    long long first_visible = 0;
    while (first_visible < static_cast<long long>(nodes.size()) && !visible(first_visible)) ++first_visible;
    if (first_visible == static_cast<long long>(nodes.size())) {
      // Every sheet hidden: the format wants one visible; show the first.
      if (!nodes.empty()) pugi::xml_node(nodes.front()).attribute("state") = "visible";
      first_visible = 0;
    }
    pugi::xml_node views = child_named(workbook.document_element(), "bookViews");
    for (pugi::xml_node view : children_named(views, "workbookView")) {
      for (const char* name : {"activeTab", "firstSheet"}) {
        const auto value = integer_attribute(view, name);
        // An absent attribute means tab 0, so it needs writing only when the first sheet is
        // hidden.
        if (!view.attribute(name) && visible(0)) continue;
        if (!value || !visible(*value)) {
          if (!view.attribute(name)) view.append_attribute(name);
          view.attribute(name) = first_visible;
        }
      }
    }
  }

  // Copied formulas carry no results: the spreadsheet program computes them on opening.
  void ask_full_calculation() {
    pugi::xml_node root = workbook.document_element();
    pugi::xml_node calc = child_named(root, "calcPr");
    if (!calc) {
      pugi::xml_node after;
      // The format fixes the order of the workbook's children, and calcPr follows these four. The
      // last one present wins, and sheets is certain to exist because the constructor requires it.
      for (std::string_view name : {"sheets", "functionGroups", "externalReferences", "definedNames"}) {
        if (pugi::xml_node node = child_named(root, name)) after = node;
      }
      calc = root.insert_child_after((prefix_of(root.name()) + "calcPr").c_str(), after);
    }
    if (!calc.attribute("fullCalcOnLoad")) calc.append_attribute("fullCalcOnLoad");
    calc.attribute("fullCalcOnLoad") = "1";
  }

  // Takes the first free number. Names of removed base parts still count as taken, since stored
  // looks into the base package; with sheet1 to sheet3 in the base the result is sheet4 even after
  // a removal.
  std::string new_sheet_part() const {
    const std::string folder = folder_of(workbook_part) + "worksheets/";
    for (std::size_t n = 1;; ++n) {
      std::string part = folder + "sheet" + std::to_string(n) + ".xml";
      if (!stored(part) && !new_sheets.count(part)) return part;
    }
  }
};

PackageEditor::PackageEditor(const std::filesystem::path& base) : impl_(std::make_unique<Impl>(base)) {
  Impl& e = *impl_;
  ZipReader& zip = e.base.zip();
  e.part_names = zip.part_names();
  // Part names are brought to their stored spelling first, because save compares them exactly with
  // part_names.
  e.workbook_part = zip.find(e.base.workbook_part()).value_or(e.base.workbook_part());
  const auto types = zip.find(kContentTypesPart);
  const auto rels = zip.find(relationships_part_of(e.workbook_part));
  if (!types || !rels) zip.fail("в пакете нет описания частей книги");
  e.content_types_part = *types;
  e.workbook_rels_part = *rels;
  parse_part(zip, e.workbook_part, e.workbook, "workbook");
  parse_part(zip, e.workbook_rels_part, e.workbook_rels, "Relationships");
  parse_part(zip, e.content_types_part, e.content_types, "Types");
  e.sheets_node = child_named(e.workbook.document_element(), "sheets");
  const auto nodes = e.sheet_nodes();
  if (!e.sheets_node || nodes.empty()) zip.fail("в книге нет листов");
  // The tree and the reader must agree on the number of sheets, and each sheet needs a
  // relationship id, since removal finds the part through it and new sheets overwrite it in the
  // prototype's copy.
  if (nodes.size() != e.base.sheets().size() ||
      std::any_of(nodes.begin(), nodes.end(), [](pugi::xml_node node) { return !attribute_named(node, "id"); })) {
    zip.fail("список листов книги повреждён");
  }
  // Copied now, so that the prototype survives the removal of the first sheet.
  e.prototype.append_copy(nodes.front());
  if (!e.base.styles_part().empty()) e.styles_part = e.stored(e.base.styles_part()).value_or("");
  e.styles = std::make_unique<StyleTable>(e.styles_part.empty() ? std::string() : zip.read_all(e.styles_part));
  // Depends on part_names, filled above.
  e.read_referrers();
}

// Defined here because destroying impl_ needs the complete Impl.
PackageEditor::~PackageEditor() = default;

std::vector<std::string> PackageEditor::sheet_names() const {
  std::vector<std::string> names;
  for (pugi::xml_node node : impl_->sheet_nodes()) names.emplace_back(node.attribute("name").value());
  return names;
}

std::size_t PackageEditor::sheet_count() const { return impl_->sheet_nodes().size(); }

// Tries the cleaned name itself, then continues after the highest number in use: with "Лист",
// "Лист2" and "Лист7" present, "Лист" gives "Лист8".
std::string PackageEditor::free_sheet_name(std::string_view wanted) const {
  const std::string base = clean_sheet_name(wanted);
  const std::vector<std::string> names = sheet_names();
  const auto is_free = [&](std::string_view name) {
    return std::none_of(names.begin(), names.end(), [&](const std::string& n) { return same_sheet_name(n, name); });
  };
  if (text::length(base) <= kMaxSheetNameLength && is_free(base)) return base;
  std::uint64_t highest = 0;
  const std::string lower_base = text::to_lower(base);
  for (const std::string& name : names) {
    const std::string lower = text::to_lower(name);
    if (!lower.starts_with(lower_base) || lower.size() == lower_base.size()) continue;
    const std::string_view digits = std::string_view(lower).substr(lower_base.size());
    // Names with other text after the base are not part of the series. The limit of nine digits
    // keeps stoull within range.
    if (digits.size() > 9 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      continue;
    }
    highest = std::max<std::uint64_t>(highest, std::stoull(std::string(digits)));
  }
  // The loop is still needed: with_number may shorten a long base, and the shortened name can meet
  // a sheet the search above did not count.
  for (std::uint64_t number = highest + 1;; ++number) {
    std::string candidate = with_number(base, number);
    if (is_free(candidate)) return candidate;
  }
}

std::uint64_t PackageEditor::append_sheet_copy(SourceWorkbook& source, std::size_t index, const std::string& name) {
  Impl& e = *impl_;
  if (const std::string problem = sheet_name_problem(name); !problem.empty()) throw std::invalid_argument(problem);
  for (const std::string& existing : sheet_names()) {
    if (same_sheet_name(existing, name)) throw std::invalid_argument("the workbook already has a sheet " + existing);
  }
  WorkbookReader& reader = source.reader();
  const SheetInfo& sheet = reader.sheets().at(index);
  if (sheet.part.empty() || !reader.zip().contains(sheet.part)) reader.zip().fail("нет содержимого листа");
  // The style source maps formats into this editor's table, so it is kept for further copies from
  // the same workbook and rebuilt once the workbook is used with another editor.
  if (source.bound_to_ != this) {
    const std::string& part = reader.styles_part();
    std::string xml = part.empty() || !reader.zip().contains(part) ? std::string() : reader.zip().read_all(part);
    source.styles_ = std::make_unique<StyleSource>(*e.styles, xml);
    source.bound_to_ = this;
  }

  DeflatedFile deflated;
  const CopiedSheet copied = copy_sheet_cells(reader.zip(), sheet.part, reader.shared_strings(), *source.styles_, deflated);
  const CompressedPiece piece = deflated.piece();
  // The deflated copy moves to a file of our own, so that the compressor's memory is given
  // back now rather than when the package is written.
  OwnedFile data(open_temporary_file());
  if (!data) throw FileError("cannot create a temporary file");
  std::rewind(piece.file);
  char buffer[1 << 16];
  // fread returns 0 both at the end and on an error, hence the ferror check after the loop. The
  // flush there brings out write errors that were still buffered.
  while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, piece.file)) {
    if (std::fwrite(buffer, 1, n, data.get()) != n) throw FileError("cannot write a temporary file");
  }
  if (std::ferror(piece.file) || std::fflush(data.get()) != 0) throw FileError("cannot copy a temporary file");

  // The trees are touched only from here on, so a failure while copying cells leaves the sheet
  // list as it was.
  const std::string part = e.new_sheet_part();
  // The target is relative to the workbook's folder: "xl/worksheets/sheet4.xml" becomes
  // "worksheets/sheet4.xml".
  const std::string id = e.add_relationship(kWorksheetType, part.substr(folder_of(e.workbook_part).size()));
  e.add_override(part, kWorksheetContentType);
  long long sheet_id = 0;
  // The new id is one above the highest in use: 1, 2 and 5 give 6. Unreadable ids count as 0.
  for (pugi::xml_node node : e.sheet_nodes()) sheet_id = std::max(sheet_id, integer_attribute(node, "sheetId").value_or(0));
  pugi::xml_node node = e.sheets_node.append_copy(e.prototype.first_child());
  // The prototype may be a hidden sheet; without its state the copy is visible.
  node.remove_attribute("state");
  node.attribute("name") = name.c_str();
  if (!node.attribute("sheetId")) node.append_attribute("sheetId");
  node.attribute("sheetId") = sheet_id + 1;
  attribute_named(node, "id") = id.c_str();
  e.new_sheets.emplace(part, Impl::NewSheet{part, std::move(data), piece.crc, piece.size});
  e.formulas = e.formulas || copied.formulas;
  return copied.cells;
}

void PackageEditor::remove_sheet(std::size_t index) {
  Impl& e = *impl_;
  const auto nodes = e.sheet_nodes();
  // Throws for an index out of range before anything has been changed.
  pugi::xml_node node = nodes.at(index);
  const std::string id = attribute_named(node, "id").value();
  e.drop_calc_chain();
  if (pugi::xml_node relationship = e.relationship_with_id(id)) {
    const std::string target =
        resolve_part_name(e.workbook_part, relationship.attribute("Target").value());
    e.workbook_rels.document_element().remove_child(relationship);
    // A sheet added by this editor has no entry in referrers, so dropping its override and its
    // data is enough.
    if (auto added = e.new_sheets.find(target); added != e.new_sheets.end()) {
      e.remove_override(target);
      e.new_sheets.erase(added);
    } else if (const auto part = e.stored(target)) {
      e.referrers[*part].erase(e.workbook_part);
      // The part stays in the package when something besides the workbook still refers to it.
      if (e.referrers[*part].empty()) e.remove_part(*part);
    }
  }
  e.sheets_node.remove_child(node);
  e.shift_defined_names(index);
  e.shift_views(index);
}

void PackageEditor::drop_macros() {
  Impl& e = *impl_;
  for (const Relationship& relationship : read_relationships(e.base.zip(), e.workbook_part)) {
    if (!relationship_is(relationship, "vbaProject")) continue;
    if (pugi::xml_node node = e.relationship_with_id(relationship.id)) e.workbook_rels.document_element().remove_child(node);
    if (const auto part = e.stored(relationship.target)) {
      e.referrers[*part].erase(e.workbook_part);
      if (e.referrers[*part].empty()) e.remove_part(*part);
    }
  }
  pugi::xml_node types = e.content_types.document_element();
  const std::string workbook_uri = lower_ascii(part_uri(e.workbook_part));
  bool workbook_typed = false;
  for (pugi::xml_node node : children_named(types, "Override")) {
    if (lower_ascii(node.attribute("PartName").value()) != workbook_uri) continue;
    node.attribute("ContentType") = std::string(kWorkbookContentType).c_str();
    workbook_typed = true;
  }
  // The workbook may have had its type from a Default entry alone, which says nothing about this
  // one part, so it gets an override.
  if (!workbook_typed) e.add_override(e.workbook_part, kWorkbookContentType);
  // The default type of the project's extension goes too, unless a part still uses it.
  for (pugi::xml_node node : children_named(types, "Default")) {
    if (std::string_view(node.attribute("ContentType").value()) != kMacroProjectContentType) continue;
    const std::string extension = "." + lower_ascii(node.attribute("Extension").value());
    // Depends on the removals above. With extension "bin", for example, printer settings that
    // remain in the package keep the default type alive.
    const bool used = std::any_of(e.part_names.begin(), e.part_names.end(), [&](const std::string& part) {
      return !e.removed.count(part) && lower_ascii(part).ends_with(extension);
    });
    if (!used) types.remove_child(node);
  }
}

void PackageEditor::save(const std::filesystem::path& file) {
  Impl& e = *impl_;
  // remove_sheet lets the list become empty, so that sheets can be replaced in any order; the
  // check therefore belongs here.
  if (e.sheet_nodes().empty()) throw std::logic_error("a workbook needs at least one sheet");
  e.settle_views();
  if (e.formulas) e.ask_full_calculation();
  std::optional<std::string> styles_xml;
  if (e.styles->changed()) {
    styles_xml = e.styles->xml();
    if (e.styles_part.empty()) {
      // Setting styles_part also keeps a second save from registering the part again.
      e.styles_part = folder_of(e.workbook_part) + "styles.xml";
      e.add_relationship(kStylesType, "styles.xml");
      e.add_override(e.styles_part, kStylesContentType);
    }
  }
  save_through_temporary(file, [&](const std::filesystem::path& temporary) {
    ZipWriter zip(temporary);
    zip.add(e.content_types_part, serialized(e.content_types));
    for (const std::string& part : e.part_names) {
      // Content types are already written, and names ending in a slash are folder entries without
      // content.
      if (part == e.content_types_part || e.removed.count(part) || part.ends_with("/")) continue;
      if (part == e.workbook_part) {
        zip.add(part, serialized(e.workbook));
      } else if (part == e.workbook_rels_part) {
        zip.add(part, serialized(e.workbook_rels));
      } else if (part == e.styles_part && styles_xml) {
        zip.add(part, *styles_xml);
      } else {
        zip.add(part, e.base.zip().read_all(part));
      }
    }
    // A styles part the base lacks is not in part_names, so the loop above did not write it.
    if (styles_xml && !e.stored(e.styles_part)) zip.add(e.styles_part, *styles_xml);
    for (auto& [part, sheet] : e.new_sheets) {
      std::vector<CompressedPiece> pieces;
      // The piece borrows the file; new_sheets goes on owning it.
      pieces.push_back(CompressedPiece{{}, sheet.data.get(), sheet.crc, sheet.size});
      pieces.push_back(compress_piece({}, true));
      zip.add_compressed(part, std::move(pieces));
    }
    // Closed inside the callback, so the package is complete before save_through_temporary goes
    // on.
    zip.close();
  });
}

}  // namespace tarvena::xlsx
