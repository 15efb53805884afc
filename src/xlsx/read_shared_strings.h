// The shared strings part: the texts that cells of type "s" point to by index. Rich-text
// runs are joined, phonetic runs (rPh) left out, "_xHHHH_" escapes decoded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "xlsx/zip_reader.h"

namespace tarvena::xlsx {

// All texts in one buffer, so that a hundred thousand strings cost two allocations.
class SharedStrings {
 public:
  std::size_t size() const { return ends_.size(); }
  std::string_view at(std::size_t index) const;
  void add(std::string_view text);

 private:
  std::string pool_;
  std::vector<std::size_t> ends_;
};

SharedStrings read_shared_strings(ZipReader& zip, std::string_view part);

// Decodes the "_xHHHH_" escapes that spreadsheets write for characters XML cannot carry
// (control characters; "_x005F_" stands for "_"), in place. Surrogate pairs are joined; a
// lone surrogate becomes U+FFFD.
void decode_escapes(std::string& text);

}  // namespace tarvena::xlsx
