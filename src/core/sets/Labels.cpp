#include "sets/Labels.h"

#include <algorithm>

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
// first written, in the order of first appearance, folded labels together.
std::string Holdings(const std::vector<std::string>& labels, const std::vector<std::uint32_t>& label_of_row,
                     std::string_view column) {
  std::vector<std::int64_t> rows(labels.size(), 0);
  for (const std::uint32_t index : label_of_row) ++rows[index];
  std::vector<std::pair<std::string, std::int64_t>> folded;  // in order of first appearance
  std::vector<std::string> spelling;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    const std::string key = FoldLabel(labels[i]);
    auto it = std::find_if(folded.begin(), folded.end(), [&](const auto& f) { return f.first == key; });
    if (it == folded.end()) {
      folded.emplace_back(key, 0);
      spelling.push_back(labels[i]);
      it = folded.end() - 1;
    }
    it->second += rows[i];
  }
  std::string text = "column " + TerminalSafe(column) + " holds ";
  for (std::size_t i = 0; i < folded.size(); ++i) {
    if (i > 0) text += ", ";
    text += "\"" + TerminalSafe(spelling[i]) + "\" (" + Rows(folded[i].second) + ")";
  }
  return text;
}

}  // namespace

TSetSplit SplitIntoSets(const std::vector<std::string>& labels, const TLabelLists& lists, std::string_view column) {
  std::vector<std::string> distinct;
  std::vector<std::uint32_t> label_of_row;
  for (const std::string& label : labels) {
    const auto at = std::find(distinct.begin(), distinct.end(), label);
    label_of_row.push_back(static_cast<std::uint32_t>(at - distinct.begin()));
    if (at == distinct.end()) distinct.push_back(label);
  }
  return SplitIntoSets(distinct, label_of_row, lists, column);
}

TSetSplit SplitIntoSets(const std::vector<std::string>& labels, const std::vector<std::uint32_t>& label_of_row,
                        const TLabelLists& lists, std::string_view column) {
  TSetSplit split;
  for (const std::string& label : lists.training) {
    if (Holds(lists.test, label)) {
      split.problem = "\"" + TerminalSafe(label) + "\" is both a training and a test label";
      return split;
    }
  }
  // Each distinct label's set: 0 for training, 1 + k for the k-th test set.
  std::vector<TDataSet> sets{{"training", TSetRole::Training, {}}};
  std::vector<std::size_t> set_of_label(labels.size());
  for (std::size_t i = 0; i < labels.size(); ++i) {
    const std::string folded = FoldLabel(labels[i]);
    if (Holds(lists.training, folded)) {
      set_of_label[i] = 0;
    } else if (Holds(lists.test, folded)) {
      auto set = std::find_if(sets.begin() + 1, sets.end(), [&](const TDataSet& s) { return s.name == folded; });
      if (set == sets.end()) set = sets.insert(sets.end(), TDataSet{folded, TSetRole::Test, {}});
      set_of_label[i] = static_cast<std::size_t>(set - sets.begin());
    } else {
      split.problem = Holdings(labels, label_of_row, column) + "; \"" + TerminalSafe(labels[i]) +
                      "\" is neither a training nor a test label (see --train-labels and --test-labels)";
      return split;
    }
  }
  for (std::size_t row = 0; row < label_of_row.size(); ++row) {
    sets[set_of_label[label_of_row[row]]].rows.push_back(static_cast<std::int64_t>(row));
  }
  split.sets = std::move(sets);
  return split;
}

}  // namespace velmora
