// Shorthands for the tables of rule cases: a cell written as T("…"), N(), I(1).
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "table/cell.h"

namespace tarvena {

inline void PrintTo(const Cell& cell, std::ostream* os) {
  switch (cell.kind()) {
    case Cell::Kind::Empty: *os << "<empty>"; break;
    case Cell::Kind::Text: *os << "«" << cell.as_text() << "»"; break;
    default: *os << "<" << cell.to_text() << ">"; break;
  }
}

namespace testing_rules {
inline Cell T(const std::string& text) { return Cell(text); }
inline Cell N() { return Cell(); }
inline Cell I(std::int64_t value) { return Cell::of_int(value); }
inline Cell D(int year, int month, int day) { return Cell(DateTime::from_date(year, month, day)); }
}  // namespace testing_rules

}  // namespace tarvena
