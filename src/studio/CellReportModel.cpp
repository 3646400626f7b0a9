// The rows of one cell's report as the long table gives them, shown with
// the page's numbers, words and colours.

#include "CellReportModel.h"

#include <QBrush>
#include <QColor>
#include <algorithm>
#include <string_view>

#include "catalogue/Catalogue.h"
#include "text/NumberText.h"

namespace velmora::studio {

namespace {

constexpr std::string_view kCriterion = "criterion_";

bool IsCriterion(const present::TLongRow& row) { return row.value_name.rfind(kCriterion, 0) == 0; }

QString NumberText(double value, char separator) { return QString::fromStdString(FormatResult(value, 4, separator)); }

// The rows that count: whole numbers.
bool IsCount(const present::TLongRow& row) {
  return row.value_name == "n" || row.value_name == "max_abs_error_row" || row.value_name == "max_abs_error_line";
}

QString ValueText(const present::TLongRow& row, char separator) {
  if (!row.text.empty()) return QString::fromStdString(row.text);
  if (!row.value) return "n/a";
  if (IsCount(row)) return QString::number(static_cast<qlonglong>(*row.value));
  return NumberText(*row.value, separator);
}

// The page's colours of a verdict: pass, fail, undecided.
QColor VerdictColour(const present::TLongRow& row) {
  if (row.text == "pass") return QColor(0x0b, 0x6b, 0x1f);
  if (row.text == "fail") return QColor(0xa1, 0x12, 0x12);
  return QColor(0x55, 0x55, 0x55);
}

QString Tip(const present::TLongRow& row) {
  std::string_view name = row.value_name;
  if (IsCriterion(row)) name.remove_prefix(kCriterion.size());
  if (const catalogue::TValue* value = catalogue::ValueNamed(name); value && !value->formula.empty())
    return QString::fromUtf8(value->formula.data(), static_cast<int>(value->formula.size()));
  if (const catalogue::TCriterion* criterion = catalogue::CriterionNamed(name))
    return QString::fromUtf8(criterion->help.data(), static_cast<int>(criterion->help.size()));
  return {};
}

}  // namespace

QString VerdictText(const present::TLongRow& row) {
  if (!IsCriterion(row)) return {};
  if (row.text == "pass") return QString::fromUtf8("\u2713 pass");
  if (row.text == "fail") return QString::fromUtf8("\u2717 fail");
  return QString::fromUtf8("\u2013 not decidable");
}

TCellReportModel::TCellReportModel(QObject* parent) : QAbstractTableModel(parent) {}

void TCellReportModel::SetCell(const TStudyCell* cell, char separator) {
  beginResetModel();
  separator_ = separator;
  rows_.clear();
  if (cell) rows_ = present::CellLongRows(*cell, {.line = true, .id = cell->max_error_id.has_value()});
  // The verdicts first, where a reader looks for them; then the values.
  std::stable_partition(rows_.begin(), rows_.end(), [](const present::TLongRow& row) {
    return IsCriterion(row) || row.value_name.rfind("holds_", 0) == 0;
  });
  endResetModel();
}

const present::TLongRow* TCellReportModel::Row(int row) const {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return nullptr;
  return &rows_[static_cast<std::size_t>(row)];
}

int TCellReportModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TCellReportModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumnCount; }

QVariant TCellReportModel::data(const QModelIndex& index, int role) const {
  const present::TLongRow* row = Row(index.row());
  if (!row) return {};
  const int column = index.column();
  std::optional<double> bound;
  if (column == kLower) bound = row->lower;
  if (column == kUpper) bound = row->upper;
  if (role == kValueRole) {
    if (column == kValue) return row->value ? QVariant(*row->value) : QVariant();
    return bound ? QVariant(*bound) : QVariant();
  }
  if (role == Qt::ToolTipRole && column == kName) return Tip(*row);
  if (role == Qt::ForegroundRole && column == kValue && IsCriterion(*row)) return QBrush(VerdictColour(*row));
  if (role == Qt::TextAlignmentRole && column != kName) return QVariant(Qt::AlignRight | Qt::AlignVCenter);
  if (role != Qt::DisplayRole) return {};
  switch (column) {
    case kName:
      return QString::fromStdString(row->value_name);
    case kValue:
      return IsCriterion(*row) ? VerdictText(*row) : ValueText(*row, separator_);
    default:
      return bound ? NumberText(*bound, separator_) : QString();
  }
}

QVariant TCellReportModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
  static const char* const kHeadings[] = {"Value", "Result", "Lower", "Upper"};
  return section >= 0 && section < kColumnCount ? QString(kHeadings[section]) : QVariant();
}

}  // namespace velmora::studio
