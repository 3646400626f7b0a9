#include "study/StudyDomain.h"

#include <cmath>

namespace velmora {

namespace {

// Every row's values of `columns`, row by row.
TRowMatrix RowsOf(const std::vector<std::vector<double>>& values, const std::vector<std::size_t>& columns,
                  std::size_t rows) {
  TRowMatrix matrix{rows, columns.size(), std::vector<double>(rows * columns.size())};
  for (std::size_t j = 0; j < columns.size(); ++j) {
    const std::vector<double>& column = values[columns[j]];
    for (std::size_t r = 0; r < rows; ++r) matrix.values[r * columns.size() + j] = column[r];
  }
  return matrix;
}

TDomainRowRef RefOf(const TStudyColumns& columns, std::int64_t row) {
  const auto r = static_cast<std::size_t>(row);
  TDomainRowRef ref{row, r < columns.lines.size() ? columns.lines[r] : 0, {}};
  if (r < columns.ids.size()) ref.id = columns.ids[r];
  return ref;
}

}  // namespace

std::vector<double> TrainingResiduals(const TStudyColumns& columns, std::size_t model, const TDataSet& training) {
  // A model's cross-validated predictions, where it has them: fitted residuals
  // of a flexible model are near 0 and would make s too small.
  const bool cv = model < columns.cv.size() && !columns.cv[model].empty();
  const std::vector<double>& predictions = cv ? columns.cv[model] : columns.models[model];
  std::vector<double> residuals;
  for (const std::int64_t row : training.rows) {
    const auto r = static_cast<std::size_t>(row);
    const double e = predictions[r] - columns.expr[r];
    if (!std::isnan(e)) residuals.push_back(e);
  }
  return residuals;
}

std::vector<TModelDomain> StudyDomains(const TStudyColumns& columns, const TDataSet& training,
                                       const TDomainOptions& options) {
  const std::size_t rows = columns.expr.size();
  std::vector<TModelDomain> domains;
  for (std::size_t m = 0; m < columns.models.size(); ++m) {
    TDomainInput input;
    input.training_rows = training.rows;
    input.residuals.resize(rows);
    for (std::size_t r = 0; r < rows; ++r) input.residuals[r] = columns.models[m][r] - columns.expr[r];
    input.training_residuals = TrainingResiduals(columns, m, training);
    TRowMatrix descriptors;
    if (m < columns.model_descriptors.size() && !columns.model_descriptors[m].empty()) {
      descriptors = RowsOf(columns.domain_values, columns.model_descriptors[m], rows);
      input.descriptors = &descriptors;
    }
    if (m < columns.model_leverage.size() && columns.model_leverage[m]) {
      input.leverages = &columns.domain_values[*columns.model_leverage[m]];
    }
    domains.push_back(ModelDomain(input, options));
  }
  return domains;
}

TCellDomain CellDomain(const TStudyColumns& columns, std::size_t model, const TModelDomain& domain,
                       const TDataSet& set) {
  TCellDomain cell;
  for (const std::int64_t row : set.rows) {
    const auto r = static_cast<std::size_t>(row);
    if (std::isnan(columns.models[model][r])) continue;
    switch (domain.in_domain[r]) {
      case TInDomain::Inside:
        ++cell.inside;
        break;
      case TInDomain::Outside:
        ++cell.outside;
        cell.outside_rows.push_back(RefOf(columns, row));
        break;
      case TInDomain::Unknown:
        ++cell.unknown;
        break;
    }
    if (domain.outlier[r] != 0) cell.outliers.push_back(RefOf(columns, row));
  }
  return cell;
}

std::string InDomainName(const std::string& set) { return set + " (in domain)"; }

TDataSet InDomainSet(const TDataSet& set, const std::vector<const TModelDomain*>& domains) {
  TDataSet inside{InDomainName(set.name), set.role, {}};
  for (const std::int64_t row : set.rows) {
    bool in = true;
    for (const TModelDomain* domain : domains)
      in = in && domain->in_domain[static_cast<std::size_t>(row)] == TInDomain::Inside;
    if (in) inside.rows.push_back(row);
  }
  return inside;
}

}  // namespace velmora
