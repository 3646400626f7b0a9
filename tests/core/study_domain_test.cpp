// The applicability domain in a study: the descriptor and leverage columns a
// table read gives, their problems, and the test sets restricted to the rows
// inside each model's domain. Expected values by hand.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ChunkSource.h"
#include "input/TableReader.h"
#include "study/Study.h"

namespace velmora {
namespace {

TStudyTableRead ReadDomain(const std::string& bytes, std::vector<std::string> descriptors,
                           std::vector<std::string> leverage = {}) {
  support::TChunkSource source(bytes, 7, 0);
  TReadOptions options;
  options.choice.expr = ColumnRefFromText("y");
  options.choice.id = ColumnRefFromText("ID");
  TStudyTableRequest study{{"p_*"}, ColumnRefFromText("Set"), {}, std::move(descriptors), std::move(leverage)};
  return ReadStudyTable(source, TInputFormat::Csv, options, study, 1000);
}

const std::string kTable =
    "ID,y,p_A,p_B,d1,d2,h_B,Set\n"
    "a,1,1.5,1,0,1,0.25,train\n"
    "b,2,2,2.5,1,,0.5,test\n";

TEST(DomainColumns, ReadApartFromTheModels) {
  const TStudyTableRead read = ReadDomain(kTable, {"d*", "p_B=d2"}, {"p_B=h_B"});
  ASSERT_FALSE(read.error) << read.error->message;
  const TStudyColumns& c = read.columns;
  EXPECT_EQ(c.model_names, (std::vector<std::string>{"p_A", "p_B"}));
  ASSERT_EQ(c.models.size(), 2u);
  EXPECT_EQ(c.domain_names, (std::vector<std::string>{"d1", "d2", "h_B"}));
  ASSERT_EQ(c.domain_values.size(), 3u);
  EXPECT_EQ(c.domain_values[0], (std::vector<double>{0, 1}));
  EXPECT_TRUE(std::isnan(c.domain_values[1][1]));
  EXPECT_EQ(c.model_descriptors, (std::vector<std::vector<std::size_t>>{{0, 1}, {1}}));
  EXPECT_EQ(c.model_leverage[0], std::nullopt);
  EXPECT_EQ(c.model_leverage[1], std::optional<std::size_t>{2});
}

TEST(DomainColumns, ProblemsNameTheValueOrTheCell) {
  struct TCase {
    std::string bytes;
    std::vector<std::string> descriptors;
    const char* message;
  };
  const TCase cases[] = {
      {kTable, {"x*"}, "--descriptors x* names no column"},
      {kTable, {"p_C=d1"}, "--descriptors p_C=d1: p_C is no model (the models: p_A, p_B)"},
      {kTable, {"y"}, "--descriptors y: the column y is the expr, a calc, the set or the id column"},
      {kTable, {"p_A,d1"}, "--descriptors p_A,d1: the column p_A is the expr, a calc, the set or the id column"},
      {"ID,y,p_A,d1,Set\na,1,1,x,train\n", {"d1"}, "line 2, column d1: \"x\""},
  };
  for (const TCase& c : cases) {
    const TStudyTableRead read = ReadDomain(c.bytes, c.descriptors);
    ASSERT_TRUE(read.error) << c.message;
    EXPECT_NE(read.error->message.find(c.message), std::string::npos) << read.error->message;
  }
}

// Eight training rows on a 4 × 2 grid of two descriptors, three test rows:
// the first on the grid, the second far out, the third without d2.
TStudyColumns GridStudy() {
  TStudyColumns c;
  c.model_names = {"p_A", "p_B"};
  c.models.resize(2);
  c.domain_names = {"d1", "d2"};
  c.domain_values.resize(2);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double d1[] = {0, 1, 2, 3, 0, 1, 2, 3, 1, 30, 2}, d2[] = {0, 0, 0, 0, 1, 1, 1, 1, 0, 30, nan};
  const double y[] = {1, 2, 3, 4, 5, 6, 7, 8, 2, 3, 4};
  for (std::size_t r = 0; r < 11; ++r) {
    c.expr.push_back(y[r]);
    c.models[0].push_back(y[r] + (r % 2 == 0 ? 0.5 : -0.5));
    c.models[1].push_back(r == 8 ? nan : y[r]);
    c.domain_values[0].push_back(d1[r]);
    c.domain_values[1].push_back(d2[r]);
    c.lines.push_back(static_cast<std::int64_t>(r) + 2);
    c.ids.push_back(std::string(1, static_cast<char>('a' + r)));
    AddLabel(c, r < 8 ? "train" : "test");
  }
  c.set_column = "Set";
  c.model_descriptors = {{0, 1}, {0, 1}};
  c.model_leverage = {std::nullopt, std::nullopt};
  return c;
}

TEST(StudyDomain, EachTestSetAgainOnItsRowsInsideTheDomain) {
  TStudyRequest request;
  request.report = true;
  request.domain = TDomainOptions{};
  request.domain->k = 3;
  request.domain->rule = TDomainRule::Distance;
  const TStudy study = RunStudy(GridStudy(), request);
  ASSERT_FALSE(study.problem) << *study.problem;
  ASSERT_EQ(study.domains.size(), 2u);
  // p_A: training, test, test (in domain); p_B has no value on the one row
  // inside, so no cell there and a note.
  ASSERT_EQ(study.cells.size(), 5u);
  const TStudyCell& inside = study.cells[2];
  EXPECT_EQ(inside.set, "test (in domain)");
  EXPECT_EQ(inside.role, TSetRole::Test);
  EXPECT_EQ(inside.rows, (std::vector<std::int64_t>{8}));
  const TStudyCell& test = study.cells[1];
  ASSERT_TRUE(test.domain);
  EXPECT_EQ(test.domain->inside, 1);
  EXPECT_EQ(test.domain->outside, 1);
  EXPECT_EQ(test.domain->unknown, 1);
  ASSERT_EQ(test.domain->outside_rows.size(), 1u);
  EXPECT_EQ(test.domain->outside_rows[0].line, 11);
  EXPECT_EQ(test.domain->outside_rows[0].id, "j");
  ASSERT_EQ(study.notes.size(), 1u);
  EXPECT_NE(study.notes[0].find("p_B / test (in domain) not analysed"), std::string::npos);
  // p_A's training residuals are ±0.5 and p′ = 3: s = √(8·0.25/5), the
  // far row's e = −0.5 (odd row) has e/s = −0.5/√0.4.
  EXPECT_NEAR(study.domains[0].std_residual[9], -0.5 / std::sqrt(0.4), 1e-15);
}

TEST(StudyDomain, NoDomainWithoutTheRequest) {
  const TStudy study = RunStudy(GridStudy(), TStudyRequest{});
  EXPECT_TRUE(study.domains.empty());
  EXPECT_EQ(study.cells.size(), 4u);
  for (const TStudyCell& cell : study.cells) EXPECT_FALSE(cell.domain);
}

}  // namespace
}  // namespace velmora
