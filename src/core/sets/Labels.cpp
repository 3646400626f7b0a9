#include "sets/Labels.h"

#include <algorithm>
#include <map>

#include "text/Ascii.h"
#include "text/TerminalSafe.h"

namespace velmora {

std::string FoldLabel(std::string_view label) { return AsciiLower(TrimSpaceTab(label)); }

std::vector<std::string> LabelList(std::string_view text) {
  std::vector<std::string> labels;
  while (true) {
    const std::size_t comma = text.find(',');
    std::string label = FoldLabel(text.substr(0, comma));
    if (!label.empty()) labels.push_back(std::move(label));
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return labels;
}

namespace {

bool Holds(const std::vector<std::string>& list, const std::string& label) {
  return std::find(list.begin(), list.end(), label) != list.end();
}

std::string Rows(std::int64_t count) { return std::to_string(count) + (count == 1 ? " row" : " rows"); }

// "column Set holds "Training" (90 rows), "Tst" (30 rows)": each label as
// written first, in the order of first appearance.
std::string Holdings(const std::vector<std::string>& labels, std::string_view column) {
  std::vector<std::string> order;
  std::map<std::string, std::pair<std::string, std::int64_t>> seen;  // folded → (first spelling, count)
  for (const std::string& label : labels) {
    const std::string folded = FoldLabel(label);
    auto [it, fresh] = seen.try_emplace(folded, label, 0);
    if (fresh) order.push_back(folded);
    ++it->second.second;
  }
  std::string text = "column " + TerminalSafe(column) + " holds ";
  for (std::size_t i = 0; i < order.size(); ++i) {
    const auto& [spelling, count] = seen.at(order[i]);
    if (i > 0) text += ", ";
    text += "\"" + TerminalSafe(spelling) + "\" (" + Rows(count) + ")";
  }
  return text;
}

}  // namespace

TSetSplit SplitIntoSets(const std::vector<std::string>& labels, const TLabelLists& lists, std::string_view column) {
  TSetSplit split;
  for (const std::string& label : lists.training) {
    if (Holds(lists.test, label)) {
      split.problem = "\"" + TerminalSafe(label) + "\" is both a training and a test label";
      return split;
    }
  }
  TDataSet training{"training", TSetRole::Training, {}};
  std::vector<TDataSet> tests;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    const std::string folded = FoldLabel(labels[i]);
    const auto row = static_cast<std::int64_t>(i);
    if (Holds(lists.training, folded)) {
      training.rows.push_back(row);
    } else if (Holds(lists.test, folded)) {
      auto set = std::find_if(tests.begin(), tests.end(), [&](const TDataSet& s) { return s.name == folded; });
      if (set == tests.end()) set = tests.insert(tests.end(), TDataSet{folded, TSetRole::Test, {}});
      set->rows.push_back(row);
    } else {
      split.problem = Holdings(labels, column) + "; \"" + TerminalSafe(labels[i]) +
                      "\" is neither a training nor a test label (see --train-labels and --test-labels)";
      return split;
    }
  }
  split.sets.push_back(std::move(training));
  for (TDataSet& set : tests) split.sets.push_back(std::move(set));
  return split;
}

}  // namespace velmora
