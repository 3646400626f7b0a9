#pragma once
// What a command asks of the applicability domain: the descriptor and
// leverage columns, the limits, and the per-row residuals file.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "domain/Domain.h"

namespace velmora::cli {

struct TDomainRequest {
  std::vector<std::string> descriptors;       // every --descriptors value, in order
  std::vector<std::string> leverage;          // every --leverage value
  std::optional<std::int64_t> parameters;     // --parameters P
  std::optional<double> leverage_limit;       // --leverage-limit H
  std::optional<std::int64_t> k;              // --ad-k K
  std::optional<double> z;                    // --ad-z Z
  std::optional<double> outlier_limit;        // --outlier-limit L
  std::optional<TDomainRule> rule;            // --domain leverage|distance|both
  std::optional<std::string> residuals_file;  // --residuals FILE (.csv, .tsv or "-")

  bool Asked() const { return !descriptors.empty() || !leverage.empty(); }
  // The core's options, on `threads` threads (0: every core).
  TDomainOptions Options(unsigned threads) const;
};

}  // namespace velmora::cli
