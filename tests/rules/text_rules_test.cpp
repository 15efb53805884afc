// Trim, semicolons, the fill step, white-space removal and text tidy.
#include <vector>

#include "rule_cases.h"
#include "rules/cells/error_text.h"
#include "rules/cells/fill.h"
#include "rules/cells/tidy.h"
#include "rules/cells/trim.h"
#include "rules/cells/whitespace.h"
#include "table/table.h"

namespace tarvena::rules {
namespace {
using namespace testing_rules;

// Checks the small text rules that run before the field rules: trimming, replacing semicolons,
// marking unfilled cells, removing white space and tidying long text. Most take one cell and
// return one, so a table of pairs like this is enough; the fill step works on a whole table and is
// tested on its columns. Two distinctions run through the cases: an empty cell is not the same as
// empty text, and text that already holds an error is left alone by the later steps.
struct Case {
  Cell input;
  Cell expected;
};

TEST(TrimAndSemicolon, TextIsCleanedOtherCellsPass) {
  // Only the ends are trimmed, so the double space in "a  b" stays. A number keeps its type and is
  // not turned into text.
  const std::vector<Case> trim_cases = {
      {T("  Иванов \t"), T("Иванов")},
      {T("\u00a0Иванов\u00a0"), T("Иванов")},  // no-break spaces are white space
      {T("   "), T("")},
      {T("a  b"), T("a  b")},
      {N(), N()},
      {I(17), I(17)},
  };
  for (const auto& c : trim_cases) EXPECT_EQ(strip_if_string(c.input), c.expected);

  // Each semicolon becomes one space and nothing is collapsed, so "a; b" ends up with two spaces.
  const std::vector<Case> semicolon_cases = {
      {T("a;b"), T("a b")},
      {T("a; b"), T("a  b")},
      {T(";;"), T("  ")},
      {N(), N()},
  };
  for (const auto& c : semicolon_cases) EXPECT_EQ(delete_semicolon(c.input), c.expected);
}

TEST(TrimAndSemicolon, SemicolonBetweenNamesLeavesOneSeparator) {
  EXPECT_EQ(delete_semicolon(strip_if_string(T(" Иванов;Петров "))), T("Иванов Петров"));
}

// The same four cells go into each column, so the results show what the column's role changes:
// required cells get an error, optional ones are emptied, and a column in neither list is
// untouched.
TEST(FillStep, RequiredOptionalAndOtherColumns) {
  Table table({"req", "opt", "other"});
  table.append_row({N(), N(), N()});
  table.append_row({T(""), T(""), T("")});
  table.append_row({T(" \t"), T("  "), T(" ")});
  table.append_row({T("x"), T("y"), T("z")});
  fill_required_and_optional(table, {"req"}, {"opt"});

  // A truly empty cell is "not filled"; empty text counts as "only spaces", because trimming
  // leaves blank cells in that form.
  const std::vector<Cell> required = {T(std::string(kCellNotFilled)), T(std::string(kCellOnlySpaces)),
                                      T(std::string(kCellOnlySpaces)), T("x")};
  const std::vector<Cell> optional = {N(), N(), N(), T("y")};
  const std::vector<Cell> other = {N(), T(""), T(" "), T("z")};
  EXPECT_EQ(table.cells("req"), required);
  EXPECT_EQ(table.cells("opt"), optional);
  EXPECT_EQ(table.cells("other"), other);
  EXPECT_TRUE(is_error(table.at(0, 0)));
  EXPECT_TRUE(is_error(table.at(1, 0)));
}

// The Egisso variant leaves empty cells and empty text as they are and does not touch the spaces
// of an error message.
TEST(WhiteSpaceRemoval, BothVariants) {
  const std::vector<Case> egisso = {
      {T("ab cd\t e\u00a0f"), T("abcdef")},
      {T("Ошибка: Ячейка не заполнена"), T("Ошибка: Ячейка не заполнена")},
      {T(""), T("")},
      {N(), N()},
  };
  for (const auto& c : egisso) EXPECT_EQ(drop_space_symbols(c.input, SpaceVariant::Egisso), c.expected);

  // This variant also turns numbers into text, so 45000 becomes "45000", but keeps date cells as
  // dates. Blank text becomes an error of its own, whose wording differs from that of the fill
  // step.
  const std::vector<Case> reconciliation = {
      {D(2024, 3, 5), D(2024, 3, 5)},
      {T(" 31.12.2024 "), T("31.12.2024")},
      {T("   "), T(std::string(kReconciliationOnlySpaces))},
      {T(""), T(std::string(kReconciliationOnlySpaces))},
      {T("Ошибка: Ячейка не заполнена"), T("Ошибка: Ячейка не заполнена")},
      {I(45000), T("45000")},
  };
  for (const auto& c : reconciliation) {
    EXPECT_EQ(drop_space_symbols(c.input, SpaceVariant::Reconciliation), c.expected);
  }
  EXPECT_EQ(kReconciliationOnlySpaces, "Ошибка: ячейка заполнена только пробельными символами");
}

// Line breaks and tabs count as white space and collapse to one space. Both functions are held to
// the same results.
TEST(TextTidy, CollapsesRunsAndTrimsUnlessError) {
  const std::vector<Case> cases = {
      {T("  ОВД   района\n\tСевер  "), T("ОВД района Север")},
      {T("Ошибка:   текст"), T("Ошибка:   текст")},
      {T("   "), T("")},
      {N(), N()},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(processing_many_text(c.input), c.expected);
    EXPECT_EQ(processing_doc_issuer(c.input), c.expected);
  }
}

// The marker is the capitalised word at any position in the text. "Не заполнено" lacks it, so
// later rules do not see that answer as an error.
TEST(ErrorTest, WordAnywhereCaseSensitiveTextOnly) {
  EXPECT_TRUE(is_error(T("Ошибка: x")));
  EXPECT_TRUE(is_error(T("есть Ошибка внутри")));
  EXPECT_FALSE(is_error(T("ошибка")));
  EXPECT_FALSE(is_error(T("Не заполнено")));
  EXPECT_FALSE(is_error(N()));
  EXPECT_FALSE(is_error(I(1)));
}

// Bytes that are not UTF-8 (a cell typed in another encoding, a damaged file) are kept as
// they are by the trimming rules and never taken for white space.
TEST(TrimAndSemicolon, StrayBytesAreNotSpaces) {
  // A lone or cut-off UTF-8 sequence stays, while ordinary spaces beside it are still trimmed.
  // Only the complete pair c2 a0 is a no-break space and is removed.
  const std::vector<Case> cases = {
      {T(" \x80 "), T("\x80")},
      {T("\xd0"), T("\xd0")},
      {T(" Ив\xd0 "), T("Ив\xd0")},
      {T("\xe2\x80 "), T("\xe2\x80")},
      {T("\xc2\xa0\xc2\xa0"), T("")},
  };
  for (const auto& c : cases) EXPECT_EQ(strip_if_string(c.input), c.expected);
  EXPECT_EQ(processing_many_text(T("a\xff  b")), T("a\xff b"));
  // The expected literal is split after \xff because a hex escape would otherwise take the
  // following b as another digit.
  EXPECT_EQ(drop_space_symbols(T("a\xff b"), SpaceVariant::Egisso), T("a\xff" "b"));
}

}  // namespace
}  // namespace tarvena::rules
