// The external-validation report over the columns. Expected values: by hand
// for the textbook set, the rest from report_expected.py beside this file
// (exact rational arithmetic on the double values of the data; it also
// writes the report_* fixture files).

#include "report/Report.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Ulps.h"

namespace velmora {
namespace {

struct TColumns {
  std::vector<double> expr, calc;
};

// A pairs-format fixture: the count, then the pairs.
TColumns ReadFixture(const std::string& name) {
  std::ifstream file(std::string(VELMORA_FIXTURES) + "/" + name);
  std::string token;
  std::vector<double> values;
  while (file >> token) {
    double value = 0;
    std::from_chars(token.data(), token.data() + token.size(), value);
    values.push_back(value);
  }
  TColumns columns;
  for (std::size_t i = 1; i + 1 < values.size(); i += 2) {
    columns.expr.push_back(values[i]);
    columns.calc.push_back(values[i + 1]);
  }
  EXPECT_EQ(columns.expr.size(), static_cast<std::size_t>(values.at(0))) << name;
  return columns;
}

using Expected = std::map<std::string, std::optional<long double>>;

std::map<std::string, TReportEntry> ByName(const TReport& report) {
  std::map<std::string, TReportEntry> entries;
  for (const TReportEntry& entry : ReportEntries(report)) entries.emplace(entry.name, entry);
  return entries;
}

// Every numeric value against its expectation: within `tolerance` of it
// relative to max(|expected|, 1), or undefined where it is.
void ExpectValues(const TReport& report, const Expected& expected, long double tolerance,
                  const std::map<std::string, long double>& looser = {}) {
  const auto entries = ByName(report);
  for (const auto& [key, value] : expected) {
    SCOPED_TRACE(key);
    const TReportEntry& entry = entries.at(key);
    if (!value) {
      EXPECT_TRUE(std::holds_alternative<std::monostate>(entry.value));
      continue;
    }
    ASSERT_TRUE(std::holds_alternative<double>(entry.value));
    const long double limit = looser.count(key) ? looser.at(key) : tolerance;
    EXPECT_LE(std::fabs(std::get<double>(entry.value) - *value), limit * std::fmax(std::fabs(*value), 1.0L))
        << std::get<double>(entry.value) << " against " << static_cast<double>(*value);
  }
}

// The textbook set by hand: y = 1..5, ŷ = 2, 1, 4, 3, 5, training 0, 2, 4, 6, 8.
// Errors −1, 1, −1, 1, 0: SSE = 4, RMSE = sqrt(0.8), MAE = 0.8, the largest
// error 1 first in row 1. Σ(y − 3)² = 10, Σ(ŷ − 3)² = 10, Σ(y − 3)(ŷ − 3) = 8:
// r = 0.8, r² = 0.64, CCC = 16/20 = 0.8, Q²F2 = 1 − 4/10 = 0.6. Training
// mean 4: Σ(y − 4)² = 15, Q²F1 = 1 − 4/15 = 11/15; Σ(t − 4)² = 40,
// Q²F3 = 1 − 0.8/8 = 0.9. Σyŷ = 53, Σŷ² = Σy² = 55: k = k′ = 53/55;
// Σ(y − kŷ)² = Σy² − 2kΣyŷ + k²Σŷ² = 55 − 53²/55 = 216/55, so
// r0² = r′0² = 1 − 216/550 = 0.6072727…; (r² − r0²)/r² = 0.0511363…;
// rm2 = 0.64·(1 − sqrt(0.0327272…)) = 0.5242196…
// Scaled by the training range (0 to 8), both columns are divided by 8: r0²
// keeps its value, so the scaled rm2 equal the unscaled ones.
// MAE judgement: nothing set aside (5 pairs); MAE = 0.8 ≤ 0.1·8, but
// σ = sqrt(0.8/4) = 0.4472 and MAE + 3σ = 2.1416 > 0.25·8: bad.
const Expected kTextbook = {
    {"rmse", 0.89442719099991587856L},
    {"mae", 0.8L},
    {"max_abs_error", 1.0L},
    {"q2_f1", 11.0L / 15},
    {"q2_f2", 0.6L},
    {"q2_f3", 0.9L},
    {"r2", 0.64L},
    {"k", 53.0L / 55},
    {"k_prime", 53.0L / 55},
    {"r0_2", 1 - 216.0L / 550},
    {"r0_2_prime", 1 - 216.0L / 550},
    {"r2_r0_2_ratio", 0.051136363636363636364L},
    {"r2_r0_2_prime_ratio", 0.051136363636363636364L},
    {"r0_2_difference", 0.0L},
    {"rm2_expr_on_calc", 0.52421964368213876890L},
    {"rm2_calc_on_expr", 0.52421964368213876890L},
    {"rm2_average", 0.52421964368213876890L},
    {"rm2_delta", 0.0L},
    {"rm2_scaled_expr_on_calc", 0.52421964368213876890L},
    {"rm2_scaled_calc_on_expr", 0.52421964368213876890L},
    {"rm2_scaled_average", 0.52421964368213876890L},
    {"rm2_scaled_delta", 0.0L},
    {"ccc", 0.8L},
};

const Expected kNoisy40 = {
    {"rmse", 0.41221050447556529238L},
    {"mae", 0.31674999999999999822L},
    {"max_abs_error", 1.1200000000000001066L},
    {"q2_f1", 0.94393489227724846594L},
    {"q2_f2", 0.94066241201659709546L},
    {"q2_f3", 0.95166607647471710146L},
    {"r2", 0.95918586941773317996L},
    {"k", 0.98542491548762610078L},
    {"k_prime", 1.0101445295018320974L},
    {"r0_2", 0.94335653279933857921L},
    {"r0_2_prime", 0.95330547722999592281L},
    {"r2_r0_2_ratio", 0.016502887629072021925L},
    {"r2_r0_2_prime_ratio", 0.0061306076071647162029L},
    {"r0_2_difference", 0.0099489444306573435940L},
    {"rm2_expr_on_calc", 0.83850619508514324412L},
    {"rm2_calc_on_expr", 0.88563193331550313698L},
    {"rm2_average", 0.86206906420032319055L},
    {"rm2_delta", 0.047125738230359892866L},
    {"rm2_scaled_expr_on_calc", 0.85342238556717237126L},
    {"rm2_scaled_calc_on_expr", 0.89410930304601103073L},
    {"rm2_scaled_average", 0.87376584430659170100L},
    {"rm2_scaled_delta", 0.040686917478838659474L},
    {"ccc", 0.97355242145720565721L},
};

// Without training data: no Q²F1, Q²F3 or judgement, and the responses are
// scaled by the observed range.
Expected WithoutTraining(Expected expected, long double scaled_expr_on_calc, long double scaled_calc_on_expr,
                         long double scaled_average, long double scaled_delta) {
  expected["q2_f1"] = std::nullopt;
  expected["q2_f3"] = std::nullopt;
  expected["rm2_scaled_expr_on_calc"] = scaled_expr_on_calc;
  expected["rm2_scaled_calc_on_expr"] = scaled_calc_on_expr;
  expected["rm2_scaled_average"] = scaled_average;
  expected["rm2_scaled_delta"] = scaled_delta;
  return expected;
}

// Multiples of 1/128, so that 10⁸ can be added exactly.
const Expected kBinary40 = {
    {"rmse", 0.54358244320304693777L},
    {"mae", 0.4416015625L},
    {"max_abs_error", 1.1796875L},
    {"q2_f1", 0.88723268473763141238L},
    {"q2_f2", 0.85840492227651559716L},
    {"q2_f3", 0.91617258938813057578L},
    {"r2", 0.87403819418062917890L},
    {"k", 0.99879200785814545156L},
    {"k_prime", 0.99511944263997246227L},
    {"r0_2", 0.85843875832462753643L},
    {"r0_2_prime", 0.87400489314516259033L},
    {"r2_r0_2_ratio", 0.017847544832552083073L},
    {"r2_r0_2_prime_ratio", 0.000038100206247630592441L},
    {"r0_2_difference", 0.015566134820535053900L},
    {"rm2_expr_on_calc", 0.76487283264820878484L},
    {"rm2_calc_on_expr", 0.86899437765859645905L},
    {"rm2_average", 0.81693360515340262195L},
    {"rm2_delta", 0.10412154501038767421L},
    {"rm2_scaled_expr_on_calc", 0.76856780271913360749L},
    {"rm2_scaled_calc_on_expr", 0.87308403419717105723L},
    {"rm2_scaled_average", 0.82082591845815233236L},
    {"rm2_scaled_delta", 0.10451623147803744974L},
    {"ccc", 0.93320634351235218894L},
};

// The same plus 10⁸ in both columns and the training values: the measures of
// error and agreement are those of the unshifted set; the lines through the
// origin and so rm2 are the shifted set's own; the scaled rm2 again equal
// the unshifted set's, since the scaling removes the offset.
const Expected kBinary40Shifted = {
    {"rmse", 0.54358244320304693777L},
    {"mae", 0.4416015625L},
    {"max_abs_error", 1.1796875L},
    {"q2_f1", 0.88723268473763141238L},
    {"q2_f2", 0.85840492227651559716L},
    {"q2_f3", 0.91617258938813057578L},
    {"r2", 0.87403819418062917890L},
    {"k", 1.0000000003144530765L},
    {"k_prime", 0.99999999968554689417L},
    {"r0_2", 0.85887875938412376608L},
    {"r0_2_prime", 0.87393296219631833295L},
    {"r2_r0_2_ratio", 0.017344133125345499829L},
    {"r2_r0_2_prime_ratio", 0.00012039746662272135992L},
    {"r0_2_difference", 0.015054202812194566869L},
    {"rm2_expr_on_calc", 0.76642341576911408202L},
    {"rm2_calc_on_expr", 0.86507207946750375769L},
    {"rm2_average", 0.81574774761830891985L},
    {"rm2_delta", 0.098648663698389675663L},
    {"rm2_scaled_expr_on_calc", 0.76856780271913360749L},
    {"rm2_scaled_calc_on_expr", 0.87308403419717105723L},
    {"rm2_scaled_average", 0.82082591845815233236L},
    {"rm2_scaled_delta", 0.10451623147803744974L},
    {"ccc", 0.93320634351235218894L},
};

struct TDataSetCase {
  const char* name;
  const char* pairs;
  const char* train;  // nullptr: no training data
  Expected expected;
  long double tolerance;
  std::int64_t max_abs_error_row;
  std::optional<TMaeJudgement> judgement;
};

// The shifted set is held to the limits the offset allows: 1e-10 relative for
// the offset-free measures, 1e-9 for the lines through the origin (their
// values and what follows from them).
const std::map<std::string, long double> kShiftedOrigin = {
    {"k", 1e-9L},
    {"k_prime", 1e-9L},
    {"r0_2", 1e-9L},
    {"r0_2_prime", 1e-9L},
    {"r2_r0_2_ratio", 1e-9L},
    {"r2_r0_2_prime_ratio", 1e-9L},
    {"r0_2_difference", 1e-9L},
    {"rm2_expr_on_calc", 1e-9L},
    {"rm2_calc_on_expr", 1e-9L},
    {"rm2_average", 1e-9L},
    {"rm2_delta", 1e-9L},
};

void PrintTo(const TDataSetCase& c, std::ostream* out) { *out << c.name; }

class DataSets : public testing::TestWithParam<TDataSetCase> {};

TEST_P(DataSets, GiveTheExactlyDerivedValues) {
  const TDataSetCase& c = GetParam();
  const TColumns data = ReadFixture(c.pairs);
  std::optional<std::vector<double>> train;
  if (c.train) train = ReadFixture(c.train).expr;
  const TReport report = ExternalValidationReport(
      data.expr, data.calc, train ? std::optional<std::span<const double>>(*train) : std::nullopt);
  EXPECT_EQ(report.n, static_cast<std::int64_t>(data.expr.size()));
  ExpectValues(report, c.expected, c.tolerance,
               c.tolerance > 1e-12L ? kShiftedOrigin : std::map<std::string, long double>{});
  EXPECT_EQ(report.max_abs_error_row, c.max_abs_error_row);
  EXPECT_EQ(report.mae_judgement, c.judgement);
  if (!c.train) {
    EXPECT_EQ(report.mae_judgement_why, TUndefined::NoTraining);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Report, DataSets,
    testing::Values(TDataSetCase{"noisy", "report_noisy40.txt", "report_noisy40_train.txt", kNoisy40, 1e-13L, 39,
                                 TMaeJudgement::Good},
                    TDataSetCase{"noisy_alone", "report_noisy40.txt", nullptr,
                                 WithoutTraining(kNoisy40, 0.86392040743463356616L, 0.90021863208704342874L,
                                                 0.88206951976083849745L, 0.036298224652409862582L),
                                 1e-13L, 39, std::nullopt},
                    TDataSetCase{"binary", "report_binary40.txt", "report_binary40_train.txt", kBinary40, 1e-13L, 14,
                                 TMaeJudgement::Moderate},
                    TDataSetCase{"binary_alone", "report_binary40.txt", nullptr,
                                 WithoutTraining(kBinary40, 0.77158262087938518869L, 0.87326497536943760267L,
                                                 0.82242379812441139568L, 0.10168235449005241398L),
                                 1e-13L, 14, std::nullopt},
                    TDataSetCase{"shifted", "report_binary40_shifted.txt", "report_binary40_shifted_train.txt",
                                 kBinary40Shifted, 1e-10L, 14, TMaeJudgement::Moderate},
                    TDataSetCase{"shifted_alone", "report_binary40_shifted.txt", nullptr,
                                 WithoutTraining(kBinary40Shifted, 0.77158262087938518869L, 0.87326497536943760267L,
                                                 0.82242379812441139568L, 0.10168235449005241398L),
                                 1e-10L, 14, std::nullopt}),
    [](const testing::TestParamInfo<TDataSetCase>& info) { return std::string(info.param.name); });

TEST(Report, TextbookSetByHand) {
  const std::vector<double> expr{1, 2, 3, 4, 5}, calc{2, 1, 4, 3, 5}, train{0, 2, 4, 6, 8};
  const TReport report = ExternalValidationReport(expr, calc, std::span<const double>(train));
  ExpectValues(report, kTextbook, 1e-15L);
  EXPECT_EQ(report.max_abs_error_row, 1);  // the first of four errors of size 1
  EXPECT_EQ(report.mae_judgement, TMaeJudgement::Bad);
}

TEST(Report, ShiftedSetKeepsTheUnshiftedMeasures) {
  const TColumns plain = ReadFixture("report_binary40.txt");
  const TColumns shifted = ReadFixture("report_binary40_shifted.txt");
  const std::vector<double> plain_train = ReadFixture("report_binary40_train.txt").expr;
  const std::vector<double> shifted_train = ReadFixture("report_binary40_shifted_train.txt").expr;
  const auto a = ByName(ExternalValidationReport(plain.expr, plain.calc, std::span<const double>(plain_train)));
  const auto b = ByName(ExternalValidationReport(shifted.expr, shifted.calc, std::span<const double>(shifted_train)));
  for (const char* key : {"rmse", "mae", "q2_f1", "q2_f2", "q2_f3", "r2", "ccc", "rm2_scaled_average"}) {
    SCOPED_TRACE(key);
    const double x = std::get<double>(a.at(key).value), y = std::get<double>(b.at(key).value);
    EXPECT_LE(std::fabs(x - y), 1e-10 * std::fabs(x));
  }
}

TEST(Report, PerfectPrediction) {
  const std::vector<double> expr{1.5, 2.25, 4, 7.125}, train{1, 8};
  const TReport report = ExternalValidationReport(expr, expr, std::span<const double>(train));
  Expected ones;
  for (const char* key :
       {"q2_f1", "q2_f2", "q2_f3", "r2", "k", "k_prime", "r0_2", "r0_2_prime", "rm2_expr_on_calc", "rm2_calc_on_expr",
        "rm2_average", "rm2_scaled_expr_on_calc", "rm2_scaled_calc_on_expr", "rm2_scaled_average", "ccc"}) {
    ones[key] = 1.0L;
  }
  for (const char* key : {"rmse", "mae", "max_abs_error", "r2_r0_2_ratio", "r2_r0_2_prime_ratio", "r0_2_difference",
                          "rm2_delta", "rm2_scaled_delta"}) {
    ones[key] = 0.0L;
  }
  ExpectValues(report, ones, 0);
  EXPECT_EQ(report.max_abs_error_row, 1);
  EXPECT_EQ(report.mae_judgement, TMaeJudgement::Good);
  EXPECT_EQ(report.criteria.golbraikh_tropsha, true);
  EXPECT_EQ(report.criteria.r0_2_difference, true);
  EXPECT_EQ(report.criteria.rm2, true);
  EXPECT_EQ(report.criteria.ccc, true);
  EXPECT_EQ(report.criteria.q2, true);
}

// A constant prediction: the error measures, Q² and k stay; r² and all that
// needs the spread of the predictions are undefined, each saying why.
TEST(Report, ConstantPrediction) {
  const std::vector<double> expr{1, 2, 4, 5}, calc{3, 3, 3, 3}, train{0, 6};
  const TReport report = ExternalValidationReport(expr, calc, std::span<const double>(train));
  ExpectValues(report,
               {{"rmse", 1.5811388300841896660L},
                {"mae", 1.5L},
                {"max_abs_error", 2.0L},
                {"q2_f1", 0.0L},
                {"q2_f2", 0.0L},
                {"q2_f3", 0.72222222222222222222L},
                {"r2", std::nullopt},
                {"k", 1.0L},
                {"k_prime", 0.78260869565217391304L},
                {"r0_2", 0.0L},
                {"r0_2_prime", std::nullopt},
                {"r2_r0_2_ratio", std::nullopt},
                {"r0_2_difference", std::nullopt},
                {"rm2_average", std::nullopt},
                {"rm2_scaled_average", std::nullopt},
                {"ccc", 0.0L}},
               1e-15L);
  EXPECT_EQ(report.r2.why, TUndefined::PredictedConstant);
  EXPECT_EQ(report.r0_2_prime.why, TUndefined::PredictedConstant);
  EXPECT_EQ(report.rm2_average.why, TUndefined::PredictedConstant);
  EXPECT_EQ(UndefinedText(report.r2.why), "the calculated values do not vary");
  EXPECT_EQ(report.max_abs_error_row, 1);
  // MAE 1.5 > 0.15·6.
  EXPECT_EQ(report.mae_judgement, TMaeJudgement::Bad);
  EXPECT_EQ(report.criteria.ccc, false);
  EXPECT_EQ(report.criteria.q2, false);
  EXPECT_EQ(report.criteria.rm2, std::nullopt);
  EXPECT_EQ(report.criteria.r0_2_difference, std::nullopt);
}

TEST(Report, ConstantObservationsAndEmptySets) {
  const std::vector<double> expr{2, 2, 2}, calc{1, 2, 4};
  const TReport constant = ExternalValidationReport(expr, calc, std::nullopt);
  EXPECT_EQ(constant.q2_f2.why, TUndefined::ObservedConstant);
  EXPECT_EQ(UndefinedText(constant.q2_f2.why), "the observed values do not vary");
  EXPECT_EQ(constant.r2.why, TUndefined::ObservedConstant);
  EXPECT_EQ(constant.rm2_scaled_average.why, TUndefined::ObservedConstant);
  EXPECT_EQ(constant.q2_f1.why, TUndefined::NoTraining);
  EXPECT_EQ(UndefinedText(TUndefined::NoTraining), "");
  ASSERT_TRUE(constant.rmse.value);
  EXPECT_DOUBLE_EQ(*constant.rmse.value, std::sqrt(5.0 / 3));

  const std::vector<double> none;
  const TReport no_training = ExternalValidationReport(expr, calc, std::span<const double>(none));
  EXPECT_EQ(no_training.q2_f1.why, TUndefined::NoTrainingValues);
  EXPECT_EQ(no_training.mae_judgement_why, TUndefined::NoTrainingValues);
  EXPECT_EQ(UndefinedText(no_training.q2_f3.why), "the training set holds no values");
  const TReport empty = ExternalValidationReport(none, none, std::span<const double>(none));
  EXPECT_EQ(empty.n, 0);
  for (const TReportEntry& entry : ReportEntries(empty)) {
    if (std::string(entry.name) == "n") continue;
    SCOPED_TRACE(entry.name);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(entry.value));
    EXPECT_EQ(entry.why, TUndefined::NoPairs);
  }

  // Training values that do not vary: no Q²F3 and no range to scale by; every
  // observed value at the training mean: no Q²F1.
  const std::vector<double> flat{2, 2};
  const TReport flat_training = ExternalValidationReport(expr, calc, std::span<const double>(flat));
  EXPECT_EQ(flat_training.q2_f3.why, TUndefined::TrainingConstant);
  EXPECT_EQ(flat_training.q2_f1.why, TUndefined::ObservedAtTrainingMean);
  EXPECT_EQ(flat_training.rm2_scaled_average.why, TUndefined::TrainingConstant);
  EXPECT_FALSE(flat_training.mae_judgement);
  EXPECT_EQ(flat_training.mae_judgement_why, TUndefined::TrainingConstant);
  // Even errors of zero get no judgement (a range of 0 would call them good).
  const std::vector<double> exact{1, 2, 3};
  const TReport flat_exact = ExternalValidationReport(exact, exact, std::span<const double>(flat));
  EXPECT_FALSE(flat_exact.mae_judgement);
  EXPECT_EQ(flat_exact.mae_judgement_why, TUndefined::TrainingConstant);
}

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct TReportCase {
  const char* name;
  std::vector<double> expr, calc, train;
  std::vector<double> expected;  // in the order of report_expected.py's KEYS
};

#include "report_exact.inc"

const char* const kReportKeys[] = {"rmse",
                                   "mae",
                                   "max_abs_error",
                                   "q2_f1",
                                   "q2_f2",
                                   "q2_f3",
                                   "r2",
                                   "k",
                                   "k_prime",
                                   "r0_2",
                                   "r0_2_prime",
                                   "r2_r0_2_ratio",
                                   "r2_r0_2_prime_ratio",
                                   "r0_2_difference",
                                   "rm2_expr_on_calc",
                                   "rm2_calc_on_expr",
                                   "rm2_average",
                                   "rm2_delta",
                                   "rm2_scaled_expr_on_calc",
                                   "rm2_scaled_calc_on_expr",
                                   "rm2_scaled_average",
                                   "rm2_scaled_delta",
                                   "ccc"};

using support::UlpsApart;

// Offsets up to 1e16, magnitudes from 1e-300 to 1e300 and near-constant
// columns: every number within an ulp of its formula's exact value.
TEST(Report, EachNumberIsWithinAnUlpOfItsExactValue) {
  for (const TReportCase& c : kReportCases) {
    const auto entries = ByName(ExternalValidationReport(c.expr, c.calc, std::span<const double>(c.train)));
    for (std::size_t i = 0; i < std::size(kReportKeys); ++i) {
      const std::string where = std::string(c.name) + ", " + kReportKeys[i];
      const TReportEntry& entry = entries.at(kReportKeys[i]);
      if (std::isnan(c.expected[i]) || std::isinf(c.expected[i])) {
        EXPECT_TRUE(std::holds_alternative<std::monostate>(entry.value)) << where;
        continue;
      }
      ASSERT_TRUE(std::holds_alternative<double>(entry.value)) << where;
      const double got = std::get<double>(entry.value);
      EXPECT_LE(UlpsApart(got, c.expected[i]), 1) << where << ": " << got << " for " << c.expected[i];
    }
  }
}

TEST(Report, RmseAlone) {
  const std::vector<double> expr{1, 2, 3, 4, 5}, calc{2, 1, 4, 3, 5};
  ASSERT_TRUE(Rmse(expr, calc));
  EXPECT_DOUBLE_EQ(*Rmse(expr, calc), std::sqrt(0.8));
  EXPECT_FALSE(Rmse({}, {}));
  const std::vector<double> huge{1e308, -1e308}, zero{-1e308, 1e308};
  EXPECT_FALSE(Rmse(huge, zero));  // 2e308 is beyond the double range
}

// The set-aside count: 5 % rounded down, so that at least 95 % stay.
TEST(Report, SetAsideCount) {
  EXPECT_EQ(SetAsideCount(0), 0);
  EXPECT_EQ(SetAsideCount(19), 0);
  EXPECT_EQ(SetAsideCount(20), 1);
  EXPECT_EQ(SetAsideCount(39), 1);
  EXPECT_EQ(SetAsideCount(40), 2);
  EXPECT_EQ(SetAsideCount(1000), 50);
}

// Data sets at the edges of the criteria, every value exact.
struct TEdgeCase {
  const char* name;
  std::vector<double> expr, calc;
  std::optional<std::vector<double>> train;
  std::optional<bool> TCriteria::*criterion;
  std::optional<bool> met;
  std::optional<TMaeJudgement> judgement;
};

void PrintTo(const TEdgeCase& c, std::ostream* out) { *out << c.name; }

class Edges : public testing::TestWithParam<TEdgeCase> {};

TEST_P(Edges, DecideAsTheThresholdSays) {
  const TEdgeCase& c = GetParam();
  const TReport report = ExternalValidationReport(
      c.expr, c.calc, c.train ? std::optional<std::span<const double>>(*c.train) : std::nullopt);
  if (c.criterion) {
    EXPECT_EQ(report.criteria.*c.criterion, c.met);
  }
  if (c.train) {
    EXPECT_EQ(report.mae_judgement, c.judgement);
  }
}

// Absolute errors 0, h, 2h (nothing set aside from 3 pairs): MAE = h, σ = h,
// MAE + 3σ = 4h; all the same size m: MAE = m, σ = 0. Training range 10.
TEdgeCase Judged(const char* name, std::vector<double> errors, TMaeJudgement judgement) {
  std::vector<double> expr, calc;
  for (std::size_t i = 0; i < errors.size(); ++i) {
    expr.push_back(static_cast<double>(i));
    calc.push_back(static_cast<double>(i) + errors[i]);
  }
  return {name, expr, calc, std::vector<double>{0, 10}, nullptr, std::nullopt, judgement};
}

// n − 1 exact predictions and an error of 100 in the last pair.
std::vector<double> WithLargeError(std::size_t n) {
  std::vector<double> errors(n, 0.0);
  errors.back() = 100;
  return errors;
}

INSTANTIATE_TEST_SUITE_P(
    Report, Edges,
    testing::Values(
        // CCC = 2·8.5/(5 + 14.75 + 4·0.25²) = 17/20 exactly: met; the last
        // prediction 1/64 higher gives 0.8490: not met.
        TEdgeCase{"ccc_at_085", {0, 1, 2, 3}, {-1, 0, 2, 4}, std::nullopt, &TCriteria::ccc, true, std::nullopt},
        TEdgeCase{"ccc_below", {0, 1, 2, 3}, {-1, 0, 2, 4.015625}, std::nullopt, &TCriteria::ccc, false, std::nullopt},
        // Q²F2 = 1 − 3/10 exactly 0.70: met; SSE 1/4096 larger: not met.
        TEdgeCase{"q2_at_070", {0, 1, 2, 3, 4}, {-1, 0, 1, 3, 4}, std::nullopt, &TCriteria::q2, true, std::nullopt},
        TEdgeCase{
            "q2_below", {0, 1, 2, 3, 4}, {-1, 0, 1, 3, 4.015625}, std::nullopt, &TCriteria::q2, false, std::nullopt},
        // ŷ = (20/17)·y: r² = 1, r0² = 1, k = 0.85 exactly, k′ = 20/17 out
        // of range: met through k alone; ŷ 1/128 larger: k below 0.85.
        TEdgeCase{
            "k_at_085", {17, 34, 51}, {20, 40, 60}, std::nullopt, &TCriteria::golbraikh_tropsha, true, std::nullopt},
        TEdgeCase{"k_below",
                  {17, 34, 51},
                  {20.0078125, 40.015625, 60.0234375},
                  std::nullopt,
                  &TCriteria::golbraikh_tropsha,
                  false,
                  std::nullopt},
        // The MAE-based judgement against the training range 10.
        Judged("good_at_mae_edge", {1, 1, 1}, TMaeJudgement::Good),
        Judged("moderate_past_mae_edge", {1.0078125, 1.0078125, 1.0078125}, TMaeJudgement::Moderate),
        Judged("moderate_at_bad_mae_edge", {1.5, 1.5, 1.5}, TMaeJudgement::Moderate),
        Judged("bad_past_mae_edge", {1.5078125, 1.5078125, 1.5078125}, TMaeJudgement::Bad),
        Judged("good_at_spread_edge", {0, 0.5, 1}, TMaeJudgement::Good),
        Judged("moderate_past_spread_edge", {0, 0.50390625, 1.0078125}, TMaeJudgement::Moderate),
        Judged("moderate_at_bad_spread_edge", {0, 0.625, 1.25}, TMaeJudgement::Moderate),
        Judged("bad_past_spread_edge", {0, 0.62890625, 1.2578125}, TMaeJudgement::Bad),
        // 20 pairs: the one large error is set aside; 19 pairs: it stays.
        Judged("outlier_set_aside", WithLargeError(20), TMaeJudgement::Good),
        Judged("outlier_kept", WithLargeError(19), TMaeJudgement::Bad)),
    [](const testing::TestParamInfo<TEdgeCase>& info) { return std::string(info.param.name); });

// Each threshold against the reported double at it and one step beyond: the
// value as shown is compared with the threshold as written. The steps change
// one report in turn, each then deciding one criterion.
TReportValue At(double value) { return {value, TUndefined::None}; }
double Next(double value, double toward) { return std::nextafter(value, toward); }

struct TThresholdStep {
  const char* what;
  std::vector<std::pair<TReportValue TReport::*, TReportValue>> set;
  std::optional<bool> TCriteria::*criterion;
  std::optional<bool> met;
};

TEST(Report, ThresholdsAtTheirEdges) {
  const double up = std::numeric_limits<double>::infinity(), down = -up;
  using R = TReport;
  using C = TCriteria;
  const TThresholdStep steps[] = {
      {"inside every bound",
       {{&R::r2, At(0.9)},
        {&R::k, At(1.0)},
        {&R::k_prime, At(1.0)},
        {&R::r2_r0_2_ratio, At(0.0)},
        {&R::r2_r0_2_prime_ratio, At(0.0)}},
       &C::golbraikh_tropsha,
       true},
      {"r2 at 0.6 (r2 > 0.6 is strict)", {{&R::r2, At(0.6)}}, &C::golbraikh_tropsha, false},
      {"r2 above 0.6", {{&R::r2, At(Next(0.6, up))}}, &C::golbraikh_tropsha, true},
      // The ratio below 0.1 on one side is enough; at 0.1 on both it fails.
      {"ratio at 0.1", {{&R::r2_r0_2_ratio, At(0.1)}}, &C::golbraikh_tropsha, true},
      {"both ratios at 0.1", {{&R::r2_r0_2_prime_ratio, At(0.1)}}, &C::golbraikh_tropsha, false},
      {"prime ratio below 0.1", {{&R::r2_r0_2_prime_ratio, At(Next(0.1, down))}}, &C::golbraikh_tropsha, true},
      // k' at 1.15 is inside, one step beyond is not.
      {"k' at 1.15", {{&R::k_prime, At(1.15)}}, &C::golbraikh_tropsha, true},
      {"k' beyond 1.15", {{&R::k_prime, At(Next(1.15, up))}}, &C::golbraikh_tropsha, false},
      // Undecidable where a deciding value is missing...
      {"k' undefined", {{&R::k_prime, {std::nullopt, TUndefined::ObservedZero}}}, &C::golbraikh_tropsha, std::nullopt},
      // ...unless a known part fails.
      {"k' undefined, r2 0.5", {{&R::r2, At(0.5)}}, &C::golbraikh_tropsha, false},

      {"difference at 0.3", {{&R::r0_2_difference, At(0.3)}}, &C::r0_2_difference, false},
      {"difference below 0.3", {{&R::r0_2_difference, At(Next(0.3, down))}}, &C::r0_2_difference, true},

      {"average at 0.5", {{&R::rm2_scaled_average, At(0.5)}, {&R::rm2_scaled_delta, At(0.1)}}, &C::rm2, false},
      {"average above 0.5", {{&R::rm2_scaled_average, At(Next(0.5, up))}}, &C::rm2, true},
      {"delta at 0.2", {{&R::rm2_scaled_delta, At(0.2)}}, &C::rm2, false},
      {"delta below 0.2", {{&R::rm2_scaled_delta, At(Next(0.2, down))}}, &C::rm2, true},

      {"CCC at 0.85", {{&R::ccc, At(0.85)}}, &C::ccc, true},
      {"CCC below 0.85", {{&R::ccc, At(Next(0.85, down))}}, &C::ccc, false},

      // Q²: each defined one at least 0.70; none defined: undecidable.
      {"no Q2 defined", {}, &C::q2, std::nullopt},
      {"Q2F2 at 0.70", {{&R::q2_f2, At(0.7)}}, &C::q2, true},
      {"Q2F1 below 0.70", {{&R::q2_f1, At(Next(0.7, down))}}, &C::q2, false},
      {"every Q2 at least 0.70", {{&R::q2_f1, At(0.95)}, {&R::q2_f3, At(0.75)}}, &C::q2, true},
  };
  TReport r;
  for (const TThresholdStep& step : steps) {
    SCOPED_TRACE(step.what);
    for (const auto& [value, to] : step.set) r.*value = to;
    EXPECT_EQ(CriteriaOf(r).*step.criterion, step.met);
  }
}

}  // namespace
}  // namespace velmora
