// Gender of a person in the register files.
#pragma once

#include "table/cell.h"

namespace tarvena::rules {

enum class GenderVariant {
  Egisso,  // letters: "М" or "Ж" from the first character («муж», «Мужской», «м» give "М")
  GirVu,   // numbers: 0 not determined, 1 male, 2 female
};

// Guarded. Anything not recognised gives "Ошибка: {value} неправильное значение".
Cell processing_gender(Cell cell, GenderVariant variant);

}  // namespace tarvena::rules
