// The guesses of the open panel, by the words tables of observed and
// predicted values commonly use for their columns.

#include "ColumnGuess.h"

#include <algorithm>
#include <string_view>

namespace velmora::studio {

namespace {

std::string Folded(std::string_view name) {
  const std::size_t first = name.find_first_not_of(" \t");
  if (first == std::string_view::npos) return "";
  name = name.substr(first, name.find_last_not_of(" \t") - first + 1);
  std::string text(name);
  for (char& c : text) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  return text;
}

bool OneOf(const std::string& name, std::initializer_list<std::string_view> words) {
  return std::find(words.begin(), words.end(), name) != words.end();
}

bool StartsWith(const std::string& name, std::string_view prefix) { return name.rfind(prefix, 0) == 0; }

bool LooksObserved(const std::string& name) {
  // A negative logarithm of a potency: pIC50, pKi, pEC50, pKd, pA2 ...
  for (const std::string_view potency : {"pic", "pec", "pki", "pkd", "pkb", "pa2", "pgi"})
    if (StartsWith(name, potency)) return true;
  return OneOf(name, {"expr", "exp", "observed", "obs", "measured", "experimental", "actual", "activity", "y", "y_true",
                      "true", "target"});
}

bool LooksPredicted(const std::string& name) { return StartsWith(name, "pred") || StartsWith(name, "calc"); }

}  // namespace

TColumnGuess GuessColumns(const std::vector<std::string>& names) {
  TColumnGuess guess;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string name = Folded(names[i]);
    if (!guess.expr && LooksObserved(name)) {
      guess.expr = i;
    } else if (LooksPredicted(name)) {
      guess.models.push_back(i);
    } else if (!guess.set && OneOf(name, {"set", "split", "subset", "partition"})) {
      guess.set = i;
    } else if (!guess.id && OneOf(name, {"id", "name", "compound", "molecule"})) {
      guess.id = i;
    }
  }
  return guess;
}

}  // namespace velmora::studio
