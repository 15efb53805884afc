// Declension quality on a hand-written list of full names (tests/fixtures/names/names.tsv):
// every name in the five cases as Russian grammar has it, grouped by the classes of names the
// rules must get right. The engine is rule-based, so a few forms are known to differ (the
// stress of a surname such as Кумач, a foreign -ин that looks Russian such as Дарвин); the
// test lists every differing form and holds the share of correct ones.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "base/utf8.h"
#include "rules/names/fio.h"
#include "support/test_support.h"

namespace tarvena::names {
namespace {

struct Expected {
  std::string nominative;
  std::array<std::string, kCaseCount> forms;
};

std::vector<Expected> read_names() {
  std::ifstream in(testing::fixture("names/names.tsv"));
  std::vector<Expected> names;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1) {
      fields.push_back(line.substr(start, tab - start));
    }
    fields.push_back(line.substr(start));
    if (fields.size() != 1 + kCaseCount) throw std::runtime_error("bad line in names.tsv: " + line);
    Expected e{fields[0], {}};
    for (std::size_t c = 0; c < kCaseCount; ++c) e.forms[c] = fields[c + 1];
    names.push_back(std::move(e));
  }
  return names;
}

// Writing ё is optional in Russian (Ильёй and Ильей are the same form).
std::string without_yo(std::string_view s) { return text::replace_all(text::replace_all(s, "ё", "е"), "Ё", "Е"); }

TEST(DeclensionQuality, HandWrittenNamesAreDeclinedAsGrammarHasIt) {
  const auto names = read_names();
  ASSERT_GE(names.size(), 200u);
  std::size_t forms = 0;
  std::size_t correct = 0;
  std::string failures;
  for (const auto& name : names) {
    const auto declined = decline_fio(name.nominative);
    ASSERT_TRUE(declined.has_value()) << name.nominative;
    for (std::size_t c = 0; c < kCaseCount; ++c) {
      ++forms;
      if (without_yo((*declined)[c]) == without_yo(name.forms[c])) {
        ++correct;
      } else {
        failures += "  " + name.forms[c] + " ≠ " + (*declined)[c] + "\n";
      }
    }
  }
  const double share = static_cast<double>(correct) / static_cast<double>(forms);
  std::printf("declension quality: %zu of %zu forms correct (%.2f%%) over %zu names\n%s", correct, forms,
              100.0 * share, names.size(), failures.c_str());
  EXPECT_GE(share, 0.995) << "forms that differ from the grammar:\n" << failures;
}

}  // namespace
}  // namespace tarvena::names
