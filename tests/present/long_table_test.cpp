// The catalogue and the long table: every name the long table and the report
// give has its catalogue entry, each entry's sources are cited papers, which
// rows place the largest error, each value once with numbers and words apart,
// the comparison's rows and the wide form.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "LongTable.h"
#include "LongTableWide.h"
#include "catalogue/Catalogue.h"

namespace velmora::present {
namespace {

// expr 1..8 against calc a little off, a test set: with ids, lines and
// intervals, so that every kind of row is there.
TStudy FullStudy() {
  TStudyColumns c;
  c.expr = {1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 5, 6, 7, 8};
  c.model_names = {"m"};
  c.models = {{1.5, 1.8, 3.3, 3.9, 5.4, 6.2, 6.6, 8.5, 1.1, 2.4, 2.7, 4.6, 5.1, 5.7, 7.3, 8.2}};
  c.set_column = "Set";
  for (int i = 0; i < 16; ++i) AddLabel(c, i < 8 ? "train" : "test");
  for (int i = 0; i < 16; ++i) c.lines.push_back(i + 2), c.ids.push_back("C" + std::to_string(i + 1));
  TStudyRequest request;
  request.report = true;
  TBootstrapOptions options;
  options.resamples = 200;
  request.intervals = options;
  return RunStudy(c, request);
}

TEST(Catalogue, CoversEveryNameOfTheLongTableAndTheReport) {
  const TStudy study = FullStudy();
  ASSERT_FALSE(study.problem) << *study.problem;
  ASSERT_EQ(study.cells.size(), 2u);
  std::set<std::string> names;
  for (const TStudyCell& cell : study.cells) {
    ASSERT_TRUE(cell.report && cell.intervals && cell.agreement_intervals && cell.max_error_id);
    for (const TLongRow& row : CellLongRows(cell, TPlaceRows{.line = true, .id = true})) names.insert(row.value_name);
    for (const TReportEntry& entry : ReportEntries(*cell.report)) {
      EXPECT_NE(catalogue::ValueNamed(entry.name), nullptr) << entry.name;
    }
  }
  // Every kind of row was made.
  for (const char* name : {"r_fisher", "scale_shift", "max_abs_error_line", "max_abs_error_id", "criterion_q2",
                           "holds_golbraikh_tropsha", "mae_judgement"}) {
    EXPECT_TRUE(names.contains(name)) << name;
  }
  for (const std::string& name : names) EXPECT_TRUE(catalogue::CoversLongName(name)) << name;
  for (const auto listing : {catalogue::AgreementNames(), catalogue::ReportNames()}) {
    for (const std::string_view name : listing) EXPECT_NE(catalogue::ValueNamed(name), nullptr) << name;
  }
}

TEST(Catalogue, AnUnknownNameIsNotCovered) {
  for (const char* name : {"", "rmse2", "criterion_", "criterion_rmse", "holds_", "holds_rmse", "criterion_q2_f1"}) {
    EXPECT_FALSE(catalogue::CoversLongName(name)) << name;
  }
  EXPECT_TRUE(catalogue::CoversLongName("holds_q2"));
  EXPECT_EQ(catalogue::ValueNamed("nothing"), nullptr);
}

TEST(Catalogue, EachEntryNamedOnceWithItsFormulaAndCitedSources) {
  std::set<std::string_view> names;
  for (const catalogue::TValue& value : catalogue::Values()) {
    EXPECT_TRUE(names.insert(value.name).second) << value.name;
    EXPECT_FALSE(value.formula.empty()) << value.name;
    if (value.range.numeric) {
      EXPECT_LE(value.range.lowest, value.range.highest) << value.name;
    }
    for (const std::string_view key : value.references) {
      EXPECT_NE(catalogue::ReferenceNamed(key), nullptr) << value.name << " " << key;
    }
  }
  for (const catalogue::TCriterion& criterion : catalogue::Criteria()) {
    EXPECT_FALSE(criterion.help.empty()) << criterion.name;
    for (const std::string_view key : criterion.references) EXPECT_NE(catalogue::ReferenceNamed(key), nullptr) << key;
  }
  for (const catalogue::TReference& reference : catalogue::References()) {
    EXPECT_TRUE(reference.doi.starts_with("10.")) << reference.key;
  }
}

TEST(Catalogue, DirectionsAndRanges) {
  using enum catalogue::TDirection;
  const double inf = INFINITY;
  const struct {
    const char* name;
    catalogue::TDirection direction;
    double lowest, highest;
  } cases[] = {
      {"r2", Higher, 0, 1},
      {"ccc", Higher, -1, 1},
      {"rmse", Lower, 0, inf},
      {"q2_f2", Higher, -inf, 1},
      {"k_prime", NearerOne, -inf, inf},
      {"bias", NearerZero, -inf, inf},
      {"rm2_delta", Lower, 0, inf},
      {"n", None, 0, inf},
  };
  for (const auto& c : cases) {
    const catalogue::TValue* value = catalogue::ValueNamed(c.name);
    ASSERT_NE(value, nullptr) << c.name;
    EXPECT_EQ(value->direction, c.direction) << c.name;
    EXPECT_EQ(value->range.lowest, c.lowest) << c.name;
    EXPECT_EQ(value->range.highest, c.highest) << c.name;
  }
  EXPECT_FALSE(catalogue::ValueNamed("mae_judgement")->range.numeric);
}

// The value names of a cell's rows that place the largest error.
std::vector<std::string> PlaceNames(const TStudyCell& cell, TPlaceRows places) {
  std::vector<std::string> found;
  for (const TLongRow& row : CellLongRows(cell, places)) {
    if (row.value_name == "max_abs_error_line" || row.value_name == "max_abs_error_id") found.push_back(row.value_name);
  }
  return found;
}

TEST(LongRows, PlaceRowsWhereAskedForOrKnown) {
  TStudyCell cell;
  const std::vector<double> expr = {1, 2, 3}, calc = {2, 4, 6};
  cell.agreement = Analyse(expr, calc, TNumbers::WindowAndExact);
  cell.report = ExternalValidationReport(expr, calc, std::nullopt);
  using V = std::vector<std::string>;
  EXPECT_EQ(PlaceNames(cell, {.line = false, .id = false}), V{});
  EXPECT_EQ(PlaceNames(cell, {.line = true, .id = false}), V{"max_abs_error_line"});
  EXPECT_EQ(PlaceNames(cell, {.line = false, .id = true}), V{"max_abs_error_id"});
  cell.max_error_line = 7, cell.max_error_id = "C3";
  EXPECT_EQ(PlaceNames(cell, {.line = false, .id = false}), (V{"max_abs_error_line", "max_abs_error_id"}));
  // They follow the row of the largest error: |3 - 6| = 3 in row 3, line 7.
  const std::vector<TLongRow> rows = CellLongRows(cell, {});
  std::size_t at = 0;
  while (at < rows.size() && rows[at].value_name != "max_abs_error_row") ++at;
  ASSERT_LT(at + 2, rows.size());
  EXPECT_EQ(rows[at].value, 3);
  EXPECT_EQ(rows[at + 1].value, 7);
  // The id is a word: in text, with no value.
  EXPECT_EQ(rows[at + 2].text, "C3");
  EXPECT_FALSE(rows[at + 2].value);
}

// Two models on a training and a test set with errors of 1 and 2 on every
// row, compared on the same resamples: every resample's rmse is 1 and 2, so
// the difference is 1 with the interval [1, 1], pred_A is best in every
// resample and pred_B better in none.
TStudy TwoOffsets() {
  TStudyColumns c;
  c.expr = {1, 2, 3, 4, 5, 1, 2, 4, 5, 7};
  c.model_names = {"pred_A", "pred_B"};
  for (const double offset : {1.0, 2.0}) {
    std::vector<double> model;
    for (const double x : c.expr) model.push_back(x + offset);
    c.models.push_back(model);
  }
  c.set_column = "Set";
  for (int i = 0; i < 10; ++i) AddLabel(c, i < 5 ? "train" : "test");
  for (int i = 0; i < 10; ++i) c.ids.push_back("C" + std::to_string(i + 1));
  TStudyRequest request;
  request.report = true;
  TBootstrapOptions options;
  options.resamples = 200;
  request.intervals = options;
  return RunStudy(c, request);
}

const TLongRow* Find(const std::vector<TLongRow>& rows, const std::string& model, const std::string& set,
                     const std::string& name) {
  for (const TLongRow& row : rows) {
    if (row.model == model && row.set == set && row.value_name == name) return &row;
  }
  return nullptr;
}

TEST(LongRows, EachValueOnceNumbersInValueWordsInText) {
  for (const TStudy& study : {FullStudy(), TwoOffsets()}) {
    ASSERT_FALSE(study.problem) << *study.problem;
    std::set<std::tuple<std::string, std::string, std::string, std::string>> seen;
    for (const TLongRow& row : LongRows(study, TPlaceRows{.line = true, .id = true})) {
      EXPECT_TRUE(seen.insert({row.model, row.set.value_or(""), row.value_name, row.reference}).second)
          << row.model << " " << row.value_name;
      EXPECT_TRUE(catalogue::CoversLongName(row.value_name)) << row.value_name;
      // The report names the rm2 values it gives: the window's names do not come.
      EXPECT_NE(row.value_name, "rm2");
      EXPECT_NE(row.value_name, "delta_rm2");
      if (row.value_name.starts_with("criterion_")) {
        // A criterion: 1 with pass, 0 with fail, none with n/a.
        const std::string expected = !row.value ? "n/a" : *row.value == 1 ? "pass" : *row.value == 0 ? "fail" : "?";
        EXPECT_EQ(row.text, expected) << row.value_name;
      } else if (row.value_name == "mae_judgement" || row.value_name == "max_abs_error_id") {
        // Words: in text (none where undefined, as the training set's judgement), never a value.
        EXPECT_FALSE(row.value) << row.value_name;
        EXPECT_TRUE(row.value_name == "mae_judgement" || !row.text.empty());
      } else {
        EXPECT_EQ(row.text, "") << row.value_name;
      }
    }
  }
}

TEST(LongRows, TheComparisonJoinsTheLongFormWithItsReference) {
  const std::vector<TLongRow> rows = LongRows(TwoOffsets(), {});
  const TLongRow* difference = Find(rows, "pred_B", "test", "rmse_minus_reference");
  ASSERT_NE(difference, nullptr);
  EXPECT_EQ(difference->reference, "pred_A");
  EXPECT_EQ(difference->value, 1);
  EXPECT_EQ(difference->lower, 1);
  EXPECT_EQ(difference->upper, 1);
  const struct {
    const char* model;
    const char* name;
    double value;
  } cases[] = {
      {"pred_A", "best_share_rmse", 1},     {"pred_B", "best_share_rmse", 0}, {"pred_B", "better_share_rmse", 0},
      {"pred_B", "mae_minus_reference", 1}, {"pred_A", "comparison_rows", 5}, {"pred_B", "comparison_left_out", 0},
  };
  for (const auto& c : cases) {
    const TLongRow* row = Find(rows, c.model, "test", c.name);
    ASSERT_NE(row, nullptr) << c.model << " " << c.name;
    EXPECT_EQ(row->value, c.value) << c.model << " " << c.name;
    EXPECT_EQ(row->reference, "pred_A") << c.name;
  }
  // The reference has no difference from itself; the window's rm2 is the
  // report's rm2_average, once.
  EXPECT_EQ(Find(rows, "pred_A", "test", "rmse_minus_reference"), nullptr);
  EXPECT_EQ(Find(rows, "pred_B", "test", "rm2_minus_reference"), nullptr);
}

TEST(LongRows, WithoutAReportTheWindowsRm2TakesTheReportsNames) {
  TStudyCell cell;
  // expr 1, 2, 3 against calc 2, 4, 6: both lines through the origin fit, so
  // each rm2 is r2 = 1 and their difference 0.
  const std::vector<double> expr = {1, 2, 3}, calc = {2, 4, 6};
  cell.agreement = Analyse(expr, calc, TNumbers::WindowAndExact);
  std::vector<std::string> names;
  for (const TLongRow& row : CellLongRows(cell, {})) {
    names.push_back(row.value_name);
    if (row.value_name == "rm2_average") {
      EXPECT_EQ(row.value, 1);
    }
    if (row.value_name == "rm2_delta") {
      EXPECT_EQ(row.value, 0);
    }
  }
  EXPECT_EQ(names, (std::vector<std::string>{"n", "r", "r2", "ccc", "iic", "rm2_average", "rm2_expr_on_calc",
                                             "rm2_calc_on_expr", "rm2_delta"}));
}

TEST(WideTable, ARowPerModelAndSetAColumnPerValueWithItsBounds) {
  const TStudy study = TwoOffsets();
  const TWideTable wide = WideTable({{"s.csv", LongRows(study, {})}});
  const auto column = [&](const std::string& name) {
    const auto at = std::find(wide.columns.begin(), wide.columns.end(), name);
    return at == wide.columns.end() ? std::string::npos : static_cast<std::size_t>(at - wide.columns.begin());
  };
  ASSERT_EQ(wide.rows.size(), 4u);
  EXPECT_EQ(wide.columns.front(), "n");
  // Bounds only for the values with intervals.
  EXPECT_NE(column("rmse_lower"), std::string::npos);
  EXPECT_EQ(column("rmse_lower"), column("rmse") + 1);
  EXPECT_EQ(column("n_lower"), std::string::npos);
  EXPECT_EQ(column("criterion_ccc_lower"), std::string::npos);
  const TWideRow& b_test = wide.rows[3];
  EXPECT_EQ(b_test.model, "pred_B");
  EXPECT_EQ(b_test.set, "test");
  EXPECT_EQ(b_test.reference, "pred_A");
  EXPECT_EQ(b_test.fields[column("rmse")].number, 2);
  EXPECT_EQ(b_test.fields[column("rmse_minus_reference")].number, 1);
  EXPECT_EQ(b_test.fields[column("rmse_minus_reference_upper")].number, 1);
  // CCC 2·4.56/(2·4.56 + 2²) = 0.695 (population variance 4.56 of the test
  // set's expr) fails.
  EXPECT_EQ(b_test.fields[column("criterion_ccc")].number, 0);
  EXPECT_TRUE(wide.words[column("max_abs_error_id")]);
  // The largest error: every error is 2, the first row's, C6.
  EXPECT_EQ(b_test.fields[column("max_abs_error_id")].word, "C6");
  EXPECT_EQ(wide.rows[1].model, "pred_A");
  EXPECT_FALSE(wide.rows[1].fields[column("rmse_minus_reference")].number);
  const std::string text = WideTableText(wide, ',');
  EXPECT_EQ(text.substr(0, text.find(",r,")), "file,model,set,reference,n") << text;
  EXPECT_NE(text.find("\ns.csv,pred_B,test,pred_A,5,"), std::string::npos) << text;
}

}  // namespace
}  // namespace velmora::present
