// Text tidy of free-text columns (document issuer, organisation name and address).
#pragma once

#include <string>
#include <string_view>

#include "table/cell.h"

namespace tarvena::rules {

// Every run of white space becomes one space; leading and trailing ones go.
std::string collapse_white_space(std::string_view text);

// Guarded: error texts and non-text cells pass unchanged; other texts are tidied.
Cell processing_many_text(Cell cell);
// The same rule under the name the EGISSO checker gives it.
inline Cell processing_doc_issuer(Cell cell) { return processing_many_text(std::move(cell)); }

}  // namespace tarvena::rules
