/*
 * Checks and normalises the cells of an upload file one at a time. A rule receives the cell, a
 * second cell it may depend on and today's date, and returns either the value to keep, often
 * rewritten into a standard form, or a Russian text starting with "Ошибка" in its place.
 * egisso_check_columns joins the rules to column names and says which column supplies the second
 * cell. The register of measures reaches two rules through a bound reference.
 */
#include "registers/egisso_columns.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "base/utf8.h"
#include "rules/cells/error_text.h"
#include "rules/cells/gender.h"
#include "rules/cells/letters.h"
#include "rules/cells/passport.h"
#include "rules/cells/person_name.h"
#include "rules/cells/snils.h"
#include "rules/cells/tidy.h"
#include "rules/cells/whitespace.h"
#include "rules/dates/checker_dates.h"

namespace tarvena::registers {
namespace {

using rules::CellText;
using rules::is_error;

bool is_blank(const Cell& cell) { return cell.is_empty() || (cell.is_text() && cell.as_text().empty()); }

// Compares exactly, letter case included, so callers bring the value into the list's spelling
// first.
template <std::size_t N>
bool is_one_of(std::string_view value, const std::array<std::string_view, N>& list) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// ---- RecType and the identifiers ----------------------------------------------------------

constexpr std::array<std::string_view, 12> kRecTypes = {
    "Fact",
    "Reason",
    "Criteria",
    "AlterationBasedOnRecalculation",
    "AlterationBasedOnDeathOrMovingRecalculation",
    "AlterationBasedOnPreviousErrors",
    "TerminationBasedOnRecalculation",
    "TerminationBasedOnIneligibility",
    "TerminationBasedOnEndOfRight",
    "TerminationBasedOnEndOfValidityPeriod",
    "DuplicatesInvalidation",
    "ErrorsInvalidation",
};
// The record types of a new assignment; every other type amends or cancels an earlier one
// and must name it in assignmentFactUuid.
constexpr std::array<std::string_view, 3> kNewAssignmentRecTypes = {"Fact", "Reason", "Criteria"};

Cell rec_type(Cell cell, const Cell&, DateTime) {
  // An error text already in the cell passes through untouched; otherwise it would be quoted
  // inside a second message.
  if (is_error(cell)) return cell;
  const CellText value(cell);
  if (is_one_of(value.view(), kRecTypes)) return cell;
  return Cell("Ошибка: значение " + value.str() + " отличается от допустимого");
}

// With an error in RecType it cannot be told whether the identifier is needed, so the cell stays
// as it is. Fact, Reason and Criteria leave it alone too, filled or not; the other types require a
// well-formed identifier.
Cell assignment_fact_uuid(Cell cell, const Cell& rec_type_cell, DateTime) {
  if (is_error(rec_type_cell)) return cell;
  if (is_one_of(CellText(rec_type_cell).view(), kNewAssignmentRecTypes)) return cell;
  if (is_blank(cell)) {
    return Cell(
        "Ошибка: assignmentFactUuid не заполнен несмотря на то что указан RecType отличный от Fact, Reason, Criteria");
  }
  return check_symbols_uuid(std::move(cell));
}

// Reads from the inside out: clean, test the form, look up. Cleaning comes first because a stray
// space would make 37 bytes of the required 36.
Cell lmsz_id(const LmszRegister& lmsz, Cell cell) {
  return check_exists_lmsz(check_symbols_uuid(rules::drop_space_symbols(std::move(cell))), lmsz);
}

// Looks up the category on its own first, then the pair of measure and category. By then `checked`
// may already hold an error text.
Cell category_id(const LmszRegister& lmsz, Cell cell, const Cell& lmsz_cell) {
  Cell checked = check_exists_cat_lmsz(check_symbols_uuid(rules::drop_space_symbols(std::move(cell))), lmsz);
  return check_correct_cat_lmsz(lmsz_cell, std::move(checked), lmsz);
}

// Four digits, ".", six digits.
bool is_onmsz_code(std::string_view text) {
  // The length is tested first, since text[4] does not exist in a shorter text: 4 + 1 + 6 = 11.
  if (text.size() != 11 || text[4] != '.') return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i != 4 && !rules::is_ascii_digit(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

Cell onmsz_code(Cell cell, const Cell&, DateTime) {
  cell = rules::drop_space_symbols(std::move(cell));
  if (is_error(cell)) return cell;
  const CellText value(cell);
  if (is_onmsz_code(value.view())) return cell;
  return Cell("Ошибка: значение " + value.str() + " отличается от формата 0000.000000");
}

// ---- Persons -----------------------------------------------------------------------------

Cell snils(Cell cell, const Cell&, DateTime) { return rules::processing_snils(std::move(cell), rules::SnilsVariant::Egisso); }
Cell fio(Cell cell, const Cell&, DateTime) { return rules::processing_fio(std::move(cell), rules::NameVariant::Egisso); }
Cell patronymic(Cell cell, const Cell&, DateTime) {
  return rules::processing_patronymic(std::move(cell), rules::NameVariant::Egisso);
}
Cell gender(Cell cell, const Cell&, DateTime) {
  return rules::processing_gender(std::move(cell), rules::GenderVariant::Egisso);
}
Cell issuer(Cell cell, const Cell&, DateTime) { return rules::processing_doc_issuer(std::move(cell)); }

// For birth and issue dates. The conversion is given `today`, so the result can depend on the day
// of the run; period_date does not pass it on for the decision and period dates.
Cell past_date(Cell cell, const Cell&, DateTime today) {
  return rules::create_doc_convert_date_egisso_checking(rules::convert_to_date_egisso_checking(cell, today));
}

Cell period_date(Cell cell, const Cell&, DateTime) {
  return rules::create_doc_convert_date_egisso_checking(rules::convert_to_date_start_finish_egisso_checking(cell));
}

// A one-digit code gets its leading zero ("3" → "03") when it is among the accepted codes.
std::string with_leading_zero(std::string code) {
  if (code.size() == 1) code.insert(code.begin(), '0');
  return code;
}

// ---- Documents ---------------------------------------------------------------------------

constexpr std::array<std::string_view, 8> kDocTypes = {"01", "02", "03", "04", "05", "06", "07", "08"};
// Spelled as doc_type returns it. A raw "3" would not match in doc_series or doc_number and the
// cell would go unchecked.
constexpr std::string_view kPassport = "03";
constexpr std::string_view kBirthCertificate = "05";

// For "3 " the space goes and "3" becomes "03", which is listed. For "9" the padded "09" is not
// listed, and the message quotes the unpadded "9".
Cell doc_type(Cell cell, const Cell&, DateTime) {
  if (is_error(cell)) return cell;
  const std::string compact = rules::without_spaces(CellText(cell).view());
  const std::string code = with_leading_zero(compact);
  if (is_one_of(code, kDocTypes)) return Cell(code);
  return Cell("Ошибка: " + compact + " не входит в список допустимых 01,02,03,04,05,06,07,08");
}

// The ASCII test must precede the cast, which keeps only the low byte: U+0158 would turn into
// 0x58, the letter X.
bool is_roman_digit(char32_t c) {
  return c < 0x80 && std::string_view("IVXLCDM").find(static_cast<char>(c)) != std::string_view::npos;
}
bool is_russian_capital(char32_t c) { return (c >= U'\u0410' && c <= U'\u042F') || c == U'\u0401'; }

// «IV-АБ»: one to five Roman digits, "-" or "|", two capital Russian letters.
bool is_certificate_series(std::string_view text) {
  // Decoded first because a Cyrillic letter takes two bytes in UTF-8, while the positions below
  // count characters.
  const std::u32string s = text::to_u32(text);
  std::size_t roman = 0;
  while (roman < s.size() && is_roman_digit(s[roman])) ++roman;
  // The exact size keeps the indexing below in range: for "IV-АБ" roman is 2 and the size 2 + 3 =
  // 5. Whether the digits form a proper numeral is not tested.
  if (roman < 1 || roman > 5 || s.size() != roman + 3) return false;
  return (s[roman] == U'-' || s[roman] == U'|') && is_russian_capital(s[roman + 1]) && is_russian_capital(s[roman + 2]);
}

// A series is tested for types 03 and 05 alone, and there a blank is an error. With another type,
// or an error in the type, the cell is returned untouched.
Cell doc_series(Cell cell, const Cell& type_cell, DateTime) {
  if (is_error(type_cell)) return cell;
  const CellText type(type_cell);
  if (type.view() != kPassport && type.view() != kBirthCertificate) return cell;
  if (is_blank(cell)) return Cell("Ошибка: не заполнена серия свидетельства о рождении или паспорта гражданина РФ");
  if (type.view() == kPassport) return rules::processing_passport_series(std::move(cell), rules::PassportVariant::Egisso);
  const std::string series = text::to_upper(rules::without_spaces(CellText(cell).view()));
  if (is_certificate_series(series)) return Cell(series);
  return Cell("Ошибка: " + series +
              " серия свидетельства должна соответствовать следующим требованиям 2 римские цифры, дефис и две "
              "заглавные русские буквы");
}

Cell doc_number(Cell cell, const Cell& type_cell, DateTime) {
  if (is_error(type_cell)) return cell;
  const CellText type(type_cell);
  if (type.view() != kPassport && type.view() != kBirthCertificate) return cell;
  return rules::processing_passport_number(std::move(cell), rules::PassportVariant::Egisso);
}

// ---- Kinship -----------------------------------------------------------------------------

constexpr std::array<std::string_view, 16> kKinshipWoman = {
    "1621010", "3221010", "0421011", "0221011", "0821011", "0822011", "0420011", "0824011",
    "0828011", "0120011", "0802011", "0402011", "0000010", "0000030", "0800031", "0000000"};
// The last six codes, from 0802011 on, stand in both lists and pass for either gender; change them
// in both.
constexpr std::array<std::string_view, 17> kKinshipMan = {
    "1611010", "3211010", "0411011", "0811011", "0211011", "0812011", "0412011", "0410011", "0814011",
    "0818011", "0110011", "0802011", "0402011", "0000010", "0000030", "0800031", "0000000"};

// A blank cell is accepted before the gender is looked at. "Ж" selects the women's list and every
// other non-error value the men's, so 1621010 passes with "Ж" and is refused with "М".
Cell kinship_type_code(Cell cell, const Cell& gender_cell, DateTime) {
  if (is_blank(cell)) return cell;
  if (is_error(gender_cell)) return Cell("Ошибка: допустимые значения для колонки Gender_reason это М или Ж");
  const std::string code = rules::without_spaces(CellText(cell).view());
  // Lost leading zeros are not restored: "802011" has six characters and gets this message.
  if (text::length(code) != 7) return Cell("Ошибка: количество цифр в " + code + " не равно 7");
  const CellText gender(gender_cell);
  const bool woman = gender.view() == "Ж";
  if (woman ? is_one_of(code, kKinshipWoman) : is_one_of(code, kKinshipMan)) return Cell(code);
  return Cell("Ошибка: значение " + code +
              " не входит в список допустимых значений для колонки kinshipTypeCode при значении в колонке "
              "Gender_reason равном " +
              gender.str());
}

// ---- The assignment ----------------------------------------------------------------------

Cell using_sign(Cell cell, const Cell&, DateTime) {
  if (is_error(cell)) return cell;
  const CellText value(cell);
  const std::string lower = text::to_lower(value.view());
  if (lower == "да") return Cell("Да");
  if (lower == "нет") return Cell("Нет");
  return Cell("Ошибка: " + value.str() + " допустимые значения это Да, Нет, да, нет");
}

// The limit is copied into the returned rule, and a text exactly at the limit passes. Bytes would
// be the wrong measure: 200 Cyrillic letters take 400 bytes in UTF-8.
ColumnRule length_limit(std::size_t limit) {
  return [limit](Cell cell, const Cell&, DateTime) {
    if (is_error(cell) || is_blank(cell)) return cell;
    const CellText value(cell);
    if (text::length(value.view()) <= limit) return cell;
    return Cell("Ошибка: Длина значения больше " + std::to_string(limit) + " символов " + value.str());
  };
}

// is_in_kind, the message of form_code and kFormCodeError repeat these codes, so a change here
// concerns them too.
constexpr std::array<std::string_view, 4> kFormCodes = {"01", "02", "03", "04"};

Cell form_code(Cell cell, const Cell&, DateTime) {
  if (is_error(cell)) return cell;
  const std::string compact = rules::without_spaces(CellText(cell).view());
  const std::string code = with_leading_zero(compact);
  if (is_one_of(code, kFormCodes)) return Cell(code);
  return Cell("Ошибка: " + compact + " не входит в список допустимых 01,02,03,04");
}

// A decimal number as people type it: digits with an optional fraction and exponent; no
// "inf" or "nan".
bool read_decimal(std::string_view text, double& value) {
  if (text.empty() || text.find_first_of("0123456789") == std::string_view::npos) return false;
  // from_chars would accept "inf" and "nan"; their letters make them fail here.
  if (text.find_first_not_of("0123456789.eE+-") != std::string_view::npos) return false;
  // from_chars accepts a leading minus but not a plus.
  if (text.front() == '+') text.remove_prefix(1);
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used up: "1.2.3" is read only as far as "1.2" and refused. "1e999"
  // fails through the range error.
  return error == std::errc() && end == text.data() + text.size();
}

// Ordinary spaces removed and a comma read as the decimal point; the cell becomes a number.
Cell number_value(Cell cell) {
  const CellText value(cell);
  std::string compact = rules::without_spaces(value.view());
  // "1 234,50" becomes "1234.50" and is stored as 1234.5. "1,234.50" becomes "1.234.50" and is
  // refused, as thousands separators are not recognised.
  std::replace(compact.begin(), compact.end(), ',', '.');
  double number = 0;
  if (read_decimal(compact, number)) return Cell::of_real(number);
  return Cell("Ошибка: " + value.str() + " не является числом или в числе есть пробелы");
}

Cell amount(Cell cell, const Cell&, DateTime) {
  if (is_error(cell)) return cell;
  return number_value(std::move(cell));
}

// FormCode 02, 03 and 04: a measure granted in kind, which needs its unit and may have a
// money equivalent.
bool is_in_kind(const Cell& form) {
  return is_one_of(CellText(form).view(), std::array<std::string_view, 3>{"02", "03", "04"});
}

constexpr std::array<std::string_view, 12> kMeasuryCodes = {"01",  "03",  "04",  "05",   "06",  "07",
                                                             "383", "796", "778", "744", "9910", "166"};

// FormCode steers the result: an error there replaces this cell, 01 leaves it unchecked, and 02 to
// 04 demand a listed unit.
Cell measury_code(Cell cell, const Cell& form, DateTime) {
  if (is_error(form)) return Cell(kFormCodeError);
  if (!is_in_kind(form)) return cell;
  if (is_blank(cell)) {
    return Cell(
        "Ошибка: ячейка в колонке measury_\u0421ode не заполнена хотя в колонке FormCode указано одно из значений "
        "02,03,04");
  }
  const std::string compact = rules::without_spaces(CellText(cell).view());
  const std::string code = with_leading_zero(compact);
  if (is_one_of(code, kMeasuryCodes)) return Cell(code);
  return Cell("Ошибка: " + compact +
              " допустимые значения в колонке measury_Code это 01,03,04,05,06,07,383,796,778,744,9910,166");
}

// The incoming value is ignored and overwritten: 03 gives "Да", the other codes give "Нет".
Cell monetization(Cell, const Cell& form, DateTime) {
  if (is_error(form)) return Cell(kFormCodeError);
  return Cell(CellText(form).view() == "03" ? "Да" : "Нет");
}

// Unlike in measury_code, a blank is accepted for 02 to 04; a filled cell must then be a number.
Cell equivalent_amount(Cell cell, const Cell& form, DateTime) {
  if (is_error(form)) return Cell(kFormCodeError);
  if (!is_in_kind(form) || is_blank(cell)) return cell;
  return number_value(std::move(cell));
}

}  // namespace

// Counting bytes is enough, since each accepted character takes one byte. Capitals are refused,
// not converted, and the places of the hyphens are not tested.
Cell check_symbols_uuid(Cell cell) {
  if (is_error(cell)) return cell;
  const CellText value(cell);
  const std::string_view text = value.view();
  const bool valid = text.size() == 36 && std::all_of(text.begin(), text.end(), [](char c) {
                       return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
                     });
  if (valid) return cell;
  return Cell("Ошибка: в значении " + value.str() +
              " найдены символы отличающиеся от маленьких латинских букв, цифр и тире или в значении не 36 символов.");
}

std::vector<CheckColumn> egisso_check_columns(const LmszRegister& lmsz) {
  const auto R = Fill::Required;
  const auto O = Fill::Optional;
  const auto F = Fill::Free;
  const ColumnRule lmsz_rule = [&lmsz](Cell cell, const Cell&, DateTime) { return lmsz_id(lmsz, std::move(cell)); };
  const ColumnRule category_rule = [&lmsz](Cell cell, const Cell& measure, DateTime) {
    return category_id(lmsz, std::move(cell), measure);
  };
  // The optional fourth field names the column whose cell becomes the rule's second argument. The
  // rules compare that cell with normalised values such as "03", so it must have passed its own
  // rule; here it stands above the entries naming it.
  return {
      {"RecType", R, rec_type},
      {"assignmentFactUuid", O, assignment_fact_uuid, "RecType"},
      {"LMSZID", R, lmsz_rule},
      {"categoryID", R, category_rule, "LMSZID"},
      {"ONMSZCode", R, onmsz_code},
      {"LMSZProviderCode", O, nullptr},
      {"providerCode", O, nullptr},
      {"SNILS_recip", R, snils},
      {"FamilyName_recip", R, fio},
      {"Name_recip", R, fio},
      {"Patronymic_recip", O, patronymic},
      {"Gender_recip", R, gender},
      {"BirthDate_recip", R, past_date},
      {"doctype_recip", R, doc_type},
      {"doc_Series_recip", F, doc_series, "doctype_recip"},
      {"doc_Number_recip", R, doc_number, "doctype_recip"},
      {"doc_IssueDate_recip", R, past_date},
      {"doc_Issuer_recip", R, issuer},
      {"SNILS_reason", R, snils},
      {"FamilyName_reason", R, fio},
      {"Name_reason", R, fio},
      {"Patronymic_reason", O, patronymic},
      {"Gender_reason", R, gender},
      {"BirthDate_reason", R, past_date},
      {"kinshipTypeCode", O, kinship_type_code, "Gender_reason"},
      {"doctype_reason", R, doc_type},
      {"doc_Series_reason", F, doc_series, "doctype_reason"},
      {"doc_Number_reason", R, doc_number, "doctype_reason"},
      {"doc_IssueDate_reason", R, past_date},
      {"doc_Issuer_reason", R, issuer},
      {"decision_date", R, period_date},
      {"dateStart", R, period_date},
      {"dateFinish", F, period_date},
      {"usingSign", R, using_sign},
      {"criteria", O, length_limit(200)},
      {"criteriaCode", O, length_limit(10)},
      {"FormCode", R, form_code},
      {"amount", R, amount},
      {"measuryCode", O, measury_code, "FormCode"},
      {"monetization", R, monetization, "FormCode"},
      {"content", O, nullptr},
      {"comment", O, nullptr},
      {"equivalentAmount", O, equivalent_amount, "FormCode"},
  };
}

const std::vector<std::string>& egisso_column_names() {
  // Built once, on the first call. Only the names are kept: the rules, which refer to the
  // temporary register, are gone when this statement ends.
  static const std::vector<std::string> names = check_column_names(egisso_check_columns(LmszRegister{}));
  return names;
}

}  // namespace tarvena::registers
