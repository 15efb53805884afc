/*
 * Turns styles into the numbered entries of a styles part. Adding a style writes its font, fill,
 * border and format as XML text, and that text is the key under which an equal entry is found
 * again, so the same look gets the same number. The format refers to the other lists by index,
 * which is why they are interned first. The lists just grow, so an id handed out stays valid, and
 * xml() joins them at the end.
 */
#include "xlsx/write_styles.h"

#include <stdexcept>

#include "xlsx/write_xml.h"

namespace tarvena::xlsx {

// ---------------------------------------------------------------------------------------
// Private functions
// ---------------------------------------------------------------------------------------
namespace {

constexpr std::uint32_t kFirstCustomFormat = 164;
constexpr std::size_t kMaxFormats = 64000;  // Excel's limit

// The number formats every spreadsheet program knows by id.
const std::map<std::string, std::uint32_t, std::less<>>& builtin_formats() {
  // The code for id 13 is split into pieces because two question marks before a slash form a
  // trigraph, which older standards read as a backslash. A code that is not in this table gets a
  // custom id.
  static const std::map<std::string, std::uint32_t, std::less<>> formats = {
      {"General", 0},      {"0", 1},           {"0.00", 2},          {"#,##0", 3},        {"#,##0.00", 4},
      {"0%", 9},           {"0.00%", 10},      {"0.00E+00", 11},     {"# ?/?", 12},       {"# ?" "?/?" "?", 13},
      {"mm-dd-yy", 14},    {"d-mmm-yy", 15},   {"d-mmm", 16},        {"mmm-yy", 17},      {"h:mm AM/PM", 18},
      {"h:mm:ss AM/PM", 19}, {"h:mm", 20},     {"h:mm:ss", 21},      {"m/d/yy h:mm", 22}, {"mm:ss", 45},
      {"[h]:mm:ss", 46},   {"mmss.0", 47},     {"##0.0E+0", 48},     {"@", 49},
  };
  return formats;
}

// True for an empty text, so callers check the length as well.
bool is_hex_text(std::string_view s) {
  for (char c : s) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
  }
  return true;
}

// An ARGB colour as stored: 8 hex digits as given; 6 digits get alpha 00 and capitals.
std::string stored_color(const std::string& color) {
  // Eight digits keep their letter case, so the same colour in small and in capital letters gives
  // two different entries. Six digits are normalised: "1f4e78" becomes "001F4E78".
  if (is_hex_text(color) && color.size() == 8) return color;
  if (is_hex_text(color) && color.size() == 6) {
    std::string argb = "00";
    for (char c : color) argb.push_back(c >= 'a' && c <= 'f' ? static_cast<char>(c - 'a' + 'A') : c);
    return argb;
  }
  throw std::invalid_argument("colour must be 6 or 8 hexadecimal digits: " + color);
}

// Writes nothing for a colour that is not set. One that is set but malformed throws from
// stored_color.
void append_color(std::string& out, std::string_view element, const std::optional<std::string>& color) {
  if (!color) return;
  out += '<';
  out += element;
  out += " rgb=\"";
  out += stored_color(*color);
  out += "\"/>";
}

// The elements come in a fixed order and unset properties are left out, so equal fonts give equal
// text, which interning relies on.
std::string font_xml(const Font& font) {
  std::string out = "<font>";
  if (font.bold) out += "<b/>";
  if (font.italic) out += "<i/>";
  if (font.strike) out += "<strike/>";
  if (font.underline) out += "<u/>";
  if (font.size) {
    out += "<sz val=\"";
    append_number(out, *font.size);
    out += "\"/>";
  }
  append_color(out, "color", font.color);
  if (font.name) {
    out += "<name val=\"";
    append_attribute(out, *font.name);
    out += "\"/>";
  }
  out += "</font>";
  return out;
}

std::string fill_xml(const Fill& fill) {
  std::string out = "<fill><patternFill patternType=\"";
  append_attribute(out, fill.pattern);
  // Without colours the pattern element closes itself, so it needs no end tag of its own.
  if (!fill.color && !fill.background) return out + "\"/></fill>";
  out += "\">";
  append_color(out, "fgColor", fill.color);
  append_color(out, "bgColor", fill.background);
  out += "</patternFill></fill>";
  return out;
}

// A null pointer stands for no line; append_border_side then writes the side without attributes.
const char* border_style_name(BorderStyle style) {
  switch (style) {
    case BorderStyle::None: return nullptr;
    case BorderStyle::Thin: return "thin";
    case BorderStyle::Medium: return "medium";
    case BorderStyle::Thick: return "thick";
    case BorderStyle::Dashed: return "dashed";
    case BorderStyle::Dotted: return "dotted";
    case BorderStyle::Double: return "double";
    case BorderStyle::Hair: return "hair";
  }
  return nullptr;
}

// Writes one of three shapes: an empty element for no line, a style attribute alone, or a style
// with a colour element inside. The colour of a side without a line is ignored and not checked.
void append_border_side(std::string& out, std::string_view element, const BorderSide& side) {
  const char* style = border_style_name(side.style);
  out += '<';
  out += element;
  if (!style) {
    out += "/>";
    return;
  }
  out += " style=\"";
  out += style;
  if (!side.color) {
    out += "\"/>";
    return;
  }
  out += "\">";
  append_color(out, "color", side.color);
  out += "</";
  out += element;
  out += '>';
}

// The schema fixes the order of the sides and expects them before the diagonal, which is written
// empty.
std::string border_xml(const Border& border) {
  std::string out = "<border>";
  append_border_side(out, "left", border.left);
  append_border_side(out, "right", border.right);
  append_border_side(out, "top", border.top);
  append_border_side(out, "bottom", border.bottom);
  out += "<diagonal/></border>";
  return out;
}

// General is the format's default, so it gives a null pointer and the attribute is left out.
const char* horizontal_name(HAlign align) {
  switch (align) {
    case HAlign::General: return nullptr;
    case HAlign::Left: return "left";
    case HAlign::Center: return "center";
    case HAlign::Right: return "right";
    case HAlign::Fill: return "fill";
    case HAlign::Justify: return "justify";
    case HAlign::CenterContinuous: return "centerContinuous";
    case HAlign::Distributed: return "distributed";
  }
  return nullptr;
}

// Bottom is the default here, unlike for the horizontal direction, and is left out in the same
// way.
const char* vertical_name(VAlign align) {
  switch (align) {
    case VAlign::Bottom: return nullptr;
    case VAlign::Top: return "top";
    case VAlign::Center: return "center";
    case VAlign::Justify: return "justify";
    case VAlign::Distributed: return "distributed";
  }
  return nullptr;
}

std::string alignment_xml(const Alignment& alignment) {
  std::string out = "<alignment";
  if (const char* h = horizontal_name(alignment.horizontal)) out += std::string(" horizontal=\"") + h + "\"";
  if (const char* v = vertical_name(alignment.vertical)) out += std::string(" vertical=\"") + v + "\"";
  if (alignment.wrap) out += " wrapText=\"1\"";
  out += "/>";
  return out;
}

// Both flags are written out, since cells count as locked when nothing is said: an unlocked cell
// needs its "0".
std::string protection_xml(const Protection& protection) {
  return std::string("<protection locked=\"") + (protection.locked ? "1" : "0") + "\" hidden=\"" +
         (protection.hidden ? "1" : "0") + "\"/>";
}

// The items are finished XML and are written unchanged; an item's position in the list is the
// index other entries use for it.
void append_list(std::string& out, std::string_view element, const std::vector<std::string>& items) {
  out += '<';
  out += element;
  out += " count=\"";
  append_unsigned(out, items.size());
  out += "\">";
  for (const std::string& item : items) out += item;
  out += "</";
  out += element;
  out += '>';
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Public functions
// ---------------------------------------------------------------------------------------

StyleRegistry::StyleRegistry() {
  // Every workbook starts with these: the default font, the two fills Excel reserves
  // (none and gray125), an empty border and the default cell format.
  intern(fonts_, font_index_, "<font><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font>");
  // The reserved fills are known by position, so none must get index 0 and gray125 index 1. The
  // first other fill then gets 2.
  intern(fills_, fill_index_, fill_xml(Fill{"none", std::nullopt, std::nullopt}));
  intern(fills_, fill_index_, fill_xml(Fill{"gray125", std::nullopt, std::nullopt}));
  intern(borders_, border_index_, border_xml(Border{}));
  // As the first format added it takes id 0, which is also what a cell without a style index uses.
  add(Style{});
}

// The id is the position in the list. The text is copied into the index before it is moved into
// the list; the other way round the key would be taken from a moved-from string.
std::uint32_t StyleRegistry::intern(std::vector<std::string>& list, std::map<std::string, std::uint32_t>& index,
                                    std::string xml) {
  if (const auto found = index.find(xml); found != index.end()) return found->second;
  const auto id = static_cast<std::uint32_t>(list.size());
  index.emplace(xml, id);
  list.push_back(std::move(xml));
  return id;
}

// Built-in codes come first, so they take no custom entry. The others are numbered in order of
// appearance: the first gets 164, the second 165, and a code seen before gets its earlier id.
std::uint32_t StyleRegistry::number_format_id(const std::string& code) {
  if (const auto found = builtin_formats().find(code); found != builtin_formats().end()) return found->second;
  if (const auto found = custom_format_index_.find(code); found != custom_format_index_.end()) return found->second;
  const auto id = static_cast<std::uint32_t>(kFirstCustomFormat + custom_formats_.size());
  custom_formats_.emplace_back(id, code);
  custom_format_index_.emplace(code, id);
  return id;
}

StyleId StyleRegistry::add(const Style& style) {
  Format format{style};
  if (style.font) format.font = intern(fonts_, font_index_, font_xml(*style.font));
  if (style.fill) format.fill = intern(fills_, fill_index_, fill_xml(*style.fill));
  if (style.border) format.border = intern(borders_, border_index_, border_xml(*style.border));
  if (style.number_format) format.number_format = number_format_id(*style.number_format);

  // This text is both the entry to be written and the key for finding an equal format, so
  // everything that tells two formats apart has to appear in it.
  std::string xml = "<xf numFmtId=\"";
  append_unsigned(xml, format.number_format);
  xml += "\" fontId=\"";
  append_unsigned(xml, format.font);
  xml += "\" fillId=\"";
  append_unsigned(xml, format.fill);
  xml += "\" borderId=\"";
  append_unsigned(xml, format.border);
  xml += "\" xfId=\"0\"";
  // The flags record what was set, not whether it differs from the default. A style that asks for
  // the default border and one that leaves the border unset share the border index but become two
  // formats.
  if (style.number_format) xml += " applyNumberFormat=\"1\"";
  if (style.font) xml += " applyFont=\"1\"";
  if (style.fill) xml += " applyFill=\"1\"";
  if (style.border) xml += " applyBorder=\"1\"";
  if (style.alignment) xml += " applyAlignment=\"1\"";
  if (style.protection) xml += " applyProtection=\"1\"";
  if (!style.alignment && !style.protection) {
    xml += "/>";
  } else {
    xml += '>';
    if (style.alignment) xml += alignment_xml(*style.alignment);
    if (style.protection) xml += protection_xml(*style.protection);
    xml += "</xf>";
  }

  // The lookup comes before the limit, so a full registry still answers for styles it already
  // holds and throws for new ones alone.
  if (const auto found = format_index_.find(xml); found != format_index_.end()) return found->second;
  if (formats_.size() >= kMaxFormats) throw std::length_error("a workbook holds at most 64000 cell formats");
  const auto id = static_cast<StyleId>(formats_.size());
  format_index_.emplace(std::move(xml), id);
  formats_.push_back(std::move(format));
  return id;
}

// Gives a style a number format when it has none of its own. The cache is keyed by style id and
// does not record the code, so each code needs a cache of its own.
StyleId StyleRegistry::with_default_format(StyleId id, std::string_view code, std::map<StyleId, StyleId>& cache) {
  if (const auto found = cache.find(id); found != cache.end()) return found->second;
  // Works on a copy, since the stored style must stay as it is and add() may move the list of
  // formats while it grows.
  Style style = this->style(id);
  // A style with its own number format is returned unchanged. Otherwise the comma operator first
  // sets the code on the copy and then adds it, which may find an equal format added earlier.
  const StyleId result = style.number_format ? id : (style.number_format = std::string(code), add(style));
  cache.emplace(id, result);
  return result;
}

StyleId StyleRegistry::for_datetime(StyleId id) { return with_default_format(id, kDateTimeFormat, datetime_cache_); }
StyleId StyleRegistry::for_time(StyleId id) { return with_default_format(id, kTimeFormat, time_cache_); }

std::string StyleRegistry::xml() const {
  std::string out(kXmlDeclaration);
  out += "<styleSheet xmlns=\"";
  out += kMainNamespace;
  out += "\">";
  // An empty list is left out. The order of the elements from here on is fixed by the schema.
  if (!custom_formats_.empty()) {
    out += "<numFmts count=\"";
    append_unsigned(out, custom_formats_.size());
    out += "\">";
    for (const auto& [id, code] : custom_formats_) {
      out += "<numFmt numFmtId=\"";
      append_unsigned(out, id);
      out += "\" formatCode=\"";
      append_attribute(out, code);
      out += "\"/>";
    }
    out += "</numFmts>";
  }
  append_list(out, "fonts", fonts_);
  append_list(out, "fills", fills_);
  append_list(out, "borders", borders_);
  // The single base format that every xfId="0" refers to; the Normal style below names it.
  out += "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>";
  // The index is sorted by text, so the entries are put back in id order here; cells refer to
  // formats by position. Ids run from 0 without gaps, so each place is filled.
  std::vector<std::string> xfs(formats_.size());
  for (const auto& [xml, id] : format_index_) xfs[id] = xml;
  append_list(out, "cellXfs", xfs);
  out += "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>";
  out += "<dxfs count=\"0\"/><tableStyles count=\"0\"/>";
  out += "</styleSheet>";
  return out;
}

}  // namespace tarvena::xlsx
