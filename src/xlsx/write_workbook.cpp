/*
 * Holds a workbook's sheets together with the styles and shared strings they all use, and writes
 * them out as an .xlsx package. Sheets join through add_sheet, which checks the name, pauses the
 * streaming sheet added before and inserts the new one at its position. A sheet's position at the
 * time of saving decides its number in the package. save passes the path it is handed by
 * save_through_temporary to write_package, which adds the small parts first, then the shared
 * strings, then each sheet's deflated rows.
 */
#include <algorithm>
#include <stdexcept>
#include <system_error>

#include "base/errors.h"
#include "base/phase_timer.h"
#include "base/paths.h"
#include "base/utf8.h"
#include "xlsx/safe_save.h"
#include "xlsx/workbook.h"
#include "xlsx/write_content_types.h"
#include "xlsx/write_doc_props.h"
#include "xlsx/write_relationships.h"
#include "xlsx/write_shared_strings.h"
#include "xlsx/write_xml.h"
#include "xlsx/zip_writer.h"

namespace tarvena::xlsx {

// Sheets are constructed with references to styles and strings, so both are declared before them
// and outlive them on destruction. The struct lives on the heap, so moving a Workbook leaves those
// references valid.
struct Workbook::Impl {
  StyleRegistry styles;
  SharedStringTable strings;
  std::vector<std::unique_ptr<Worksheet>> sheets;
  // The sheet added last: sheets are written one after another, so when the next one is
  // added, a streaming one gives back the memory it held for more rows.
  Worksheet* last_added = nullptr;
};

// ---------------------------------------------------------------------------------------
// Private functions
// ---------------------------------------------------------------------------------------
namespace {

namespace fs = std::filesystem;

// The message in sheet_name_problem spells this number out, so change both together.
constexpr std::size_t kMaxSheetNameLength = 31;

// Position i gives both sheetId and the relationship id: the second sheet (i = 1) gets sheetId 2
// and rId2, and write_package stores it as sheet2.xml. These numbers have to stay in step.
std::string workbook_xml(const std::vector<std::unique_ptr<Worksheet>>& sheets) {
  std::string out(kXmlDeclaration);
  out += "<workbook xmlns=\"";
  out += kMainNamespace;
  out += "\" xmlns:r=\"";
  out += kRelationshipsNamespace;
  out += "\"><bookViews><workbookView activeTab=\"0\"/></bookViews><sheets>";
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    out += "<sheet name=\"";
    append_attribute(out, sheets[i]->name());
    out += "\" sheetId=\"";
    append_unsigned(out, i + 1);
    out += "\" r:id=\"rId";
    append_unsigned(out, i + 1);
    out += "\"/>";
  }
  out += "</sheets>";
  // Formulas are written without computed values: the spreadsheet computes them on opening.
  if (std::any_of(sheets.begin(), sheets.end(), [](const auto& sheet) { return sheet->has_formulas(); })) {
    out += "<calcPr fullCalcOnLoad=\"1\"/>";
  }
  out += "</workbook>";
  return out;
}

// The sheets are not const here because finish_part hands over or rebuilds their deflated rows.
void write_package(const fs::path& target, std::vector<std::unique_ptr<Worksheet>>& sheets, const StyleRegistry& styles,
                   const SharedStringTable& strings) {
  std::vector<std::string> names;
  for (const auto& sheet : sheets) names.push_back(sheet->name());
  // Decided once, so that the content types, the relationships and the part itself agree.
  // Streaming sheets write their texts inline, so a workbook with texts can still have an empty
  // table.
  const bool has_strings = !strings.empty();

  ZipWriter zip(target);
  zip.add("[Content_Types].xml", content_types_xml(sheets.size(), has_strings));
  zip.add("_rels/.rels", package_relationships_xml());
  zip.add("docProps/app.xml", app_properties_xml(names));
  zip.add("docProps/core.xml", core_properties_xml());
  zip.add("xl/workbook.xml", workbook_xml(sheets));
  zip.add("xl/_rels/workbook.xml.rels", workbook_relationships_xml(sheets.size(), has_strings));
  zip.add("xl/styles.xml", styles.xml());

  // Each large part: the XML before its rows, the rows (deflated already), the XML after.
  const auto add_part = [&zip](const std::string& name, std::string_view head, CompressedPiece rows,
                               std::string_view tail) {
    // The pieces are joined in this order into one part, and only the tail, being the last, is
    // compressed with true.
    std::vector<CompressedPiece> pieces;
    pieces.push_back(compress_piece(head, false));
    pieces.push_back(std::move(rows));
    pieces.push_back(compress_piece(tail, true));
    zip.add_compressed(name, std::move(pieces));
  };
  std::unique_ptr<DeflatedFile> shared_strings;  // lives until the archive is written
  if (has_strings) {
    shared_strings = std::make_unique<DeflatedFile>();
    strings.write_part(*shared_strings);
    add_part("xl/sharedStrings.xml", {}, shared_strings->piece(), {});
  }
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    // Only the first sheet is marked selected, matching activeTab 0 in workbook_xml.
    Worksheet::Part part = sheets[i]->finish_part(i == 0);
    add_part("xl/worksheets/sheet" + std::to_string(i + 1) + ".xml", part.head, std::move(part.rows), part.tail);
  }
  zip.close();
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Public functions
// ---------------------------------------------------------------------------------------

std::string sheet_name_problem(std::string_view name) {
  // An empty result means the name is acceptable. This test comes first because front() and back()
  // below need at least one character.
  if (name.empty()) return "a sheet name cannot be empty";
  if (!text::is_valid_utf8(name)) return "a sheet name must be UTF-8 text";
  if (text::length(name) > kMaxSheetNameLength) return "a sheet name has at most 31 characters";
  if (name.find_first_of(":\\/?*[]") != std::string_view::npos) return "a sheet name cannot hold : \\ / ? * [ ]";
  for (const char c : name) {
    // Plain char may be signed: without the cast a byte such as 0xC3 would be -61 and pass for a
    // control character.
    if (static_cast<unsigned char>(c) < 0x20) return "a sheet name cannot hold control characters";
  }
  // These are the UTF-8 bytes of U+FFFE and U+FFFF, which XML 1.0 does not allow.
  if (name.find("\xEF\xBF\xBE") != std::string_view::npos || name.find("\xEF\xBF\xBF") != std::string_view::npos) {
    return "a sheet name cannot hold non-characters";
  }
  if (name.front() == '\'' || name.back() == '\'') return "a sheet name cannot begin or end with an apostrophe";
  return {};
}

// Case is ignored, so "Data" and "DATA" clash; the plain comparison first spares equal names the
// lowering.
bool same_sheet_name(std::string_view a, std::string_view b) { return a == b || text::to_lower(a) == text::to_lower(b); }

Workbook::Workbook() : impl_(std::make_unique<Impl>()) { add_sheet(std::string(kDefaultSheetName)); }
Workbook::~Workbook() = default;
// Only the pointer moves, so references to sheets stay valid, while the moved-from workbook has no
// Impl and can only be destroyed or assigned to.
Workbook::Workbook(Workbook&&) noexcept = default;
Workbook& Workbook::operator=(Workbook&&) noexcept = default;

std::size_t Workbook::sheet_count() const { return impl_->sheets.size(); }

std::vector<std::string> Workbook::sheet_names() const {
  std::vector<std::string> names;
  for (const auto& sheet : impl_->sheets) names.push_back(sheet->name());
  return names;
}

Worksheet& Workbook::sheet(std::size_t index) { return *impl_->sheets.at(index); }
const Worksheet& Workbook::sheet(std::size_t index) const { return *impl_->sheets.at(index); }

// Case matters here, unlike in has_sheet_like. The pointer survives adding other sheets, since the
// vector holds pointers to them, but not the sheet's removal.
Worksheet* Workbook::find_sheet(std::string_view name) {
  for (auto& sheet : impl_->sheets) {
    if (sheet->name() == name) return sheet.get();
  }
  return nullptr;
}

const Worksheet* Workbook::find_sheet(std::string_view name) const {
  return const_cast<Workbook*>(this)->find_sheet(name);
}

bool Workbook::has_sheet_like(std::string_view name) const {
  for (const auto& sheet : impl_->sheets) {
    if (same_sheet_name(sheet->name(), name)) return true;
  }
  return false;
}

// `except` is the sheet being renamed, so "data" can become "Data" without clashing with itself.
void Workbook::check_new_name(std::string_view name, const Worksheet* except) const {
  if (const std::string problem = sheet_name_problem(name); !problem.empty()) {
    throw std::invalid_argument(problem + ": \"" + std::string(name) + "\"");
  }
  for (const auto& sheet : impl_->sheets) {
    if (sheet.get() != except && same_sheet_name(sheet->name(), name)) {
      throw std::invalid_argument("the workbook already has a sheet \"" + sheet->name() + "\"");
    }
  }
}

Worksheet& Workbook::add_sheet(std::string name, SheetMode mode) { return add_sheet(std::move(name), sheet_count(), mode); }

Worksheet& Workbook::add_sheet(std::string name, std::size_t position, SheetMode mode) {
  // Checked before anything changes, so a refused name leaves the workbook as it was.
  check_new_name(name, nullptr);
  std::unique_ptr<Worksheet> sheet(new Worksheet(std::move(name), mode, impl_->styles, impl_->strings));
  // A paused sheet can still take rows: its writer gets a new buffer when next asked for room.
  if (impl_->last_added && impl_->last_added->streaming()) impl_->last_added->pause_streaming();
  impl_->last_added = sheet.get();
  auto& sheets = impl_->sheets;
  // A position past the end appends: with two sheets, 9 becomes 2.
  const auto at = sheets.begin() + static_cast<std::ptrdiff_t>(std::min(position, sheets.size()));
  return **sheets.insert(at, std::move(sheet));
}

bool Workbook::remove_sheet(std::string_view name) {
  auto& sheets = impl_->sheets;
  for (auto it = sheets.begin(); it != sheets.end(); ++it) {
    if ((*it)->name() == name) {
      // Otherwise the next add_sheet would call streaming() on a destroyed sheet.
      if (it->get() == impl_->last_added) impl_->last_added = nullptr;
      sheets.erase(it);
      return true;
    }
  }
  return false;
}

void Workbook::rename_sheet(std::string_view from, std::string to) {
  Worksheet* sheet = find_sheet(from);
  if (!sheet) throw std::invalid_argument("the workbook has no sheet \"" + std::string(from) + "\"");
  check_new_name(to, sheet);
  sheet->name_ = std::move(to);
}

// The registry is shared by the whole workbook, so the id works in each of its sheets.
StyleId Workbook::add_style(const Style& style) { return impl_->styles.add(style); }
const StyleRegistry& Workbook::styles() const { return impl_->styles; }

void Workbook::save(const std::filesystem::path& file) {
  const ScopedPhase writing(Phase::Write);
  // A workbook needs at least one sheet, and remove_sheet may have taken the last. The sheet added
  // here stays in the workbook after saving.
  if (impl_->sheets.empty()) add_sheet(std::string(kDefaultSheetName));
  save_through_temporary(file, [&](const fs::path& temporary) {
    write_package(temporary, impl_->sheets, impl_->styles, impl_->strings);
  });
}

}  // namespace tarvena::xlsx
