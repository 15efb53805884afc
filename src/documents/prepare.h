// The data of a document run: the first sheet of the data workbook turned into texts that go
// into the documents, and the row mappings the template engine fills them with.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/datetime.h"
#include "docx/template.h"
#include "rules/cells/not_filled.h"
#include "table/table.h"

namespace tarvena::documents {

// The text every empty name cell stands for (the folder modes remove it again), and the
// rule that makes a name cell (shared with the split of a table).
using rules::kNotFilled;
using rules::clean_value;

// The date a cell of a date column holds: «YYYY-MM-DD HH:MM:SS», else «DD.MM.YYYY», else the
// eight digits DDMMYYYY it contains among other characters; nothing when none is a date.
std::optional<DateTime> convert_to_date_generate_docs(std::string_view text);
// The date written «DD.MM.YYYY», or "" when the text is no date.
std::string create_doc_convert_date_generate_docs(std::string_view text);

// Whether a column holds dates for the documents: its name, lower-cased, contains "дата".
bool is_date_column(std::string_view name);

// The column message: "В таблице не найдена указанная колонка ('ФИО',)", the header written
// as a one-element list.
std::string missing_column_text(std::string_view column);

// Prepares the first sheet of the data workbook as read: rows without any value dropped, the
// name column cleaned (NotColumn with the column message when it is missing), other empty
// cells a single blank, date columns rewritten. Every cell is then text.
Table prepare_table(Table read, const std::string& name_column);

// One mapping of header to text per row, in row order.
std::vector<docx::Values> row_mappings(const Table& table);

}  // namespace tarvena::documents
