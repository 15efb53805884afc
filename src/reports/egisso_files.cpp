/*
 * Turns the general table into the EGISSO workbooks on disk. The parameters workbook is read
 * first, because whether it yields usable rows decides between the partial and the full set. Its
 * problems are returned in both cases, so the caller can report them.
 */
#include "reports/egisso_files.h"

#include "base/paths.h"
#include "reports/egisso_data.h"

namespace tarvena::egisso {
namespace {

std::filesystem::path stamped(const std::filesystem::path& folder, std::string_view prefix, std::string_view stamp) {
  return folder / to_path(std::string(prefix) + std::string(stamp) + ".xlsx");
}

}  // namespace

ErrorTable create_egisso_files(const Table& general, const std::optional<std::filesystem::path>& params,
                               const std::filesystem::path& output_folder, std::string_view stamp, Reporter& reporter) {
  if (!params) return ErrorTable();
  Parameters parameters = extract_parameters_egisso(to_utf8(*params), general.column_names());
  const std::filesystem::path folder = output_folder / to_path("ЕГИССО");
  std::filesystem::create_directories(folder);
  if (parameters.rows.empty()) {
    PartialWorkbooks partial = create_part_egisso_data(general);
    partial.clean.save(stamped(folder, "ЕГИССО перс данные от ", stamp));
    partial.errors.save(stamped(folder, "ЕГИССО перс данные ОШИБКИ от ", stamp));
    // The errors are a member of a local struct, which a plain return would copy; hence the
    // explicit move.
    return std::move(parameters.errors);
  }
  FullWorkbooks full = create_full_egisso_data(general, parameters.rows, folder);
  full.upload.save(stamped(folder, "ЕГИССО полные данные от ", stamp));
  full.not_found.save(stamped(folder, "ЕГИССО Не найденные льготы ", stamp));
  full.errors.save(stamped(folder, "ЕГИССО перс данные ОШИБКИ от ", stamp));
  // Refused printable lists cost only a warning: the three workbooks above are already saved.
  if (full.print_refused) reporter.warning(*full.print_refused);
  return std::move(parameters.errors);
}

}  // namespace tarvena::egisso
