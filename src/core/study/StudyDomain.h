#pragma once
// The applicability domain of each model of a study: computed once from the
// columns the domain reads, the training set's rows and each model's training
// residuals; each cell's counts and lists, and each test set restricted to
// the rows inside the domain ("test (in domain)").

#include <cstdint>
#include <string>
#include <vector>

#include "domain/Domain.h"
#include "input/StudyColumns.h"
#include "sets/Labels.h"

namespace velmora {

// A row that a cell lists: its record index, the line its record starts on
// and its id text (empty without an id column).
struct TDomainRowRef {
  std::int64_t row = 0, line = 0;
  std::string id;
};

// One model on one set: its rows with a calc value inside, outside and of
// unknown domain; its response outliers (with expr) and the rows outside.
struct TCellDomain {
  std::int64_t inside = 0, outside = 0, unknown = 0;
  std::vector<TDomainRowRef> outliers, outside_rows;
};

// The residuals that scale the standardised residuals over the training rows
// that have both values: the model's cross-validated ones (cv − expr) where
// it has a cross-validated column, else its fitted ones (calc − expr).
std::vector<double> TrainingResiduals(const TStudyColumns& columns, std::size_t model, const TDataSet& training);

// Every model's domain over every row, with the training set `training`.
std::vector<TModelDomain> StudyDomains(const TStudyColumns& columns, const TDataSet& training,
                                       const TDomainOptions& options);

TCellDomain CellDomain(const TStudyColumns& columns, std::size_t model, const TModelDomain& domain,
                       const TDataSet& set);

// The name of a test set restricted to its rows inside the domain.
std::string InDomainName(const std::string& set);

// `set`'s rows inside the domain of each of `domains` (of `models`).
TDataSet InDomainSet(const TDataSet& set, const std::vector<const TModelDomain*>& domains);

}  // namespace velmora
