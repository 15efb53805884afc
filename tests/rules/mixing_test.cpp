// Words mixing Russian and Latin letters.
#include <string>
#include <vector>

#include "rule_cases.h"
#include "rules/cells/error_text.h"
#include "rules/cells/mixing.h"
#include "rules/cells/person_name.h"

namespace tarvena::rules {
namespace {
using namespace testing_rules;

// Checks the rule that looks for words written in both Russian and Latin letters. The text is
// split into words, each mixed word gets its own report, and the reports are joined behind the
// full value, which is what this helper builds. Clean text and cells that are not text come back
// unchanged.
std::string mixed(const std::string& value, const std::string& reports) {
  return "Ошибка: в тексте " + value + " найдено смешение русского и английского: " + reports;
}

TEST(MixingRule, ReportForms) {
  struct Case {
    std::string input;
    std::string expected;  // empty: unchanged
  };
  // The script with fewer letters in the word is the one reported: Иванoв has five Russian letters
  // and one Latin, so the Latin o is named. On a tie, as in AбBв, both are listed, the Latin ones
  // joined by semicolons. An underscore does not split a word, a hyphen does, and digits belong to
  // neither script.
  const std::vector<Case> cases = {
      {"Иванoв", mixed("Иванoв", "Ошибка: в слове Иванoв найдены английские буквы: o")},
      {"Ivanоv", mixed("Ivanоv", "Ошибка: в слове Ivanоv найдены русские буквы: о")},
      {"AбBв", mixed("AбBв", "Ошибка: в слове AбBв найдены русские буквы: б,в и английские буквы: A;B")},
      {"cоcнa", mixed("cоcнa", "Ошибка: в слове cоcнa найдены русские буквы: о,н")},
      {"Мaмa", mixed("Мaмa", "Ошибка: в слове Мaмa найдены русские буквы: М,м и английские буквы: a;a")},
      {"Пeтрoв", mixed("Пeтрoв", "Ошибка: в слове Пeтрoв найдены английские буквы: e,o")},
      // Words are split at every non-word character, so only the mixed pieces are reported.
      {"Петров-Vodkin Иванoв, Сидоpов",
       mixed("Петров-Vodkin Иванoв, Сидоpов",
             "Ошибка: в слове Иванoв найдены английские буквы: o; Ошибка: в слове Сидоpов найдены английские буквы: p")},
      {"ул_Ленинa", mixed("ул_Ленинa", "Ошибка: в слове ул_Ленинa найдены английские буквы: a")},
      {"Петров Vodkin", ""},
      {"Иванов2023", ""},
      {"e-mail почта", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    const Cell expected = c.expected.empty() ? T(c.input) : T(c.expected);
    EXPECT_EQ(check_mixing(T(c.input)), expected) << c.input;
  }
}

TEST(MixingRule, NonTextPassesAndReportIsFoundByMarker) {
  EXPECT_EQ(check_mixing(N()), N());
  EXPECT_EQ(check_mixing(I(5)), I(5));
  const Cell report = check_mixing(T("Иванoв"));
  EXPECT_TRUE(is_mixing_report(report));
  EXPECT_TRUE(is_error(report));
  EXPECT_FALSE(is_mixing_report(T("Иванов")));
}

// The message contains pairs like c-с, Latin beside Russian, but the hyphen splits them into
// one-letter words, so running this check after the name rule adds no second report.
TEST(MixingRule, NameRuleMessageItselfHasNoMixedWord) {
  const Cell error = processing_fio(T("Ivanov"), NameVariant::Egisso);
  EXPECT_EQ(check_mixing(error), error);
}

}  // namespace
}  // namespace tarvena::rules
