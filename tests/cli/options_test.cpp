// The option list: its rows are distinct and placed once, the help shows each
// one, and the README's synopsis and the manual page name exactly its options.

#include "Options.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "FileContents.h"
#include "options/Features.h"

namespace velmora::cli {
namespace {

using options::TOptionRow;

std::set<std::string> ListedOptions() {
  std::set<std::string> names;
  for (const TOptionRow& row : options::AllOptions()) names.insert("--" + std::string(row.name));
  return names;
}

// Every "--name" in `text`: two dashes, a lower-case letter, letters and
// dashes, ending on a letter.
std::set<std::string> OptionsNamedIn(const std::string& text) {
  const auto letter = [](char c) { return c >= 'a' && c <= 'z'; };
  std::set<std::string> names;
  for (std::size_t at = text.find("--"); at != std::string::npos; at = text.find("--", at + 1)) {
    std::size_t end = at + 2;
    if (end >= text.size() || !letter(text[end])) continue;
    while (end < text.size() && (letter(text[end]) || text[end] == '-')) ++end;
    while (text[end - 1] == '-') --end;
    if (end - at >= 4) names.insert(text.substr(at, end - at));
    at = end - 1;
  }
  return names;
}

// The text from `from` (which must be there) to the next `to` after it.
std::string Between(const std::string& text, const std::string& from, const std::string& to) {
  const std::size_t start = text.find(from);
  if (start == std::string::npos) return "";
  const std::size_t end = text.find(to, start + from.size());
  return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// The manual page with roff's "\-" as the "-" it prints.
std::string ManualPage() {
  std::string page = support::Contents(VELMORA_SOURCE_DIR "/doc/velmora-stats.1");
  for (std::size_t at = page.find("\\-"); at != std::string::npos; at = page.find("\\-", at)) page.erase(at, 1);
  return page;
}

TEST(OptionList, NamesAndPlacesAreDistinct) {
  const std::vector<TOptionRow> rows = options::AllOptions();
  ASSERT_EQ(rows.size(), 48u);
  std::set<std::string_view> names;
  std::set<std::pair<options::THelpSection, int>> help_places;
  std::set<std::pair<options::TUsageLine, int>> usage_places;
  for (const TOptionRow& row : rows) {
    EXPECT_TRUE(names.insert(row.name).second) << row.name;
    EXPECT_TRUE(help_places.insert({row.help_place.section, row.help_place.rank}).second) << row.name;
    // A row shown within another's synopsis shares that one's place.
    if (row.usage_place.line != options::TUsageLine::None && !row.usage_place.text.empty()) {
      EXPECT_TRUE(usage_places.insert({row.usage_place.line, row.usage_place.rank}).second) << row.name;
    }
    EXPECT_NE(row.store, nullptr) << row.name;
  }
}

TEST(OptionList, HelpAndUsageShowEachOption) {
  std::map<std::string, int> heads;  // options that start a line of the help
  std::istringstream help(HelpText());
  for (std::string line; std::getline(help, line);) {
    if (line.starts_with("  --")) ++heads[line.substr(2, line.find(' ', 2) - 2)];
  }
  for (const std::string& name : ListedOptions()) EXPECT_EQ(heads[name], 1) << name;
  EXPECT_EQ(heads.size(), ListedOptions().size());
  // The usage line after a usage error shows the first synopsis only.
  EXPECT_EQ(OptionsNamedIn(UsageText()),
            (std::set<std::string>{"--json", "--plot", "--save-as", "--figure", "--figure-size", "--max-pairs",
                                   "--report", "--train"}));
}

TEST(OptionList, ReadmeSynopsisNamesExactlyTheList) {
  const std::string readme = support::Contents(VELMORA_SOURCE_DIR "/README.md");
  const std::string section = Between(readme, "\n## velmora-stats\n", "\n## ");
  const std::string synopsis = Between(section, "`velmora-stats [", "`");
  ASSERT_FALSE(synopsis.empty());
  EXPECT_EQ(OptionsNamedIn(synopsis), ListedOptions()) << synopsis;
}

TEST(OptionList, ManualPageNamesExactlyTheList) {
  const std::string page = ManualPage();
  const std::string synopsis = Between(page, ".SH SYNOPSIS\n", "\n.SH ");
  ASSERT_FALSE(synopsis.empty());
  EXPECT_EQ(OptionsNamedIn(synopsis), ListedOptions()) << synopsis;
  // Each option has its entry: the line after a .TP in OPTIONS.
  const std::string entries = Between(page, ".SH OPTIONS\n", "\n.SH ");
  std::string headings;
  for (std::size_t at = entries.find(".TP\n"); at != std::string::npos; at = entries.find(".TP\n", at + 4)) {
    const std::size_t start = at + 4;
    headings += entries.substr(start, entries.find('\n', start) - start) + "\n";
  }
  EXPECT_EQ(OptionsNamedIn(headings), ListedOptions()) << headings;
  // And the page names no other.
  for (const std::string& name : OptionsNamedIn(page)) EXPECT_TRUE(ListedOptions().contains(name)) << name;
}

}  // namespace
}  // namespace velmora::cli
