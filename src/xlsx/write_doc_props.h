// The document property parts (docProps/app.xml, docProps/core.xml). They carry no dates,
// so that a workbook's bytes depend on its content only.
#pragma once

#include <string>
#include <vector>

namespace tarvena::xlsx {

std::string app_properties_xml(const std::vector<std::string>& sheet_names);
std::string core_properties_xml();

}  // namespace tarvena::xlsx
