// The comparison's rows as the page places them, for the selected set.

#include "ComparisonModel.h"

#include "PageIntervals.h"
#include "text/NumberText.h"

namespace velmora::studio {

TComparisonModel::TComparisonModel(QObject* parent) : QAbstractTableModel(parent) {}

void TComparisonModel::SetSet(const TStudy* study, const std::optional<std::string>& set, double level,
                              char separator) {
  beginResetModel();
  rows_.clear();
  why_.reset();
  separator_ = separator;
  if (study) {
    for (const TStudyCell& cell : study->cells) {
      if (!cell.comparison || cell.set != set) continue;
      why_ = cell.comparison->why;
      rows_ = present::ComparisonRows(cell.compared, cell.set, *cell.comparison, level);
      break;
    }
  }
  endResetModel();
}

int TComparisonModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TComparisonModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumnCount; }

QVariant TComparisonModel::data(const QModelIndex& index, int role) const {
  if (index.row() < 0 || index.row() >= static_cast<int>(rows_.size())) return {};
  const present::TPageComparison& row = rows_[static_cast<std::size_t>(index.row())];
  std::optional<double> number;
  switch (index.column()) {
    case kDifference:
      number = row.difference;
      break;
    case kLower:
      if (row.interval) number = row.interval->low;
      break;
    case kUpper:
      if (row.interval) number = row.interval->high;
      break;
    case kBetter:
      number = row.better;
      break;
    default:
      break;
  }
  if (role == kValueRole) return number ? QVariant(*number) : QVariant();
  if (role == Qt::TextAlignmentRole && index.column() >= kDifference)
    return QVariant(Qt::AlignRight | Qt::AlignVCenter);
  if (role != Qt::DisplayRole) return {};
  switch (index.column()) {
    case kModel:
      return QString::fromStdString(row.second);
    case kFirst:
      return QString::fromStdString(row.first);
    case kValue:
      return QString::fromStdString(row.value);
    default:
      return number ? QString::fromStdString(FormatResult(*number, 4, separator_)) : QString();
  }
}

QVariant TComparisonModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
  static const char* const kHeadings[] = {"Model", "Against", "Value", "Difference", "Lower", "Upper", "Better in"};
  return section >= 0 && section < kColumnCount ? QString(kHeadings[section]) : QVariant();
}

}  // namespace velmora::studio
