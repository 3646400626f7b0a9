#pragma once
// The columns a user would expect from a table's header names: the observed
// values, the models' predictions, the set and the identifier. The open
// panel shows these guesses for the user to change before any run.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace velmora::studio {

struct TColumnGuess {
  std::optional<std::size_t> expr, set, id;  // 0-based columns
  std::vector<std::size_t> models;           // in the header's order
};

// expr: the first name such as pIC50 (pKi, pEC50, ...), expr, observed,
// measured, experimental, actual, activity or y; models: every other name
// starting with pred or calc; set: Set, split, subset or partition; id: ID,
// name, compound or molecule. Case and surrounding blanks do not matter.
TColumnGuess GuessColumns(const std::vector<std::string>& names);

}  // namespace velmora::studio
