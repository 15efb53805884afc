/*
 * Opens a workbook package and reads its sheets on demand. Construction locates the main part,
 * parses it and uses its relationships to map each sheet to the part with its content, and to find
 * the shared strings and styles. Those two are loaded only when a sheet is first read, then kept
 * for later sheets. A sheet's index is its position in the workbook's list, the same in
 * sheet_names(), find_sheet() and read_sheet().
 */
#include "xlsx/read_workbook.h"

#include <unordered_map>

#include "xlsx/read_relationships.h"
#include "xlsx/read_xml.h"

namespace tarvena::xlsx {

// ---------------------------------------------------------------------------------------
// Private functions
// ---------------------------------------------------------------------------------------

namespace {

constexpr std::string_view kDefaultWorkbookPart = "xl/workbook.xml";

bool is_true(const char* value) {
  return value && (std::string_view(value) == "1" || std::string_view(value) == "true");
}

// An absent or unknown state counts as visible.
SheetState sheet_state(const char* value) {
  if (!value) return SheetState::Visible;
  if (std::string_view(value) == "hidden") return SheetState::Hidden;
  if (std::string_view(value) == "veryHidden") return SheetState::VeryHidden;
  return SheetState::Visible;
}

struct SheetEntry {
  std::string name;
  SheetState state;
  std::string relationship_id;
};

// Reads <workbook>: the <sheet> list and the date system of <workbookPr>.
class WorkbookHandler : public XmlHandler {
 public:
  void start_element(std::string_view name, const XmlAttributes& attributes) override {
    // Only the first element decides whether this is a workbook; the caller checks the result
    // after the parse.
    if (!saw_root) {
      saw_root = true;
      is_workbook = name == "workbook";
    }
    if (name == "sheet") {
      const char* sheet_name = attributes.find("name");
      // This is the relationship id, written with a namespace prefix in the part (as in r:id) and
      // matched here by its local name. The separate sheetId attribute is not used.
      const char* id = attributes.find("id");
      entries.push_back({sheet_name ? sheet_name : "", sheet_state(attributes.find("state")), id ? id : ""});
    } else if (name == "workbookPr") {
      date1904 = is_true(attributes.find("date1904"));
    }
  }
  void end_element(std::string_view) override {}

  std::vector<SheetEntry> entries;
  bool date1904 = false;
  bool saw_root = false;
  bool is_workbook = false;
};

// The package's main part: the target of the officeDocument relationship, or the usual
// name when the package has no relationship part.
std::string find_workbook_part(ZipReader& zip) {
  for (const auto& relationship : read_relationships(zip, "")) {
    // A relationship whose target is absent from the package is passed over, so a later one or the
    // default name can still be found.
    if (relationship_is(relationship, "officeDocument") && zip.contains(relationship.target)) {
      return relationship.target;
    }
  }
  if (zip.contains(kDefaultWorkbookPart)) return std::string(kDefaultWorkbookPart);
  zip.fail("в пакете нет книги (workbook.xml)");
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Public functions
// ---------------------------------------------------------------------------------------

WorkbookReader::WorkbookReader(const std::filesystem::path& path, ZipLimits limits) : zip_(path, limits) {
  workbook_part_ = find_workbook_part(zip_);
  read_workbook_part(workbook_part_);
}

void WorkbookReader::read_workbook_part(const std::string& part) {
  XmlReader reader;
  WorkbookHandler handler;
  reader.parse(zip_, part, handler);
  // Checked before anything is stored from the handler, so another kind of document fails here
  // instead of appearing as a workbook without sheets.
  if (!handler.is_workbook) zip_.fail("основная часть пакета не является книгой Excel");
  date1904_ = handler.date1904;

  std::unordered_map<std::string, std::string> targets;
  for (const auto& relationship : read_relationships(zip_, part)) {
    if (relationship_is(relationship, "sharedStrings")) shared_strings_part_ = relationship.target;
    if (relationship_is(relationship, "styles")) styles_part_ = relationship.target;
    // With duplicate ids, emplace keeps the first target.
    targets.emplace(relationship.id, relationship.target);
  }
  for (auto& entry : handler.entries) {
    const auto target = targets.find(entry.relationship_id);
    // A sheet with no matching relationship stays in the list with an empty part. Its name and
    // index remain usable, and only read_sheet() fails on it.
    sheets_.push_back({std::move(entry.name), entry.state, target != targets.end() ? target->second : ""});
  }
}

std::vector<std::string> WorkbookReader::sheet_names() const {
  std::vector<std::string> names;
  names.reserve(sheets_.size());
  for (const auto& sheet : sheets_) names.push_back(sheet.name);
  return names;
}

// The match is exact, including case; the first of several equal names is returned.
std::optional<std::size_t> WorkbookReader::find_sheet(std::string_view name) const {
  for (std::size_t i = 0; i < sheets_.size(); ++i) {
    if (sheets_[i].name == name) return i;
  }
  return std::nullopt;
}

void WorkbookReader::load_shared_parts() {
  if (shared_parts_loaded_) return;
  if (!shared_strings_part_.empty() && zip_.contains(shared_strings_part_)) {
    shared_strings_ = read_shared_strings(zip_, shared_strings_part_);
  }
  if (!styles_part_.empty() && zip_.contains(styles_part_)) styles_ = read_styles(zip_, styles_part_);
  // Set last, so that if loading throws, the next call tries again. A part that is absent is no
  // error: the member keeps its default, and default styles report every cell format as a plain
  // number.
  shared_parts_loaded_ = true;
}

void WorkbookReader::read_sheet(std::size_t index, SheetVisitor& visitor) {
  // An index out of range throws std::out_of_range.
  const SheetInfo& sheet = sheets_.at(index);
  if (sheet.part.empty() || !zip_.contains(sheet.part)) zip_.fail("нет содержимого листа «" + sheet.name + "»");
  load_shared_parts();
  // The context points at this reader's own members, so the shared parts must be loaded before the
  // worksheet is scanned.
  const WorksheetContext context{&shared_strings_, &styles_, date1904_};
  read_worksheet(zip_, sheet.part, context, visitor);
}

}  // namespace tarvena::xlsx
