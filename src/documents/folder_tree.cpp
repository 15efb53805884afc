// Documents sorted into a tree of folders named after the values of up to three columns.
#include <fmt/format.h>

#include "base/errors.h"
#include "base/paths.h"
#include "base/utf8.h"
#include "documents/arrangements.h"
#include "documents/errors.h"
#include "documents/names.h"
#include "documents/prepare.h"
#include "table/column_numbers.h"

namespace tarvena::documents {
namespace {

constexpr std::size_t kMostLevels = 3;
// Counted in characters, not bytes, over the whole path with folder, file name and ending: 255
// passes, 256 is refused.
constexpr std::size_t kLongestPdfPath = 255;

struct Group {
  std::vector<std::string> values;  // one per level
  // Row indexes into the whole prepared table, not copies of the rows.
  std::vector<std::size_t> rows;
};

// The level columns typed by the user, checked against the table.
std::vector<std::size_t> level_columns(const std::string& typed, const Table& table) {
  const auto positions = prepare_entry_str(typed);
  // An entry without numbers fails in the same way as one with four or more.
  if (positions.empty() || positions.size() > kMostLevels) throw NoMoreNumberColumn();
  std::vector<std::size_t> columns;
  for (const long long position : positions) {
    // Positions serve directly as zero-based indexes, so with 8 columns 7 is the last one
    // accepted. The count is cast to the signed type so that a negative position compares as
    // negative.
    if (position < 0 || position >= static_cast<long long>(table.column_count())) throw NotNumberColumn();
    columns.push_back(static_cast<std::size_t>(position));
  }
  return columns;
}

// Groups of rows: the distinct values of the first level in order of first appearance,
// within each the distinct values of the next level among its rows, and so on.
void split_into_groups(const Table& table, const std::vector<std::size_t>& levels, std::size_t level,
                       const std::vector<std::size_t>& rows, std::vector<std::string>& values,
                       std::vector<Group>& groups) {
  // Past the last level `values` holds one value per level, so the rows left here share all of
  // them and form one leaf.
  if (level == levels.size()) {
    groups.push_back(Group{values, rows});
    return;
  }
  // A vector searched from the front, not a sorted map, keeps the values in order of first
  // appearance: rows 0, 1, 2 holding B, A, B give B with rows 0 and 2, then A with row 1.
  std::vector<std::pair<std::string, std::vector<std::size_t>>> parts;
  for (const std::size_t row : rows) {
    const std::string& value = text_at(table, row, levels[level]);
    auto it = std::find_if(parts.begin(), parts.end(), [&](const auto& part) { return part.first == value; });
    if (it == parts.end()) it = parts.insert(parts.end(), {value, {}});
    it->second.push_back(row);
  }
  for (const auto& [value, part_rows] : parts) {
    // `values` is shared by the whole recursion. Each push is undone after its branch, so the next
    // value starts from the same parent path.
    values.push_back(value);
    split_into_groups(table, levels, level + 1, part_rows, values, groups);
    values.pop_back();
  }
}

// Different values can lead to one folder: "a?" and "a*" both become "a_". A value whose folder
// name is empty adds no level.
std::filesystem::path leaf_folder(const std::filesystem::path& out, const std::vector<std::string>& values) {
  std::filesystem::path leaf = out;
  for (const auto& value : values) {
    const std::string name = folder_name(value);
    if (!name.empty()) leaf /= to_path(name);
  }
  return leaf;
}

// The group's rows with every "Не заполнено" taken out of their cells.
Table group_table(const Table& table, const std::vector<std::size_t>& rows) {
  Table group = table.take_rows(rows);
  group.reset_labels();
  for (std::size_t col = 0; col < group.column_count(); ++col) {
    // The placeholder is cut out wherever it stands in a cell, also inside longer text. The folder
    // keeps its name because `group.values` was copied from the table before this.
    for (Cell& cell : group.column(col).cells) cell = Cell(text::replace_all(cell.as_text(), kNotFilled, ""));
  }
  return group;
}

// Writes one group into its folder, which folder_tree has already created. `group` holds only this
// group's rows, so index i means the same row in the mappings, in the name column and in the
// number given to a repeated name.
void write_group(DocRun& run, const Table& group, std::size_t name_column, const std::filesystem::path& leaf) {
  const auto rows = row_mappings(group);
  const auto& params = run.params;
  if (params.mode_combine) {
    if (params.mode_full) {
      short_combine_all_docx(run, rows, leaf);
    } else {
      combine_all_docx(run, rows, leaf);
    }
    return;
  }
  // Built from what the folder already holds, so files of an earlier run, or of another group with
  // the same folder, count as taken names.
  FolderFileNames names(leaf);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const docx::Package document = run.document_template().render(rows[i]);
    const std::string name = folder_file_name(run.type, text_at(group, i, name_column), leaf);
    if (params.mode_full) {
      short_version_save_result_file(run, leaf, names, name, document, i);
    } else {
      save_result_file(run, leaf, names, name, document, i);
    }
  }
  // Conversion waits until the group's documents are all saved, so the converter starts once per
  // folder and not once per row.
  run.make_queued_pdfs();
}

// Refuses, before anything is written, a template whose documents for these groups would be
// too large: each one, or each group's combined document.
void check_groups(DocRun& run, const Table& table, const std::vector<Group>& groups) {
  const auto rows = row_mappings(table);  // the groups' own cells are these or shorter
  for (const auto& group : groups) {
    std::vector<docx::Values> group_rows;
    // Group rows are numbered by the whole table, so one set of mappings serves all groups.
    for (const std::size_t row : group.rows) group_rows.push_back(rows[row]);
    if (run.params.mode_combine) {
      run.check_combined(group_rows);
    } else {
      run.check_documents(group_rows);
    }
  }
}

}  // namespace

// Builds the groups, checks their sizes, then creates and fills one folder after another. The
// level columns are changed before the split because the group values taken there become the
// folder names.
void folder_tree(DocRun& run, Table table, std::size_t name_column) {
  const auto levels = level_columns(run.params.number_structure_folder, table);
  for (const std::size_t level : levels) {
    for (Cell& cell : table.column(level).cells) {
      // prepare_table writes a single blank for an empty cell. Trimmed, it would give an empty
      // folder name and the rows would land one level higher; the placeholder gives them a folder
      // of their own.
      if (cell.as_text() == " ") cell = Cell(std::string(kNotFilled));
    }
  }
  std::vector<std::size_t> all(table.row_count());
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
  std::vector<Group> groups;
  std::vector<std::string> values;
  split_into_groups(table, levels, 0, all, values, groups);
  // With the single-value option the run stops at the first folder, before any document.
  if (!run.params.mode_group || run.params.mode_full) check_groups(run, table, groups);

  for (const auto& group : groups) {
    const auto leaf = leaf_folder(run.out, group.values);
    std::filesystem::create_directories(leaf);
    if (run.params.mode_group && !run.params.mode_full) throw CheckBoxException();
    write_group(run, group_table(table, group.rows), name_column, leaf);
  }
}

void save_result_file(DocRun& run, const std::filesystem::path& leaf, FolderFileNames& names, const std::string& name,
                      const docx::Package& document, std::size_t index) {
  const std::string file = names.claim(name, index, ".docx");
  const auto docx_path = leaf / to_path(file);
  document.save(docx_path);
  if (run.params.mode_pdf) {
    std::filesystem::create_directories(leaf / "PDF");
    // The copy's name comes from the claimed file name, so it carries the same number: "x_3.docx"
    // gets "PDF/x_3.pdf".
    const std::string stem = file.substr(0, file.size() - std::string_view(".docx").size());
    run.queue_pdf(docx_path, leaf / "PDF" / to_path(stem + ".pdf"), false);
  }
  run.document_done();
}

void short_version_save_result_file(DocRun& run, const std::filesystem::path& leaf, FolderFileNames& names,
                                    std::string name, const docx::Package& document, std::size_t index) {
  // The name already starts with the document type, so it is blank only when the type is blank
  // too.
  if (is_blank(name)) name = fmt::format("{}_{}", kNotFilled, index);
  // A Word file of the same name also counts as a repeat here, while claim looks at PDF names.
  // Both can apply: with "a.docx" and "a_2.pdf" present, index 2 gives "a_2_2.pdf".
  if (names.taken(name, ".docx")) name += fmt::format("_{}", index);
  const std::string file = names.claim(name, index, ".pdf");
  const std::string pdf = fmt::format("{}/{}", to_utf8(leaf), file);
  // Checked before the intermediate .docx is saved, so a path that is too long leaves no file for
  // this row.
  if (text::length(pdf) > kLongestPdfPath) throw PdfPathTooLong(fmt::format("Слишком длинный путь: {}", pdf));
  const auto docx_path = run.intermediate_file();
  document.save(docx_path);
  // The last argument marks the .docx for removal after the conversion, so the leaf folder
  // receives only the PDF.
  run.queue_pdf(docx_path, to_path(pdf), true);
  run.document_done();
}

}  // namespace tarvena::documents
