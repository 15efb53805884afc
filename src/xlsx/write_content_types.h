// The package's content types part ([Content_Types].xml).
#pragma once

#include <cstddef>
#include <string>

namespace tarvena::xlsx {

std::string content_types_xml(std::size_t sheet_count, bool shared_strings);

}  // namespace tarvena::xlsx
