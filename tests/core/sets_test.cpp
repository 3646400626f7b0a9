// The sets of a study table (labels and their roles) and the models its
// --calc values name (names, lists, patterns).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sets/Labels.h"
#include "sets/Models.h"

namespace velmora {
namespace {

TEST(SplitIntoSets, TrainingFirstThenEachTestLabelInTheOrderSeen) {
  const std::vector<std::string> labels{"Training", " test ", "Validation", "TRAIN", "Test", "validation", "cal"};
  const TSetSplit split = SplitIntoSets(labels, {}, "Set");
  ASSERT_FALSE(split.problem) << *split.problem;
  ASSERT_EQ(split.sets.size(), 3u);
  EXPECT_EQ(split.sets[0].name, "training");
  EXPECT_EQ(split.sets[0].role, TSetRole::Training);
  EXPECT_EQ(split.sets[0].rows, (std::vector<std::int64_t>{0, 3, 6}));
  EXPECT_EQ(split.sets[1].name, "test");
  EXPECT_EQ(split.sets[1].role, TSetRole::Test);
  EXPECT_EQ(split.sets[1].rows, (std::vector<std::int64_t>{1, 4}));
  EXPECT_EQ(split.sets[2].name, "validation");
  EXPECT_EQ(split.sets[2].rows, (std::vector<std::int64_t>{2, 5}));
}

TEST(SplitIntoSets, ALabelOutsideBothListsNamesEveryLabelAndItsRows) {
  const std::vector<std::string> labels{"Training", "Tst", "Training", "Tst", "Training"};
  const TSetSplit split = SplitIntoSets(labels, {}, "Set");
  ASSERT_TRUE(split.problem);
  EXPECT_EQ(*split.problem,
            "column Set holds \"Training\" (3 rows), \"Tst\" (2 rows); \"Tst\" is neither a training nor a test "
            "label (see --train-labels and --test-labels)");
}

TEST(SplitIntoSets, ListsReplaceTheDefaultsAndATestSetMayStandAlone) {
  TLabelLists lists;
  lists.training = LabelList("fit, ,Model");
  lists.test = LabelList("hold-out");
  EXPECT_EQ(lists.training, (std::vector<std::string>{"fit", "model"}));
  const TSetSplit split = SplitIntoSets({"Hold-out", "hold-out"}, lists, "Split");
  ASSERT_FALSE(split.problem) << *split.problem;
  ASSERT_EQ(split.sets.size(), 2u);
  EXPECT_TRUE(split.sets[0].rows.empty());  // no training rows: the set is there, empty
  EXPECT_EQ(split.sets[1].name, "hold-out");
  // "train" is no longer a training label.
  EXPECT_TRUE(SplitIntoSets({"train"}, lists, "Split").problem);
  lists.test.push_back("fit");
  EXPECT_EQ(SplitIntoSets({"fit"}, lists, "Split").problem, "\"fit\" is both a training and a test label");
}

TEST(MatchesPattern, ShellStyle) {
  struct TCase {
    const char* pattern;
    const char* name;
    bool matches;
  };
  const TCase cases[] = {
      {"pred_*", "pred_RF", true},
      {"pred_*", "pred_", true},
      {"pred_*", "Pred_RF", false},
      {"*_RF", "pred_RF", true},
      {"*RF*", "xRFy", true},
      {"p?ed", "pred", true},
      {"p?ed", "ped", false},
      {"pred_[RS]*", "pred_SVM", true},
      {"pred_[!RS]*", "pred_SVM", false},
      {"[a-c]x", "bx", true},
      {"[a-c]x", "dx", false},
      {"a\\*", "a*", true},
      {"a\\*", "ab", false},
      {"[x", "[x", true},
      {"*", "", true},
      {"a*b*c", "aXbYbZc", true},
      {"a*b*c", "aXbYbZ", false},
  };
  for (const TCase& c : cases) EXPECT_EQ(MatchesPattern(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
}

TEST(ResolveModels, NamesListsAndPatternsInOrder) {
  const std::vector<std::string> headers{"ID", "pIC50", "pred_RF", "pred_SVM", "Set", "pred_GP", "pred,x"};
  const std::vector<std::size_t> excluded{1, 4};
  // An exact name first (even one holding a comma), then a list, then a
  // pattern's matches in header order.
  TModelColumns m = ResolveModels(headers, {"pred,x", "pred_*"}, excluded);
  ASSERT_FALSE(m.problem) << *m.problem;
  EXPECT_EQ(m.columns, (std::vector<std::size_t>{6, 2, 3, 5}));
  m = ResolveModels(headers, {"pred_SVM,pred_RF", "ID"}, excluded);
  EXPECT_EQ(m.columns, (std::vector<std::size_t>{3, 2, 0}));
  // A pattern never takes the expr or set column.
  m = ResolveModels(headers, {"p*"}, excluded);
  EXPECT_EQ(m.columns, (std::vector<std::size_t>{2, 3, 5, 6}));
}

TEST(ResolveModels, Problems) {
  const std::vector<std::string> headers{"pIC50", "pred_RF", "Set"};
  const std::vector<std::size_t> excluded{0, 2};
  EXPECT_EQ(ResolveModels(headers, {"pred_RF", "pred_*"}, excluded).problem, "the model pred_RF is named twice");
  EXPECT_EQ(ResolveModels(headers, {"svm_*"}, excluded).problem,
            "--calc svm_* names no column (the columns: pIC50, pred_RF, Set)");
  EXPECT_EQ(ResolveModels(headers, {"Set"}, excluded).problem,
            "the column Set cannot be a model and the expr, set or id column");
}

}  // namespace
}  // namespace velmora
