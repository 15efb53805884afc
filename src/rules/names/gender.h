// Telling a person's gender from the three parts of a Russian full name.
#pragma once

#include <optional>
#include <string_view>

#include "rules/names/rules_data.h"

namespace tarvena::names {

// Gender from the patronymic's ending (-вич, -вна, -ична, оглы, кызы …), nothing when it
// does not tell. The word is compared without regard to case.
std::optional<Gender> gender_by_patronymic(std::string_view patronymic);
// Gender from a first name: the names whose ending misleads (Никита, Любовь) and the names
// worn by both (Саша, Женя) first, then the typical endings; nothing when it does not tell.
std::optional<Gender> gender_by_first_name(std::string_view first_name, bool endings_too = true);
// Gender from the typical surname endings (-ов/-ова, -ский/-ская, -ин/-ина …).
std::optional<Gender> gender_by_surname(std::string_view surname);

// The patronymic decides first, then a first name known to mislead by its ending, then the
// surname, then the first name's ending; androgynous when nothing tells. Never fails.
Gender detect_gender(std::string_view surname, std::string_view first_name, std::string_view patronymic);

}  // namespace tarvena::names
