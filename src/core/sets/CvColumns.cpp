// --cv's columns resolved on a table's header names for a study's models.

#include "sets/CvColumns.h"

#include <algorithm>
#include <string_view>

#include "sets/Models.h"
#include "text/TerminalSafe.h"

namespace velmora {

namespace {

std::optional<std::size_t> Find(const std::vector<std::string>& headers, std::string_view name) {
  const auto it = std::find(headers.begin(), headers.end(), name);
  if (it == headers.end()) return std::nullopt;
  return static_cast<std::size_t>(it - headers.begin());
}

std::string Listing(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names)
    text += (text.empty() ? "" : ", ") + (name.empty() ? "\"\"" : TerminalSafe(name));
  return text;
}

// What the one `*` of `pattern` matches in `name`, when the pattern has one
// and matches: the other parts of a pattern match a fixed count of bytes.
std::optional<std::string> StarText(std::string_view pattern, std::string_view name) {
  const std::size_t star = pattern.find('*');
  if (star == std::string_view::npos || pattern.find('*', star + 1) != std::string_view::npos) return std::nullopt;
  if (!MatchesPattern(pattern, name)) return std::nullopt;
  const std::string_view head = pattern.substr(0, star), tail = pattern.substr(star + 1);
  for (std::size_t begin = 0; begin <= name.size(); ++begin) {
    if (!MatchesPattern(head, name.substr(0, begin))) continue;
    for (std::size_t end = name.size() + 1; end-- > begin;) {
      if (MatchesPattern(tail, name.substr(end))) return std::string(name.substr(begin, end - begin));
    }
  }
  return std::nullopt;
}

class TCvResolver {
 public:
  TCvResolver(const std::vector<std::string>& headers, const std::vector<std::string>& calc,
              const std::vector<std::size_t>& models, const std::vector<std::size_t>& excluded)
      : headers_(headers), calc_(calc), models_(models), excluded_(excluded) {
    result_.of_model.resize(models.size());
  }

  TCvColumns Resolve(const std::vector<std::string>& asked) {
    std::vector<std::size_t> listed;
    for (const std::string& value : asked) {
      if (result_.problem) break;
      if (const std::optional<std::size_t> column = Find(headers_, value)) {
        listed.push_back(*column);
      } else if (value.rfind('=') != std::string::npos) {
        Pair(value);
      } else if (value.find('*') != std::string::npos) {
        Pattern(value);
      } else {
        List(value, listed);
      }
    }
    if (!result_.problem && !listed.empty()) InOrder(listed);
    return std::move(result_);
  }

 private:
  void Stop(std::string message) {
    if (!result_.problem) result_.problem = std::move(message);
  }

  std::string ModelName(std::size_t m) const { return TerminalSafe(headers_[models_[m]]); }

  void Take(std::size_t m, std::size_t column) {
    if (result_.of_model[m]) return Stop("--cv pairs the model " + ModelName(m) + " twice");
    const bool model = std::find(models_.begin(), models_.end(), column) != models_.end();
    const bool other = std::find(excluded_.begin(), excluded_.end(), column) != excluded_.end();
    if (model || other) {
      return Stop("the column " + TerminalSafe(headers_[column]) +
                  " cannot hold cross-validated predictions and be a model or the expr, set or id column");
    }
    for (const std::optional<std::size_t>& taken : result_.of_model) {
      if (taken == column) return Stop("--cv takes the column " + TerminalSafe(headers_[column]) + " twice");
    }
    result_.of_model[m] = column;
  }

  std::string ModelList() const {
    std::vector<std::string> names;
    for (const std::size_t column : models_) names.push_back(headers_[column]);
    return Listing(names);
  }

  // MODEL=COL, split at the last `=`.
  void Pair(const std::string& value) {
    const std::size_t at = value.rfind('=');
    const std::string model = value.substr(0, at), column = value.substr(at + 1);
    std::optional<std::size_t> m;
    for (std::size_t k = 0; k < models_.size(); ++k) {
      if (headers_[models_[k]] == model) m = k;
    }
    if (!m) return Stop("--cv " + TerminalSafe(value) + " names no model (the models: " + ModelList() + ")");
    const std::optional<std::size_t> found = Find(headers_, column);
    if (!found)
      return Stop("--cv " + TerminalSafe(value) + " names no column (the columns: " + Listing(headers_) + ")");
    Take(*m, *found);
  }

  // The model's column for each model whose --calc pattern's `*` matched a
  // text that gives a header in `pattern`.
  void Pattern(const std::string& value) {
    if (value.find('*', value.find('*') + 1) != std::string::npos) {
      return Stop("--cv " + TerminalSafe(value) + " holds more than one *");
    }
    bool any = false;
    for (std::size_t m = 0; m < models_.size() && !result_.problem; ++m) {
      for (const std::string& asked : calc_) {
        if (Find(headers_, asked)) continue;
        const std::optional<std::string> star = StarText(asked, headers_[models_[m]]);
        if (!star) continue;
        std::string name = value;
        name.replace(name.find('*'), 1, *star);
        if (const std::optional<std::size_t> column = Find(headers_, name)) {
          Take(m, *column);
          any = true;
        }
        break;
      }
    }
    if (!any) {
      Stop("--cv " + TerminalSafe(value) +
           " names no column of a model's --calc pattern (the columns: " + Listing(headers_) + ")");
    }
  }

  void List(const std::string& value, std::vector<std::size_t>& listed) {
    std::string_view rest = value;
    while (true) {
      const std::size_t comma = rest.find(',');
      const std::optional<std::size_t> column = Find(headers_, rest.substr(0, comma));
      if (!column) {
        return Stop("--cv " + TerminalSafe(value) + " names no column (the columns: " + Listing(headers_) + ")");
      }
      listed.push_back(*column);
      if (comma == std::string_view::npos) return;
      rest.remove_prefix(comma + 1);
    }
  }

  void InOrder(const std::vector<std::size_t>& listed) {
    if (listed.size() != models_.size()) {
      return Stop("--cv lists " + std::to_string(listed.size()) + (listed.size() == 1 ? " column" : " columns") +
                  " for " + std::to_string(models_.size()) + (models_.size() == 1 ? " model" : " models") +
                  " (the models: " + ModelList() + ")");
    }
    for (std::size_t m = 0; m < listed.size() && !result_.problem; ++m) Take(m, listed[m]);
  }

  const std::vector<std::string>& headers_;
  const std::vector<std::string>& calc_;
  const std::vector<std::size_t>& models_;
  const std::vector<std::size_t>& excluded_;
  TCvColumns result_;
};

}  // namespace

TCvColumns ResolveCvColumns(const std::vector<std::string>& headers, const std::vector<std::string>& calc,
                            const std::vector<std::size_t>& models, const std::vector<std::string>& asked,
                            const std::vector<std::size_t>& excluded) {
  return TCvResolver(headers, calc, models, excluded).Resolve(asked);
}

}  // namespace velmora
