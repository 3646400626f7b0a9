// The models behind the studio's views hold the companion's values bit for
// bit on the example study: the study table's values and best marks, a
// cell's report with its criteria and bounds, the comparison of the models.

#include <QSortFilterProxyModel>
#include <cmath>
#include <cstring>

#include "CellReportModel.h"
#include "ComparisonModel.h"
#include "StudioRun.h"
#include "StudioTestSupport.h"
#include "StudyTableModel.h"

using namespace velmora;
using namespace velmora::studio;
using namespace velmora::studio::testing;

namespace {

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The JSON line of `model` on `set`.
const QJsonObject* LineOf(const std::vector<QJsonObject>& lines, const std::string& model, const std::string& set) {
  for (const QJsonObject& line : lines) {
    if (line["model"].toString().toStdString() == model && line["set"].toString().toStdString() == set) return &line;
  }
  return nullptr;
}

// A value of the JSON line (or its report) as the model should hold it;
// null is none.
std::optional<double> JsonValue(const QJsonObject& line, const char* key, bool report) {
  const QJsonValue value = report ? line["report"].toObject()[key] : line[key];
  if (value.isNull() || value.isUndefined()) return std::nullopt;
  return value.toDouble();
}

}  // namespace

class TStudioModelsTest : public QObject {
  Q_OBJECT

 private slots:
  void StudyTableHoldsTheCompanionsValues() {
    const TStudioRun run = RunStudio(ExampleChoice(), '.');
    QVERIFY(run.Completed());
    const std::vector<QJsonObject> lines = CompanionJson(run.choice);
    TStudyTableModel model;
    model.SetStudy(&*run.study, '.');
    QCOMPARE(static_cast<std::size_t>(model.rowCount()), lines.size());
    const struct {
      int column;
      const char* key;
      bool report;
    } columns[] = {{TStudyTableModel::kN, "n", false},       {TStudyTableModel::kR2, "r2", false},
                   {TStudyTableModel::kCcc, "ccc", false},   {TStudyTableModel::kIic, "iic", false},
                   {TStudyTableModel::kRm2, "rm2", false},   {TStudyTableModel::kQ2F1, "q2_f1", true},
                   {TStudyTableModel::kQ2F2, "q2_f2", true}, {TStudyTableModel::kQ2F3, "q2_f3", true},
                   {TStudyTableModel::kRmse, "rmse", true},  {TStudyTableModel::kMae, "mae", true}};
    for (int row = 0; row < model.rowCount(); ++row) {
      const TStudyCell& cell = *model.Cell(row);
      const QJsonObject* line = LineOf(lines, cell.model, cell.set.value_or(""));
      QVERIFY2(line, cell.model.c_str());
      for (const auto& column : columns) {
        const std::optional<double> expected = JsonValue(*line, column.key, column.report);
        const std::optional<double> shown = model.Value(row, column.column);
        QVERIFY2(expected.has_value() == shown.has_value(), column.key);
        if (expected) QVERIFY2(SameBits(*expected, *shown), column.key);
        const QString text = model.data(model.index(row, column.column), Qt::DisplayRole).toString();
        QVERIFY(expected ? text != "n/a" : text == "n/a");
      }
    }
  }

  // Each test set's best model is the one with the lowest RMSE among the
  // companion's lines on that set; training sets have none.
  void BestModelIsTheLowestRmseOfEachTestSet() {
    const TStudioRun run = RunStudio(ExampleChoice(), '.');
    const std::vector<QJsonObject> lines = CompanionJson(run.choice);
    TStudyTableModel model;
    model.SetStudy(&*run.study, '.');
    int marked = 0;
    for (int row = 0; row < model.rowCount(); ++row) {
      const TStudyCell& cell = *model.Cell(row);
      bool lowest = cell.role == TSetRole::Test;
      const double mine = JsonValue(*LineOf(lines, cell.model, *cell.set), "rmse", true).value_or(INFINITY);
      for (const QJsonObject& line : lines) {
        if (line["set"].toString().toStdString() != *cell.set || line["model"].toString().toStdString() == cell.model)
          continue;
        if (JsonValue(line, "rmse", true).value_or(INFINITY) < mine) lowest = false;
      }
      QCOMPARE(model.IsBest(row), lowest);
      const QString name = model.data(model.index(row, 0), Qt::DisplayRole).toString();
      QCOMPARE(name.endsWith(QString::fromUtf8("\u2605")), lowest);
      marked += lowest;
    }
    QCOMPARE(marked, 2);  // one on each test set: test and validation
  }

  // Sorting by a value column orders the rows by the doubles, not by the
  // texts; a cell without the value comes first in ascending order.
  void SortingOrdersByTheValues() {
    const TStudioRun run = RunStudio(ExampleChoice(), '.');
    TStudyTableModel model;
    model.SetStudy(&*run.study, '.');
    QSortFilterProxyModel sorted;
    sorted.setSourceModel(&model);
    sorted.setSortRole(TStudyTableModel::kValueRole);
    for (const int column : {int{TStudyTableModel::kQ2F1}, int{TStudyTableModel::kRmse}}) {
      sorted.sort(column, Qt::AscendingOrder);
      std::optional<double> previous;
      for (int row = 0; row < sorted.rowCount(); ++row) {
        const std::optional<double> value = model.Value(sorted.mapToSource(sorted.index(row, 0)).row(), column);
        if (previous) QVERIFY(value && *value >= *previous);
        if (value) previous = value;
      }
    }
  }

  void ReportShowsCriteriaAndValuesAsTheCompanion() {
    const TStudioRun run = RunStudio(ExampleChoice(), '.');
    const std::vector<QJsonObject> lines = CompanionJson(run.choice);
    TCellReportModel report;
    for (const TStudyCell& cell : run.study->cells) {
      report.SetCell(&cell, '.');
      const QJsonObject& line = *LineOf(lines, cell.model, *cell.set);
      const QJsonObject criteria = line["report"].toObject()["criteria"].toObject();
      int seen = 0;
      for (int row = 0; row < report.rowCount(); ++row) {
        const std::string& name = report.Row(row)->value_name;
        const QModelIndex value = report.index(row, TCellReportModel::kValue);
        if (name.rfind("criterion_", 0) == 0) {
          const QJsonValue met = criteria[QString::fromStdString(name.substr(10))];
          const QString word = met.isNull() ? "not decidable" : met.toBool() ? "pass" : "fail";
          QVERIFY(report.data(value, Qt::DisplayRole).toString().endsWith(word));
          const QColor colour = report.data(value, Qt::ForegroundRole).value<QBrush>().color();
          QCOMPARE(colour, met.isNull()   ? QColor(0x55, 0x55, 0x55)
                           : met.toBool() ? QColor(0x0b, 0x6b, 0x1f)
                                          : QColor(0xa1, 0x12, 0x12));
          ++seen;
        } else if (name == "rmse" || name == "q2_f2" || name == "ccc" || name == "r2") {
          const std::optional<double> expected = JsonValue(line, name.c_str(), name == "rmse" || name == "q2_f2");
          const QVariant shown = report.data(value, TCellReportModel::kValueRole);
          QCOMPARE(shown.isValid(), expected.has_value());
          if (expected) QVERIFY2(SameBits(shown.toDouble(), *expected), name.c_str());
        }
      }
      QCOMPARE(seen, 5);
    }
  }

  // With intervals, the report's bounds and the comparison's differences
  // are the companion's for the same resamples and seed.
  void IntervalsAndComparisonAreTheCompanions() {
    const TStudioRun run = RunStudio(ExampleChoice(true), '.');
    QVERIFY(run.Completed());
    const std::vector<QJsonObject> lines = CompanionJson(run.choice);
    TCellReportModel report;
    TComparisonModel comparison;
    int compared = 0;
    for (const TStudyCell& cell : run.study->cells) {
      const QJsonObject& line = *LineOf(lines, cell.model, *cell.set);
      report.SetCell(&cell, '.');
      const QJsonObject bounds = line["ci"].toObject()["values"].toObject();
      for (int row = 0; row < report.rowCount(); ++row) {
        const QString name = QString::fromStdString(report.Row(row)->value_name);
        if (!bounds.contains(name) || bounds[name].isNull()) continue;
        const QJsonArray pair = bounds[name].toArray();
        for (const int side : {0, 1}) {
          const QVariant shown =
              report.data(report.index(row, TCellReportModel::kLower + side), TCellReportModel::kValueRole);
          QVERIFY2(SameBits(shown.toDouble(), pair[side].toDouble()), qPrintable(name));
        }
      }
      if (!line["comparison"].isObject()) continue;
      comparison.SetSet(&*run.study, cell.set, 0.95, '.');
      const QJsonArray models = line["comparison"].toObject()["models"].toArray();
      const QJsonObject differences = models[1].toObject()["differences"].toObject();
      for (int row = 0; row < comparison.rowCount(); ++row) {
        QCOMPARE(comparison.data(comparison.index(row, TComparisonModel::kModel), Qt::DisplayRole).toString(),
                 models[1].toObject()["model"].toString());
        const QString value =
            comparison.data(comparison.index(row, TComparisonModel::kValue), Qt::DisplayRole).toString();
        const QJsonValue difference = differences[value].toObject()["difference"];
        const QVariant shown =
            comparison.data(comparison.index(row, TComparisonModel::kDifference), TComparisonModel::kValueRole);
        QCOMPARE(shown.isValid(), !difference.isNull());
        if (shown.isValid()) QVERIFY2(SameBits(shown.toDouble(), difference.toDouble()), qPrintable(value));
      }
      QVERIFY(comparison.rowCount() > 0);
      ++compared;
    }
    QCOMPARE(compared, 3);  // one comparison per set
  }
};

QTEST_MAIN(TStudioModelsTest)
#include "studio_models_test.moc"
