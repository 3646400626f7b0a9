// The catalogue and the long table: every name the long table and the report
// give has its catalogue entry, each entry's sources are cited papers, and
// which rows place the largest error.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "LongTable.h"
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
    for (const TLongRow& row : LongRows(cell, TPlaceRows{.line = true, .id = true})) names.insert(row.value_name);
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
  for (const TLongRow& row : LongRows(cell, places)) {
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
  const std::vector<TLongRow> rows = LongRows(cell, {});
  std::size_t at = 0;
  while (at < rows.size() && rows[at].value_name != "max_abs_error_row") ++at;
  ASSERT_LT(at + 2, rows.size());
  EXPECT_EQ(std::get<std::int64_t>(rows[at].value), 3);
  EXPECT_EQ(std::get<std::int64_t>(rows[at + 1].value), 7);
  EXPECT_EQ(std::get<std::string>(rows[at + 2].value), "C3");
}

}  // namespace
}  // namespace velmora::present
