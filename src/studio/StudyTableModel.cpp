// The study table's rows and columns, read straight from the study's cells.

#include "StudyTableModel.h"

#include <QFont>
#include <cmath>
#include <limits>

#include "BestModels.h"
#include "text/NumberText.h"

namespace velmora::studio {

namespace {

const char* const kHeadings[] = {"Model",  "Set",  "Role", "n",    "R2",   "CCC", "IIC",
                                 "<Rm^2>", "Q2F1", "Q2F2", "Q2F3", "RMSE", "MAE"};

const char* RoleText(const TStudyCell& cell) {
  if (!cell.role) return "";
  return *cell.role == TSetRole::Training ? "training" : "test";
}

}  // namespace

TStudyTableModel::TStudyTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void TStudyTableModel::SetStudy(const TStudy* study, char separator) {
  beginResetModel();
  study_ = study;
  separator_ = separator;
  MarkBest();
  endResetModel();
}

const TStudyCell* TStudyTableModel::Cell(int row) const {
  if (!study_ || row < 0 || row >= static_cast<int>(study_->cells.size())) return nullptr;
  return &study_->cells[static_cast<std::size_t>(row)];
}

int TStudyTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() || !study_ ? 0 : static_cast<int>(study_->cells.size());
}

int TStudyTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumnCount; }

std::optional<double> TStudyTableModel::Value(int row, int column) const {
  const TStudyCell* cell = Cell(row);
  if (!cell) return std::nullopt;
  const TExactValues& exact = cell->agreement.exact;
  const auto report = [&](const TReportValue TReport::*member) -> std::optional<double> {
    return cell->report ? ((*cell->report).*member).value : std::nullopt;
  };
  switch (column) {
    case kN:
      return static_cast<double>(cell->agreement.n);
    case kR2:
      return exact.r2;
    case kCcc:
      return exact.ccc;
    case kIic:
      return exact.iic;
    case kRm2:
      return exact.rm2;
    case kQ2F1:
      return report(&TReport::q2_f1);
    case kQ2F2:
      return report(&TReport::q2_f2);
    case kQ2F3:
      return report(&TReport::q2_f3);
    case kRmse:
      return report(&TReport::rmse);
    case kMae:
      return report(&TReport::mae);
    default:
      return std::nullopt;
  }
}

bool TStudyTableModel::IsBest(int row) const {
  return row >= 0 && row < static_cast<int>(best_.size()) && best_[static_cast<std::size_t>(row)];
}

void TStudyTableModel::MarkBest() {
  const int rows = study_ ? static_cast<int>(study_->cells.size()) : 0;
  best_.assign(static_cast<std::size_t>(rows), false);
  if (!study_) return;
  // The page's best models: the lowest RMSE of each test set, tied models
  // joined with " and ".
  for (const present::TPageBest& best : present::BestModels(*study_)) {
    const std::string names = " and " + best.rmse_model + " and ";
    for (int row = 0; row < rows; ++row) {
      const TStudyCell& cell = *Cell(row);
      if (cell.role == TSetRole::Test && cell.set == best.set &&
          names.find(" and " + cell.model + " and ") != std::string::npos)
        best_[static_cast<std::size_t>(row)] = true;
    }
  }
}

QVariant TStudyTableModel::data(const QModelIndex& index, int role) const {
  const TStudyCell* cell = Cell(index.row());
  if (!cell) return {};
  const int column = index.column();
  if (column < kN) {
    if (role == Qt::DisplayRole || role == kValueRole) {
      if (column == 0) return QString::fromStdString(cell->model) + (IsBest(index.row()) ? " \u2605" : "");
      if (column == 1) return QString::fromStdString(cell->set.value_or(""));
      return QString(RoleText(*cell));
    }
    if (role == Qt::FontRole && column == 0 && IsBest(index.row())) {
      QFont font;
      font.setBold(true);
      return font;
    }
    if (role == Qt::ToolTipRole && column == 0 && IsBest(index.row()))
      return QString("the lowest RMSE on this test set");
    return {};
  }
  const std::optional<double> value = Value(index.row(), column);
  if (role == kValueRole) return value ? QVariant(*value) : QVariant(-std::numeric_limits<double>::infinity());
  if (role == Qt::TextAlignmentRole) return QVariant(Qt::AlignRight | Qt::AlignVCenter);
  if (role != Qt::DisplayRole) return {};
  if (!value) return QString("n/a");
  if (column == kN) return QString::number(cell->agreement.n);
  return QString::fromStdString(FormatResult(*value, 4, separator_));
}

QVariant TStudyTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Vertical) return section + 1;
  if (section < 0 || section >= kColumnCount) return {};
  return QString(kHeadings[section]);
}

}  // namespace velmora::studio
