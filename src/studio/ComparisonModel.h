#pragma once
// The comparison of the models on one set behind its view (with
// intervals): each model's difference from the first in every value, its
// interval and the share of resamples in which the model is the better.

#include <QAbstractTableModel>
#include <optional>
#include <string>
#include <vector>

#include "HtmlPage.h"
#include "study/Study.h"

namespace velmora::studio {

class TComparisonModel : public QAbstractTableModel {
 public:
  enum TColumn { kModel, kFirst, kValue, kDifference, kLower, kUpper, kBetter, kColumnCount };
  static constexpr int kValueRole = Qt::UserRole + 1;

  explicit TComparisonModel(QObject* parent = nullptr);

  // Shows the comparison on `set` (the set of a selected cell) of `study`;
  // nothing where the study has none there.
  void SetSet(const TStudy* study, const std::optional<std::string>& set, double level, char separator);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // Why the set's comparison has no rows, when it says.
  const std::optional<std::string>& Why() const { return why_; }

 private:
  std::vector<present::TPageComparison> rows_;
  std::optional<std::string> why_;
  char separator_ = '.';
};

}  // namespace velmora::studio
