/*
 * Turns the styles part into a list of number format kinds, indexed by the position of each cell
 * format. The parse only gathers raw data: custom formats by id, and the format id of each cell
 * format. kinds() joins the two afterwards, so it must be called once the parse is complete.
 */
#include "xlsx/read_styles.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>
#include <unordered_map>

#include "xlsx/read_xml.h"

namespace tarvena::xlsx {

// ---------------------------------------------------------------------------------------
// Private functions
// ---------------------------------------------------------------------------------------

namespace {

std::optional<std::uint32_t> parse_id(const char* text) {
  if (!text) return std::nullopt;
  std::uint32_t value = 0;
  const char* end = text + std::strlen(text);
  // Accepts only a whole decimal number: "14" gives 14, while "", "-1", "14x" and a value beyond
  // 32 bits give nullopt.
  const auto result = std::from_chars(text, end, value);
  if (result.ec != std::errc() || result.ptr != end) return std::nullopt;
  return value;
}

// Collects the custom number formats (<numFmts>) and the number format of every cell
// format (<cellXfs>); the two may come in any order.
class StylesHandler : public XmlHandler {
 public:
  void start_element(std::string_view name, const XmlAttributes& attributes) override {
    if (name == "numFmt") {
      const auto id = parse_id(attributes.find("numFmtId"));
      const char* code = attributes.find("formatCode");
      // A repeated id overwrites the earlier kind, so the last definition counts.
      if (id && code) custom_[*id] = format_code_kind(code);
    } else if (name == "cellXfs") {
      in_cell_formats_ = true;
    } else if (name == "xf" && in_cell_formats_) {
      // An entry is added even when the id is missing or unreadable, with 0 in its place, because
      // skipping one would shift the index of every later cell format. Elements named xf also
      // occur outside cellXfs, hence the flag.
      cell_format_ids_.push_back(parse_id(attributes.find("numFmtId")).value_or(0));
    }
  }

  void end_element(std::string_view name) override {
    if (name == "cellXfs") in_cell_formats_ = false;
  }

  std::vector<NumberFormatKind> kinds() const {
    std::vector<NumberFormatKind> kinds;
    kinds.reserve(cell_format_ids_.size());
    for (std::uint32_t id : cell_format_ids_) {
      const auto found = custom_.find(id);
      // A custom definition takes precedence over the built-in meaning of the same id.
      kinds.push_back(found != custom_.end() ? found->second : builtin_format_kind(id));
    }
    return kinds;
  }

 private:
  std::unordered_map<std::uint32_t, NumberFormatKind> custom_;
  std::vector<std::uint32_t> cell_format_ids_;
  bool in_cell_formats_ = false;
};

}  // namespace

// ---------------------------------------------------------------------------------------
// Public functions
// ---------------------------------------------------------------------------------------

Styles read_styles(ZipReader& zip, std::string_view part) {
  XmlReader reader;
  StylesHandler handler;
  reader.parse(zip, part, handler);
  return Styles(handler.kinds());
}

}  // namespace tarvena::xlsx
