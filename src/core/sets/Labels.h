#pragma once
// The sets of a study table: each row's label in a set column gives it a
// role, training or test; the training rows form one set, each distinct test
// label a set of its own.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

enum class TSetRole { Training, Test };

// The labels of each role, folded (see FoldLabel).
struct TLabelLists {
  std::vector<std::string> training{"train", "training", "tr", "calibration", "cal"};
  std::vector<std::string> test{"test", "testing", "ts", "external", "ext", "prediction", "pred", "validation", "val"};
};

// A label as compared: without blanks at either end, A-Z as a-z.
std::string FoldLabel(std::string_view label);

// The labels of a comma-separated list (--train-labels, --test-labels),
// folded; empty entries are dropped.
std::vector<std::string> LabelList(std::string_view text);

struct TDataSet {
  std::string name;  // "training", or the folded test label
  TSetRole role = TSetRole::Test;
  std::vector<std::int64_t> rows;  // indices into the labels, ascending
};

// The sets of the rows: training first (even when no row has a training
// label), then the test sets in the order their labels first appear; or the
// problem: a label in neither list, or a label in
// both lists.
struct TSetSplit {
  std::vector<TDataSet> sets;
  std::optional<std::string> problem;
};

// `column` names the set column in the problem's text ("column Set holds
// \"Training\" (90 rows), \"Tst\" (30 rows); \"Tst\" is neither ...").
TSetSplit SplitIntoSets(const std::vector<std::string>& labels, const TLabelLists& lists, std::string_view column);
// The same of rows given as indices into `labels`, their distinct texts.
TSetSplit SplitIntoSets(const std::vector<std::string>& labels, const std::vector<std::uint32_t>& label_of_row,
                        const TLabelLists& lists, std::string_view column);

}  // namespace velmora
