#pragma once
// One cell's report behind its view: each criterion in words and colour as
// the page shows it, then every value of the long table (the four values,
// the report, the intervals' bounds) with its formula as a tip.

#include <QAbstractTableModel>
#include <vector>

#include "LongTable.h"
#include "study/Study.h"

namespace velmora::studio {

class TCellReportModel : public QAbstractTableModel {
 public:
  enum TColumn { kName, kValue, kLower, kUpper, kColumnCount };
  // The role under which the value and bounds columns give their doubles.
  static constexpr int kValueRole = Qt::UserRole + 1;

  explicit TCellReportModel(QObject* parent = nullptr);

  // Shows `cell`'s rows; null shows nothing.
  void SetCell(const TStudyCell* cell, char separator);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  const present::TLongRow* Row(int row) const;

 private:
  std::vector<present::TLongRow> rows_;
  char separator_ = '.';
};

// A criterion's verdict in the page's words: "✓ pass", "✗ fail", "– not
// decidable"; empty for a row that is no criterion.
QString VerdictText(const present::TLongRow& row);

}  // namespace velmora::studio
