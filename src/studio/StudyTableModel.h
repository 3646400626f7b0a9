#pragma once
// The study table behind its view: a row per model and set, a column per
// value of the study table (the exact values, 4 decimals shown, the double
// itself as the sort role), each test set's best model marked.

#include <QAbstractTableModel>
#include <optional>
#include <vector>

#include "study/Study.h"

namespace velmora::studio {

class TStudyTableModel : public QAbstractTableModel {
 public:
  // The columns after model, set and role.
  enum TValueColumn { kN = 3, kR2, kCcc, kIic, kRm2, kQ2F1, kQ2F2, kQ2F3, kRmse, kMae, kColumnCount };
  // The role under which a value column gives its double (none: undefined).
  static constexpr int kValueRole = Qt::UserRole + 1;

  explicit TStudyTableModel(QObject* parent = nullptr);

  // Shows `study` (which must outlive the model, or be replaced first);
  // null shows nothing.
  void SetStudy(const TStudy* study, char separator);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // The value of `row`'s cell in a value column, as the study holds it.
  std::optional<double> Value(int row, int column) const;
  // Whether the row's model is the best on its test set as the page names
  // it: the lowest RMSE there (each of tied ones); training sets have none.
  bool IsBest(int row) const;
  const TStudyCell* Cell(int row) const;

 private:
  void MarkBest();

  const TStudy* study_ = nullptr;
  char separator_ = '.';
  std::vector<bool> best_;
};

}  // namespace velmora::studio
