// The --report object of the JSON lines: its keys in order, its nulls, and
// the values of the textbook set (derived by hand in
// tests/core/report_test.cpp), through the whole companion.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Companion.h"
#include "Options.h"

namespace velmora::cli {
namespace {

using Json = nlohmann::ordered_json;

std::string Fixture(const char* name) { return std::string(VELMORA_CLI_FIXTURES) + "/" + name; }
std::string SharedFixture(const char* name) { return std::string(VELMORA_FIXTURES) + "/" + name; }

struct TOutput {
  std::vector<Json> lines;
  std::string errors;
  int status = 0;
};

std::string ReadAll(std::FILE* file) {
  std::rewind(file);
  std::string text;
  for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) text += static_cast<char>(c);
  std::fclose(file);
  return text;
}

TOutput RunCompanion(const TRunRequest& options) {
  std::FILE* out = std::tmpfile();
  std::FILE* errors = std::tmpfile();
  TOutput output;
  output.status = RunFiles(options, out, errors);
  const std::string text = ReadAll(out);
  std::size_t start = 0;
  for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
    output.lines.push_back(Json::parse(text.substr(start, end - start)));
    start = end + 1;
  }
  output.errors = ReadAll(errors);
  return output;
}

const std::vector<std::string> kKeys = {
    "n",
    "rmse",
    "mae",
    "max_abs_error",
    "max_abs_error_row",
    "max_abs_error_line",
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
    "ccc",
    "mae_judgement",
    "criteria",
};

std::vector<std::string> Keys(const Json& object) {
  std::vector<std::string> keys;
  for (const auto& item : object.items()) keys.push_back(item.key());
  return keys;
}

TRunRequest ReportOptions() {
  TRunRequest options;
  options.outputs.json = true;
  options.report.enabled = true;
  options.report.train_file = Fixture("report_train.txt");
  options.files = {Fixture("report_textbook.txt"), Fixture("report_constant.txt"), Fixture("missing.txt")};
  return options;
}

TEST(ReportJson, KeysValuesAndNulls) {
  const TOutput output = RunCompanion(ReportOptions());
  EXPECT_EQ(output.status, kExitFailed);  // the constant prediction fails its plot stage
  ASSERT_EQ(output.lines.size(), 3u);

  // The textbook set with its training set.
  const Json& textbook = output.lines[0];
  ASSERT_TRUE(textbook.contains("report"));
  const Json& a = textbook["report"];
  EXPECT_EQ(Keys(a), kKeys);
  EXPECT_EQ(a["n"], 5);
  EXPECT_EQ(a["max_abs_error_row"], 1);
  EXPECT_EQ(a["max_abs_error_line"], 2);  // the pair (1, 2), after the count line
  EXPECT_EQ(a["mae_judgement"], "bad");
  const std::vector<std::pair<const char*, double>> values = {
      {"rmse", std::sqrt(0.8)},
      {"mae", 0.8},
      {"max_abs_error", 1.0},
      {"q2_f1", 11.0 / 15},
      {"q2_f2", 0.6},
      {"q2_f3", 0.9},
      {"r2", 0.64},
      {"k", 53.0 / 55},
      {"k_prime", 53.0 / 55},
      {"r0_2", 1 - 216.0 / 550},
      {"r0_2_prime", 1 - 216.0 / 550},
      {"r0_2_difference", 0.0},
      {"rm2_delta", 0.0},
      {"rm2_scaled_delta", 0.0},
      {"ccc", 0.8},
      {"rm2_average", 0.64 * (1 - std::sqrt(0.64 - (1 - 216.0 / 550)))},
  };
  for (const auto& [key, value] : values) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(a[key].is_number());
    EXPECT_NEAR(a[key].get<double>(), value, 1e-14);
  }
  // The window's values are the report's, to the last bit.
  EXPECT_EQ(a["r2"].get<double>(), textbook["r2"].get<double>());
  EXPECT_EQ(a["ccc"].get<double>(), textbook["ccc"].get<double>());
  EXPECT_EQ(a["rm2_average"].get<double>(), textbook["rm2"].get<double>());
  EXPECT_EQ(a["rm2_expr_on_calc"].get<double>(), textbook["rm2_expr_on_calc"].get<double>());
  EXPECT_EQ(a["rm2_delta"].get<double>(), textbook["delta_rm2"].get<double>());
  EXPECT_EQ(a["criteria"], Json::parse(R"({"golbraikh_tropsha":true,"r0_2_difference":true,"rm2":true,)"
                                       R"("ccc":false,"q2":false})"));

  // The constant prediction: the report after the failed plot stage, with
  // nulls for what needs the spread of the predictions.
  const Json& constant = output.lines[1];
  EXPECT_EQ(constant["error"], "Invalid floating point operation.");
  const Json& b = constant["report"];
  EXPECT_EQ(Keys(b), kKeys);
  EXPECT_NEAR(b["rmse"].get<double>(), std::sqrt(2.5), 1e-15);
  EXPECT_EQ(b["k"].get<double>(), 1.0);
  EXPECT_EQ(b["ccc"].get<double>(), 0.0);
  for (const char* key : {"r2", "r0_2_prime", "r2_r0_2_ratio", "r0_2_difference", "rm2_average", "rm2_scaled_delta"}) {
    EXPECT_TRUE(b[key].is_null()) << key;
  }
  EXPECT_EQ(b["mae_judgement"], "bad");  // MAE 1.5 > 0.15 of the training range 8
  EXPECT_EQ(b["criteria"], Json::parse(R"({"golbraikh_tropsha":null,"r0_2_difference":null,"rm2":null,)"
                                       R"("ccc":false,"q2":false})"));
  EXPECT_NE(output.errors.find("report_constant.txt: r2, r0_2_prime, "), std::string::npos) << output.errors;

  // A file that was never read has no report.
  ASSERT_TRUE(output.lines[2].contains("report"));
  EXPECT_TRUE(output.lines[2]["report"].is_null());
}

// Training values that do not vary leave the judgement undefined with the
// reason given for Q²F3 and the scaled rm2.
TEST(ReportJson, ConstantTrainingSet) {
  TRunRequest options = ReportOptions();
  options.report.train_file = Fixture("report_train_flat.txt");
  options.files = {Fixture("report_textbook.txt")};
  const TOutput output = RunCompanion(options);
  ASSERT_EQ(output.lines.size(), 1u);
  const Json& report = output.lines[0]["report"];
  for (const char* key : {"q2_f3", "rm2_scaled_average", "mae_judgement"}) EXPECT_TRUE(report[key].is_null()) << key;
  EXPECT_NE(output.errors.find("report_textbook.txt: q2_f3, rm2_scaled_expr_on_calc, rm2_scaled_calc_on_expr, "
                               "rm2_scaled_average, rm2_scaled_delta and mae_judgement are undefined: the training "
                               "values do not vary.\n"),
            std::string::npos)
      << output.errors;
}

// A training set is its expr column alone: a one-column table works, a row
// without a calc value counts, and rows without an expr value are skipped
// with a note. Both files hold the values 0, 2, 4, 6 and 8 of
// report_train.txt, so the report is the one with it.
TEST(ReportJson, TrainingSetReadsOnlyItsExprColumn) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"report_train_column.csv", "report_train_column.csv: 2 rows without a value skipped\n"},
      {"report_train_no_calc.csv", "report_train_no_calc.csv: 1 row without a value skipped\n"},
  };
  for (const auto& [file, note] : cases) {
    SCOPED_TRACE(file);
    TRunRequest options = ReportOptions();
    options.report.train_file = Fixture(file);
    options.files = {Fixture("report_textbook.txt")};
    const TOutput output = RunCompanion(options);
    EXPECT_EQ(output.status, 0) << output.errors;
    EXPECT_NE(output.errors.find(note), std::string::npos) << output.errors;
    if (output.lines.size() != 1u || !output.lines[0]["report"]["q2_f3"].is_number()) {
      ADD_FAILURE() << "no report with Q²F3";
      continue;
    }
    const Json& report = output.lines[0]["report"];
    EXPECT_NEAR(report["q2_f3"].get<double>(), 0.9, 1e-14);
    EXPECT_NEAR(report["q2_f1"].get<double>(), 11.0 / 15, 1e-14);
    EXPECT_EQ(report["mae_judgement"], "bad");
  }
}

TEST(ReportJson, NoTrainingAndNoReport) {
  TRunRequest options = ReportOptions();
  options.report.train_file.reset();
  options.files = {Fixture("report_textbook.txt")};
  const TOutput alone = RunCompanion(options);
  ASSERT_EQ(alone.lines.size(), 1u);
  const Json& report = alone.lines[0]["report"];
  for (const char* key : {"q2_f1", "q2_f3", "mae_judgement"}) EXPECT_TRUE(report[key].is_null()) << key;
  EXPECT_EQ(alone.errors, "");  // an absent training set is no fault

  options.report.enabled = false;
  const TOutput plain = RunCompanion(options);
  ASSERT_EQ(plain.lines.size(), 1u);
  EXPECT_FALSE(plain.lines[0].contains("report"));
}

// Multiples of 1/128 as they are and plus 10⁸ (tests/core/report_expected.py):
// through the whole companion, with the window's R2 and CCC, the shifted
// report keeps the unshifted measures.
TEST(ReportJson, OffsetCostsNoDigits) {
  TRunRequest options;
  options.outputs.json = true;
  options.report.enabled = true;
  options.files = {SharedFixture("report_binary40.txt"), SharedFixture("report_binary40_shifted.txt")};
  const TOutput output = RunCompanion(options);
  EXPECT_EQ(output.status, kExitCompleted);
  ASSERT_EQ(output.lines.size(), 2u);
  const Json& plain = output.lines[0]["report"];
  const Json& shifted = output.lines[1]["report"];
  for (const char* key : {"rmse", "mae", "q2_f2", "r2", "ccc", "rm2_scaled_average"}) {
    SCOPED_TRACE(key);
    EXPECT_NEAR(shifted[key].get<double>(), plain[key].get<double>(), 1e-10 * plain[key].get<double>());
  }
  EXPECT_NEAR(plain["r2"].get<double>(), 0.87403819418062917890, 1e-13);
  EXPECT_NEAR(shifted["k"].get<double>(), 1.0000000003144530765, 1e-15);
  EXPECT_NEAR(shifted["r0_2"].get<double>(), 0.85887875938412376608, 1e-9);
  EXPECT_EQ(shifted["r2"].get<double>(), output.lines[1]["r2"].get<double>());
}

}  // namespace
}  // namespace velmora::cli
