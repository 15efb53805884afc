// Cell styles of a written workbook and their registry (the styles part, xl/styles.xml).
// Colours, sizes and number formats are stored exactly as given, so a caller that asks for
// the fill colour "00FFA500" finds "00FFA500" in the file.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvena::xlsx {

// Index of a cell format in the workbook (0 is the default format).
using StyleId = std::uint32_t;
inline constexpr StyleId kDefaultStyle = 0;

// A font that sets only the properties given; an unset property falls back to the default.
struct Font {
  std::optional<std::string> name;
  std::optional<double> size;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strike = false;
  std::optional<std::string> color;  // ARGB, "FF000000"
  friend bool operator==(const Font&, const Font&) = default;
};

// A pattern fill; the program uses solid fills only.
struct Fill {
  std::string pattern = "solid";     // "solid", "none", "gray125", …
  std::optional<std::string> color;  // foreground colour, ARGB
  std::optional<std::string> background;
  static Fill solid(std::string argb) { return Fill{"solid", std::move(argb), std::nullopt}; }
  friend bool operator==(const Fill&, const Fill&) = default;
};

enum class BorderStyle : std::uint8_t { None, Thin, Medium, Thick, Dashed, Dotted, Double, Hair };

struct BorderSide {
  BorderStyle style = BorderStyle::None;
  std::optional<std::string> color;  // ARGB
  friend bool operator==(const BorderSide&, const BorderSide&) = default;
};

struct Border {
  BorderSide left, right, top, bottom;
  // Thin lines on all four sides.
  static Border thin() {
    const BorderSide side{BorderStyle::Thin, std::nullopt};
    return Border{side, side, side, side};
  }
  friend bool operator==(const Border&, const Border&) = default;
};

enum class HAlign : std::uint8_t { General, Left, Center, Right, Fill, Justify, CenterContinuous, Distributed };
enum class VAlign : std::uint8_t { Bottom, Top, Center, Justify, Distributed };

struct Alignment {
  HAlign horizontal = HAlign::General;
  VAlign vertical = VAlign::Bottom;
  bool wrap = false;
  friend bool operator==(const Alignment&, const Alignment&) = default;
};

struct Protection {
  bool locked = true;
  bool hidden = false;
  friend bool operator==(const Protection&, const Protection&) = default;
};

// A cell format: each part left unset keeps the workbook's default.
struct Style {
  std::optional<Font> font;
  std::optional<Fill> fill;
  std::optional<Border> border;
  std::optional<Alignment> alignment;
  std::optional<std::string> number_format;  // format code, "General", "0.00", "dd.mm.yyyy"
  std::optional<Protection> protection;
  friend bool operator==(const Style&, const Style&) = default;
};

// Number formats a date-time or time cell gets when its style sets none.
inline constexpr std::string_view kDateTimeFormat = "yyyy-mm-dd h:mm:ss";
inline constexpr std::string_view kTimeFormat = "h:mm:ss";

// The workbook's formats, each font, fill, border and number format stored once.
class StyleRegistry {
 public:
  StyleRegistry();

  // Registers a format (an equal one is reused). Throws std::invalid_argument for a colour
  // that is not 6 or 8 hexadecimal digits (6 digits are stored with alpha 00, as Excel does),
  // std::length_error beyond Excel's 64 000 formats.
  StyleId add(const Style& style);
  const Style& style(StyleId id) const { return formats_.at(id).style; }
  std::size_t size() const { return formats_.size(); }

  // The format to use for a date-time or time cell of the given style: the style itself
  // when it sets a number format, otherwise the style with the default date or time format.
  StyleId for_datetime(StyleId id);
  StyleId for_time(StyleId id);

  // The styles part.
  std::string xml() const;

 private:
  struct Format {
    Style style;
    std::uint32_t font = 0, fill = 0, border = 0, number_format = 0;
  };
  std::uint32_t intern(std::vector<std::string>& list, std::map<std::string, std::uint32_t>& index, std::string xml);
  std::uint32_t number_format_id(const std::string& code);
  StyleId with_default_format(StyleId id, std::string_view code, std::map<StyleId, StyleId>& cache);

  std::vector<Format> formats_;
  std::map<std::string, StyleId> format_index_;
  std::vector<std::string> fonts_, fills_, borders_;
  std::map<std::string, std::uint32_t> font_index_, fill_index_, border_index_;
  std::vector<std::pair<std::uint32_t, std::string>> custom_formats_;
  std::map<std::string, std::uint32_t> custom_format_index_;
  std::map<StyleId, StyleId> datetime_cache_, time_cache_;
};

}  // namespace tarvena::xlsx
