// The two rules every cell of a register file passes first: trim, then semicolons.
#pragma once

#include "table/cell.h"

namespace tarvena::rules {

// Text without leading and trailing white space; other cells unchanged.
Cell strip_if_string(Cell cell);

// Text with every ";" replaced by one space («a; b» becomes «a  b»); other cells unchanged.
Cell delete_semicolon(Cell cell);

}  // namespace tarvena::rules
