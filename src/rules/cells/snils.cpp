/*
 * Checks that a cell holds the 11 digits of a SNILS and writes them either bare or with dashes,
 * depending on the variant. Everything but the digits is dropped before counting, so the way the
 * number was punctuated does not matter, and the rejection messages give the count found. Only the
 * bare variants let an earlier error text through unchanged.
 */
#include "rules/cells/snils.h"

#include "rules/cells/error_text.h"

namespace tarvena::rules {
namespace {

constexpr std::size_t kSnilsDigits = 11;

Cell bare_snils(std::string_view text, bool pad_ten_digits) {
  std::string digits = ascii_digits(text);
  if (digits.size() == kSnilsDigits) return Cell(std::move(digits));
  // For Reconciliation, "1234567890" becomes "01234567890"; nine digits or fewer are still
  // rejected.
  if (pad_ten_digits && digits.size() == kSnilsDigits - 1) return Cell("0" + digits);
  return Cell("Ошибка: В СНИЛС должно быть 11 цифр а в ячейке " + std::to_string(digits.size()) +
              " цифр(ы). В ячейке указано - " + std::string(text));
}

Cell dashed_snils(std::string_view text) {
  const std::string digits = ascii_digits(text);
  if (digits.size() == kSnilsDigits) return Cell(formatted_snils(digits));
  return Cell("Ошибка: В СНИЛС должно быть 11 цифр - " + std::string(text) + " -" + std::to_string(digits.size()) +
              " цифр");
}

}  // namespace

std::string ascii_digits(std::string_view text) {
  std::string out;
  for (char ch : text) {
    if (ch >= '0' && ch <= '9') out.push_back(ch);
  }
  return out;
}

// Expects exactly 11 digits: "11223344595" becomes "112-233-445 95", 14 characters. With fewer
// than 9, the last substr throws.
std::string formatted_snils(std::string_view d) {
  std::string out;
  out.reserve(14);
  out.append(d.substr(0, 3)).append("-").append(d.substr(3, 3)).append("-").append(d.substr(6, 3));
  out.append(" ").append(d.substr(9, 2));
  return out;
}

Cell processing_snils(Cell cell, SnilsVariant variant) {
  switch (variant) {
    case SnilsVariant::Egisso:
    case SnilsVariant::Reconciliation: {
      if (is_error(cell)) return cell;
      const CellText text(cell);
      return bare_snils(text.view(), variant == SnilsVariant::Reconciliation);
    }
    case SnilsVariant::ListPreparation:
      if (cell.is_empty()) return Cell(kNotFilled);
      [[fallthrough]];
    case SnilsVariant::GirVu: {
      const CellText text(cell);
      return dashed_snils(text.view());
    }
  }
  return cell;
}

}  // namespace tarvena::rules
