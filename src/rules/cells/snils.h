// SNILS (the personal insurance number): eleven digits, bare or as ХХХ-ХХХ-ХХХ ХХ. Every
// variant looks only at the digits 0–9 of the text, in order, ignoring everything else.
#pragma once

#include <string>
#include <string_view>

#include "table/cell.h"

namespace tarvena::rules {

enum class SnilsVariant {
  Egisso,           // guard; 11 digits bare
  Reconciliation,   // as Egisso, and 10 digits get the leading "0" a number cell lost
  GirVu,            // no guard; 11 digits as ХХХ-ХХХ-ХХХ ХХ
  ListPreparation,  // as GirVu, and an empty cell gives "Не заполнено" (not an error)
};

inline constexpr std::string_view kNotFilled = "Не заполнено";

// The ASCII digits of a text, in order.
std::string ascii_digits(std::string_view text);

// "12345678901" → "123-456-789 01"; the argument must hold 11 digits.
std::string formatted_snils(std::string_view digits);

Cell processing_snils(Cell cell, SnilsVariant variant);

// The list preparation's name for its variant.
inline Cell check_snils(Cell cell) { return processing_snils(std::move(cell), SnilsVariant::ListPreparation); }

}  // namespace tarvena::rules
