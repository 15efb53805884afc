// A small but complete Word document built from WordprocessingML fragments: used to make
// the sample templates, the benchmark's template and the test documents.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "docx/package.h"

namespace tarvena::docx {

struct DocumentParts {
  std::string body;       // content of w:body before its final section properties
  std::string header;     // content of the default header (none when empty)
  std::string footer;     // content of the default footer (none when empty)
  std::string styles;     // extra w:style elements
  std::string numbering;  // content of w:numbering (none when empty)
  std::string footnotes;  // extra w:footnote elements (none when empty)
  // Images of the body as (relationship id, PNG bytes), stored as word/media/<id>.png.
  std::vector<std::pair<std::string, std::string>> images;
};

Package build_document(const DocumentParts& parts);
// A document of this body and nothing else.
Package build_document(const std::string& body);

// A paragraph of one run per text, so that tests can split a placeholder over runs.
std::string paragraph_xml(const std::vector<std::string>& runs, const std::string& run_properties = "");
// An inline picture of a related image (cx, cy in EMU).
std::string picture_xml(const std::string& relationship_id, int drawing_id, long cx = 914400, long cy = 914400);

}  // namespace tarvena::docx
