// Full names: the 32 name columns of a students' table, the word-count and part messages,
// double surnames and first names, and the initials forms.
#include <gtest/gtest.h>

#include <map>

#include "base/errors.h"
#include "rules/names/fio.h"

namespace tarvena::names {
namespace {

// A std::string copy, so that it can stand in the case tables and be compared with cell text
// directly.
const std::string kMessage(kWordCountMessage);

// The 32 name columns of one name, by column name, after declension_fio_by_case.
std::map<std::string, std::string> name_columns(const Cell& fio, std::string* cleaned = nullptr) {
  Table table({"ФИО"});
  table.append_row({fio});
  // Works on the table in place: it adds the name columns and also rewrites the ФИО cell, which is
  // why cleaned is read only after this call.
  declension_fio_by_case(table);
  std::map<std::string, std::string> row;
  for (std::string_view name : declension_columns()) row[std::string(name)] = table.at(0, name).as_text();
  if (cleaned) *cleaned = table.at(0, "ФИО").as_text();
  return row;
}

TEST(DeclensionFioByCase, IvanovIvanIvanovichInEveryForm) {
  Table table({"ФИО"});
  table.append_row({Cell("Иванов Иван Иванович")});
  declension_fio_by_case(table);
  // ФИО and the 32 columns: 3 name parts, 5 cases, 4 plain initials forms and 4 initials forms for
  // each of the 5 cases (3 + 5 + 4 + 20). The plain forms alternate surname and initials first,
  // while the case forms pair the spacings.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"ФИО", "Иванов Иван Иванович"},
      {"Фамилия", "Иванов"},
      {"Имя", "Иван"},
      {"Отчество", "Иванович"},
      {"Родительный_падеж", "Иванова Ивана Ивановича"},
      {"Дательный_падеж", "Иванову Ивану Ивановичу"},
      {"Винительный_падеж", "Иванова Ивана Ивановича"},
      {"Творительный_падеж", "Ивановым Иваном Ивановичем"},
      {"Предложный_падеж", "Иванове Иване Ивановиче"},
      {"Фамилия_инициалы", "Иванов И.И."},
      {"Инициалы_фамилия", "И.И. Иванов"},
      {"Фамилия_инициалы_пробел", "Иванов И. И."},
      {"Инициалы_фамилия_пробел", "И. И. Иванов"},
      {"Фамилия_инициалы_род_падеж", "Иванова И.И."},
      {"Фамилия_инициалы_род_падеж_пробел", "Иванова И. И."},
      {"Инициалы_фамилия_род_падеж", "И.И. Иванова"},
      {"Инициалы_фамилия_род_падеж_пробел", "И. И. Иванова"},
      {"Фамилия_инициалы_дат_падеж", "Иванову И.И."},
      {"Фамилия_инициалы_дат_падеж_пробел", "Иванову И. И."},
      {"Инициалы_фамилия_дат_падеж", "И.И. Иванову"},
      {"Инициалы_фамилия_дат_падеж_пробел", "И. И. Иванову"},
      {"Фамилия_инициалы_вин_падеж", "Иванова И.И."},
      {"Фамилия_инициалы_вин_падеж_пробел", "Иванова И. И."},
      {"Инициалы_фамилия_вин_падеж", "И.И. Иванова"},
      {"Инициалы_фамилия_вин_падеж_пробел", "И. И. Иванова"},
      {"Фамилия_инициалы_твор_падеж", "Ивановым И.И."},
      {"Фамилия_инициалы_твор_падеж_пробел", "Ивановым И. И."},
      {"Инициалы_фамилия_твор_падеж", "И.И. Ивановым"},
      {"Инициалы_фамилия_твор_падеж_пробел", "И. И. Ивановым"},
      {"Фамилия_инициалы_пред_падеж", "Иванове И.И."},
      {"Фамилия_инициалы_пред_падеж_пробел", "Иванове И. И."},
      {"Инициалы_фамилия_пред_падеж", "И.И. Иванове"},
      {"Инициалы_фамилия_пред_падеж_пробел", "И. И. Иванове"},
  };
  std::vector<std::string> names;
  // The names are gathered in the order listed, so one table of expectations checks both the
  // values and the column order.
  for (const auto& [name, value] : expected) {
    names.push_back(name);
    EXPECT_EQ(table.at(0, name).as_text(), value) << name;
  }
  EXPECT_EQ(table.column_names(), names);  // appended in this order
}

TEST(DeclensionFioByCase, NamesOfEveryShape) {
  struct Case {
    std::string label;
    Cell fio;
    std::map<std::string, std::string> expected;  // the columns this case is about
  };
  // Two rules explain most rows. The plain initials need exactly three pieces split at spaces and
  // otherwise return the name as it is, while declension splits at any white space, so a tab stops
  // one and not the other. An empty cell is first replaced by "Не заполнено" and then treated as a
  // name of two words, hence "Не" as the surname and "Заполнено" as the first name. In the
  // three-part surname the message brings 3 words and the other parts 2, and with 5 words the
  // initials rule leaves the text alone.
  const std::vector<Case> cases = {
      {"capitals: declined and split capitalised, plain initials keep the surname as typed",
       Cell("ИВАНОВА МАРИЯ ПЕТРОВНА"),
       {{"Фамилия", "Иванова"},
        {"Имя", "Мария"},
        {"Отчество", "Петровна"},
        {"Родительный_падеж", "Ивановой Марии Петровны"},
        {"Фамилия_инициалы", "ИВАНОВА М.П."},
        {"Инициалы_фамилия_род_падеж_пробел", "М. П. Ивановой"}}},
      {"two words", Cell("Иванов Иван"),
       {{"Фамилия", "Иванов"},
        {"Имя", "Иван"},
        {"Отчество", "Не найдено отчество"},
        {"Фамилия_инициалы", "Иванов Иван"},
        {"Инициалы_фамилия_пробел", "Иванов Иван"}}},
      {"four words", Cell("Иванов Иван Иванович Младший"),
       {{"Фамилия", "Иванов"}, {"Имя", "Иван"}, {"Отчество", "Иванович"}, {"Инициалы_фамилия", "Иванов Иван Иванович Младший"}}},
      {"one word", Cell("иванов"), {{"Фамилия", "Иванов"}, {"Имя", "Не найдено имя"}, {"Отчество", "Не найдено отчество"}}},
      {"a tab separates words for declension but not for initials", Cell("Иванов\tИван Иванович"),
       {{"Родительный_падеж", "Иванова Ивана Ивановича"},
        {"Фамилия_инициалы", "Иванов\tИван Иванович"},
        {"Фамилия_инициалы_род_падеж", "Иванова И.И."},
        {"Имя", "Иван"}}},
      {"double surname, part by part", Cell("петров-водкин кузьма сергеевич"),
       {{"Фамилия", "Петров-водкин"},
        {"Родительный_падеж", "Петрова-Водкина Кузьмы Сергеевича"},
        {"Творительный_падеж", "Петровым-Водкиным Кузьмой Сергеевичем"}}},
      {"double surname, woman", Cell("Римская-Корсакова Надежда Николаевна"),
       {{"Винительный_падеж", "Римскую-Корсакову Надежду Николаевну"}}},
      {"hyphenated first name declined whole and re-capitalised", Cell("Иванова анна-мария Петровна"),
       {{"Имя", "Анна-мария"},
        {"Родительный_падеж", "Ивановой Анны-Марии Петровны"},
        {"Творительный_падеж", "Ивановой Анной-Марией Петровной"}}},
      {"three-part surname: the message makes the declined name more than three words",
       Cell("Иванов-Петров-Сидоров Иван Иванович"),
       {{"Дательный_падеж", "Не удалось просклонять Ивану Ивановичу"},
        {"Фамилия_инициалы_дат_падеж", "Не удалось просклонять Ивану Ивановичу"},
        {"Фамилия_инициалы", "Иванов-Петров-Сидоров И.И."}}},
      {"three-part first name", Cell("Иванова Анна-Мария-Луиза Петровна"),
       {{"Дательный_падеж", "Ивановой Не удалось просклонять Петровне"}}},
      {"indeclinable surname of a woman", Cell("Шевчук Анна Ивановна"),
       {{"Дательный_падеж", "Шевчук Анне Ивановне"}, {"Фамилия_инициалы_дат_падеж", "Шевчук А.И."}}},
      {"empty cell", Cell(),
       {{"Фамилия", "Не"},
        {"Имя", "Заполнено"},
        {"Отчество", "Не найдено отчество"},
        {"Фамилия_инициалы", "Не заполнено"},
        {"Инициалы_фамилия_пробел", "Не заполнено"}}},
      {"blank text", Cell(" \t "), {{"Фамилия_инициалы", "Не заполнено"}}},
      {"a number", Cell::of_int(123), {{"Фамилия", "123"}, {"Фамилия_инициалы", "123"}}},
  };
  for (const auto& c : cases) {
    const auto row = name_columns(c.fio);
    // Only the columns named in the case are compared. at() throws for a name that is not among
    // the 32, so a misspelt column cannot pass unnoticed.
    for (const auto& [column, value] : c.expected) EXPECT_EQ(row.at(column), value) << c.label << ": " << column;
  }
}

TEST(DeclensionFioByCase, WrongWordCountGivesTheMessageInEveryCaseColumn) {
  // The empty cell belongs here because its replacement text "Не заполнено" has two words.
  for (const Cell& fio : {Cell("Иванов Иван"), Cell("Иванов Иван Иванович Младший"), Cell()}) {
    const auto row = name_columns(fio);
    std::size_t messages = 0;
    for (const auto& [column, value] : row) messages += value == kMessage;
    // The initials of a case are made from its declined text. The message is not a three-word
    // name, so the initials rule returns it unchanged and it fills 5 + 5 * 4 = 25 columns. The
    // other 7, the name parts and the plain initials, hold something else.
    EXPECT_EQ(messages, 5u + 20u) << fio.to_text();  // the case columns and their initials
  }
}

TEST(DeclensionFioByCase, CleansTheNameCell) {
  // White space is trimmed at both ends, a cell with nothing left gets the placeholder text, and a
  // number is turned into text.
  const std::vector<std::pair<Cell, std::string>> cases = {
      {Cell("  Иванов Иван Иванович \t"), "Иванов Иван Иванович"},
      {Cell(), "Не заполнено"},
      {Cell("   "), "Не заполнено"},
      {Cell::of_int(7), "7"},
  };
  for (const auto& [fio, expected] : cases) {
    std::string cleaned;
    // The returned columns are not needed here, only the cell text written through the pointer.
    name_columns(fio, &cleaned);
    EXPECT_EQ(cleaned, expected);
  }
}

TEST(DeclensionFioByCase, OverwritesExistingColumnsInPlaceAndAppendsTheRest) {
  // Two of the 32 columns are there already, one before ФИО and one at the end, so their places
  // show whether they are reused.
  Table table({"Имя", "ФИО", "Группа", "Родительный_падеж"});
  table.append_row({Cell("старое"), Cell("Петрова Ольга Ивановна"), Cell("ПК-1"), Cell("старое")});
  table.append_row({Cell("старое"), Cell("Сидоров Пётр Ильич"), Cell("ПК-2"), Cell()});
  declension_fio_by_case(table);

  const auto names = table.column_names();
  // 32 columns less the 2 present leaves 30 to append. The assertion also guards the fixed indexes
  // used below.
  ASSERT_EQ(names.size(), 4u + 30u);
  // The four original columns keep their places. Имя is skipped between Фамилия and Отчество
  // because it exists already.
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 6),
            (std::vector<std::string>{"Имя", "ФИО", "Группа", "Родительный_падеж", "Фамилия", "Отчество"}));
  // Родительный_падеж would come next but is present at index 3, so the dative follows at once.
  EXPECT_EQ(names[6], "Дательный_падеж");
  EXPECT_EQ(table.at(0, "Имя").as_text(), "Ольга");
  EXPECT_EQ(table.at(1, "Имя").as_text(), "Пётр");
  EXPECT_EQ(table.at(0, "Родительный_падеж").as_text(), "Петровой Ольги Ивановны");
  // This cell was empty and the one above held old text; both are overwritten.
  EXPECT_EQ(table.at(1, "Родительный_падеж").as_text(), "Сидорова Петра Ильича");
  // A column that is not one of the name columns keeps its values.
  EXPECT_EQ(table.at(1, "Группа").as_text(), "ПК-2");
}

TEST(DeclensionFioByCase, TableWithoutNameColumnIsRefused) {
  // A surname column is no substitute: the function needs ФИО itself and throws without it.
  Table table({"Фамилия"});
  table.append_row({Cell("Иванов")});
  EXPECT_THROW(declension_fio_by_case(table), ColumnNotFound);
}

// The initials columns are built from the declined words directly; they must equal the
// initials rule applied to the cleaned name and to each declined name, whatever the shape of
// the name, and whatever the same words met earlier in the table were declined as.
TEST(DeclensionFioByCase, InitialsColumnsFollowTheInitialsRule) {
  // Шевчук Саша appears with a man's and a woman's patronymic. The surname declines for the man
  // (Шевчука) and stays for the woman, so a form remembered by word alone, without the gender,
  // would be wrong in the second row. Other names have a tab or a no-break space, which separates
  // words for declension but not for initials, or parts with three hyphenated pieces, which give a
  // message instead of a form.
  const std::vector<std::string> names = {
      "Иванов Иван Иванович",     "иванова мария ивановна",          "Иванов\tИван Иванович",
      "Иванов\u00a0Иван  Иванович", "Иванов-Петров-Сидоров Иван Иванович", "Иванова Анна-Мария-Луиза Петровна",
      "Петров-водкин Кузьма Сергеевич", "Шевчук Саша Иванович",        "Шевчук Саша Ивановна",
      "Ая Ая Ая",                  "Иванов Иван",                     "Ёлкин Эмиль Ёсифович",
  };
  Table table({"ФИО"});
  for (const auto& name : names) table.append_row({Cell(name)});
  declension_fio_by_case(table);
  // Must keep the order of the case columns, because the loop below uses the position c both here
  // and to compute column indexes.
  constexpr std::array<GrammaticalCase, kCaseCount> kCases = {GrammaticalCase::Genitive, GrammaticalCase::Dative,
                                                             GrammaticalCase::Accusative, GrammaticalCase::Instrumental,
                                                             GrammaticalCase::Prepositional};
  // Indexes into this list: 0 to 2 are the name parts, 3 to 7 the cases, 8 to 11 the plain
  // initials, and from 12 on four initials columns for each case, the last at 12 + 4 * 4 + 3 = 31.
  const auto& columns = declension_columns();
  for (std::size_t row = 0; row < names.size(); ++row) {
    // The cleaned name is read back from the table, since the plain initials are made from it and
    // not from the text put in.
    const std::string fio = table.at(row, "ФИО").as_text();
    // Compares four neighbouring columns, starting at first, with the forms of one text. order[i]
    // says which entry of forms belongs in the i-th of them.
    auto expect_initials = [&](std::string_view text, std::size_t first, std::array<std::size_t, 4> order) {
      const std::array<std::string, 4> forms = {
          create_initials(text, InitialsOrder::SurnameFirst, InitialsSpacing::NoSpace),
          create_initials(text, InitialsOrder::InitialsFirst, InitialsSpacing::NoSpace),
          create_initials(text, InitialsOrder::SurnameFirst, InitialsSpacing::Space),
          create_initials(text, InitialsOrder::InitialsFirst, InitialsSpacing::Space)};
      for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(table.at(row, columns[first + i]).as_text(), forms[order[i]]) << fio << ": " << columns[first + i];
      }
    };
    // The plain columns stand in the same order as forms: both layouts without a space, then both
    // with one.
    expect_initials(fio, 8, {0, 1, 2, 3});
    for (std::size_t c = 0; c < kCaseCount; ++c) {
      // decl_on_case declines the whole name on its own, which gives a second route to the value
      // the table holds.
      const std::string declined = decl_on_case(fio, kCases[c]);
      EXPECT_EQ(table.at(row, columns[3 + c]).as_text(), declined) << fio;
      // The case columns put the spacings side by side: surname first without and with a space,
      // then initials first. That swaps the middle two entries of forms. For the dative, c = 1,
      // they start at 12 + 4 = 16.
      expect_initials(declined, 12 + 4 * c, {0, 2, 1, 3});
    }
  }
}

// Exactly three words give initials. With any other number the text comes back untouched, its
// inner white space included.
TEST(CreateInitials, SpacesOnlySeparateWords) {
  struct Case {
    std::string text;
    InitialsOrder order;
    InitialsSpacing spacing;
    std::string expected;
  };
  const auto SF = InitialsOrder::SurnameFirst;
  const auto IF = InitialsOrder::InitialsFirst;
  const auto NS = InitialsSpacing::NoSpace;
  const auto SP = InitialsSpacing::Space;
  // The text is split at spaces, then each piece is stripped of other white space. "Иванов Иван\t
  // Иванович" gives three pieces, and the tab is stripped from the second. "Иванов \t Иван" gives
  // three as well, but the lone tab strips to nothing, which leaves two words and so the original
  // text.
  const std::vector<Case> cases = {
      {"Иванов Иван Иванович", SF, NS, "Иванов И.И."},
      {"Иванов Иван Иванович", IF, NS, "И.И. Иванов"},
      {"Иванов Иван Иванович", SF, SP, "Иванов И. И."},
      {"Иванов Иван Иванович", IF, SP, "И. И. Иванов"},
      {"иванов иван иванович", SF, NS, "иванов И.И."},       // surname as written, initials upper
      {"  Иванов   Иван  Иванович ", SF, NS, "Иванов И.И."},  // runs of spaces
      {"Иванов Иван\t Иванович", SF, NS, "Иванов И.И."},       // white space stripped from pieces
      {"Иванов\tИван Иванович", SF, NS, "Иванов\tИван Иванович"},
      {"Иванов \t Иван", SF, NS, "Иванов \t Иван"},             // a lone tab is no word
      {"Иванов Иван", IF, SP, "Иванов Иван"},
      {kMessage, SF, NS, kMessage},
      {"Ёлкин Эмиль Ёсифович", IF, NS, "Э.Ё. Ёлкин"},
  };
  for (const auto& c : cases) EXPECT_EQ(create_initials(c.text, c.order, c.spacing), c.expected) << c.text;
}

TEST(NameParts, WordsSplitAtEveryKindOfWhiteSpace) {
  // Besides spaces, these cover no-break and wide Unicode spaces and control characters. A lone
  // lead byte before a space must not swallow the space as its second byte. Ѐ, ѿ and Ҁ lie at the
  // edges of the two-byte ranges starting with D0, D1 and D2, so they show that letters near those
  // limits are not taken for white space.
  const std::vector<std::pair<std::string, std::vector<std::string_view>>> cases = {
      {"Иванов Иван Иванович", {"Иванов", "Иван", "Иванович"}},
      {"\tИванов\u00a0Иван\u2003\u3000Иванович\x1f", {"Иванов", "Иван", "Иванович"}},
      {"Ivanov\vIvan\r\nIvanovich", {"Ivanov", "Ivan", "Ivanovich"}},
      {"Иванов\xD0 Иван", {"Иванов\xD0", "Иван"}},  // a broken byte is part of its word
      {"\xD0 \xD1", {"\xD0", "\xD1"}},
      {"Ѐѿ Ҁ", {"Ѐѿ", "Ҁ"}},
      {" \u00a0 ", {}},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(split_words(text), expected) << text;
}

TEST(NameParts, ExtractSplitAndCapitalise) {
  // Only the first letter of the whole part is raised and the rest is lowered, so the second half
  // of a double surname ends up in lower case here.
  EXPECT_EQ(extract_fio("пЕТРОВ-водкин кузьма", FioPart::Surname), "Петров-водкин");
  EXPECT_EQ(extract_fio("Петров Кузьма", FioPart::FirstName), "Кузьма");
  EXPECT_EQ(extract_fio("Петров Кузьма", FioPart::Patronymic), "Не найдено отчество");
  EXPECT_EQ(extract_fio("", FioPart::FirstName), "Не найдено имя");
  // An empty name gives an empty surname, while a missing first name or patronymic gives a text
  // saying so.
  EXPECT_EQ(extract_fio("", FioPart::Surname), "");

  EXPECT_EQ(capitalize_double_name("Анны"), "Анны");
  // Unlike extract_fio, this raises the first letter on both sides of the hyphen. It handles at
  // most two parts; three give the message, which then stands in the declined name.
  EXPECT_EQ(capitalize_double_name("анны-марии"), "Анны-Марии");
  EXPECT_EQ(capitalize_double_name("а-б-в"), "Не удалось просклонять");

  // The lower-case second half that extract_fio leaves is accepted: each half is declined by
  // itself and both come back capitalised.
  EXPECT_EQ(case_lastname("Петров-водкин", Gender::Male, GrammaticalCase::Genitive), "Петрова-Водкина");
  EXPECT_EQ(case_lastname("Иванова", Gender::Female, GrammaticalCase::Accusative), "Иванову");

  EXPECT_EQ(decl_on_case("Иванов Иван", GrammaticalCase::Dative), kMessage);
  // No gender is passed, so it has to come from the name itself. The outer spaces go, the no-break
  // space counts as a separator, and the words are joined again with single spaces.
  EXPECT_EQ(decl_on_case(" Иванова\u00a0Мария  Ивановна ", GrammaticalCase::Dative), "Ивановой Марии Ивановне");
}

}  // namespace
}  // namespace tarvena::names
