#include "sets/DomainColumns.h"

#include <algorithm>

#include "sets/Models.h"
#include "text/TerminalSafe.h"

namespace velmora {

namespace {

std::string List(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names)
    text += (text.empty() ? "" : ", ") + (name.empty() ? "\"\"" : TerminalSafe(name));
  return text;
}

class TResolver {
 public:
  TResolver(const std::vector<std::string>& headers, const std::vector<std::string>& models,
            const std::vector<std::size_t>& excluded)
      : headers_(headers), models_(models), excluded_(excluded) {
    result_.descriptors.resize(models.size());
    result_.leverage.resize(models.size());
  }

  TDomainColumns Resolve(const std::vector<std::string>& descriptors, const std::vector<std::string>& leverage) {
    std::vector<std::size_t> every;
    std::vector<bool> own(models_.size(), false);
    for (const std::string& value : descriptors) {
      const auto [model, columns] = Split("--descriptors", value);
      if (result_.problem) return std::move(result_);
      std::vector<std::size_t> found = Columns("--descriptors", columns, true);
      if (result_.problem) return std::move(result_);
      if (model) {
        if (!own[*model]) result_.descriptors[*model].clear();
        own[*model] = true;
        Append(result_.descriptors[*model], found);
      } else {
        Append(every, found);
      }
    }
    for (std::size_t m = 0; m < models_.size(); ++m) {
      if (!own[m]) result_.descriptors[m] = every;
    }
    for (const std::string& value : leverage) {
      const auto [model, column] = Split("--leverage", value);
      if (result_.problem) return std::move(result_);
      const std::vector<std::size_t> found = Columns("--leverage", column, false);
      if (result_.problem) return std::move(result_);
      for (std::size_t m = 0; m < models_.size(); ++m) {
        if (!model || *model == m) result_.leverage[m] = found.front();
      }
    }
    return std::move(result_);
  }

 private:
  struct TSplit {
    std::optional<std::size_t> model;
    std::string columns;
  };

  TSplit Split(const char* option, const std::string& value) {
    const std::size_t eq = value.rfind('=');
    if (eq == std::string::npos) return {std::nullopt, value};
    const std::string name = value.substr(0, eq);
    const auto it = std::find(models_.begin(), models_.end(), name);
    if (it == models_.end()) {
      result_.problem = std::string(option) + " " + TerminalSafe(value) + ": " + TerminalSafe(name) +
                        " is no model (the models: " + List(models_) + ")";
      return {};
    }
    return {static_cast<std::size_t>(it - models_.begin()), value.substr(eq + 1)};
  }

  // The columns of one value, as indices into the result's columns.
  std::vector<std::size_t> Columns(const char* option, const std::string& value, bool several) {
    std::vector<std::size_t> found;
    const auto take = [&](std::size_t c) {
      if (std::find(excluded_.begin(), excluded_.end(), c) != excluded_.end()) {
        result_.problem = std::string(option) + " " + TerminalSafe(value) + ": the column " +
                          TerminalSafe(headers_[c]) + " is the expr, a calc, the set or the id column";
        return;
      }
      const auto at = std::find(result_.columns.begin(), result_.columns.end(), c);
      found.push_back(static_cast<std::size_t>(at - result_.columns.begin()));
      if (at == result_.columns.end()) result_.columns.push_back(c);
    };
    const auto none = [&] {
      result_.problem =
          std::string(option) + " " + TerminalSafe(value) + " names no column (the columns: " + List(headers_) + ")";
    };
    if (!value.empty() && std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      const std::size_t number = value.size() > 9 ? 0 : std::stoul(value);
      if (number == 0 || number > headers_.size()) return none(), found;
      take(number - 1);
      return found;
    }
    if (const auto it = std::find(headers_.begin(), headers_.end(), value); it != headers_.end()) {
      take(static_cast<std::size_t>(it - headers_.begin()));
      return found;
    }
    if (several && value.find(',') != std::string::npos) {
      std::vector<std::size_t> listed;
      std::size_t start = 0;
      while (start <= value.size()) {
        const std::size_t comma = std::min(value.find(',', start), value.size());
        const auto it = std::find(headers_.begin(), headers_.end(), value.substr(start, comma - start));
        if (it == headers_.end()) break;
        listed.push_back(static_cast<std::size_t>(it - headers_.begin()));
        start = comma + 1;
      }
      if (start > value.size()) {
        for (const std::size_t c : listed) take(c);
        return found;
      }
    }
    for (std::size_t c = 0; c < headers_.size() && several; ++c) {
      if (std::find(excluded_.begin(), excluded_.end(), c) == excluded_.end() && MatchesPattern(value, headers_[c])) {
        take(c);
      }
    }
    if (found.empty() && !result_.problem) none();
    return found;
  }

  static void Append(std::vector<std::size_t>& to, const std::vector<std::size_t>& more) {
    for (const std::size_t c : more) {
      if (std::find(to.begin(), to.end(), c) == to.end()) to.push_back(c);
    }
  }

  const std::vector<std::string>& headers_;
  const std::vector<std::string>& models_;
  const std::vector<std::size_t>& excluded_;
  TDomainColumns result_;
};

}  // namespace

TDomainColumns ResolveDomainColumns(const std::vector<std::string>& headers, const std::vector<std::string>& models,
                                    const std::vector<std::string>& descriptors,
                                    const std::vector<std::string>& leverage,
                                    const std::vector<std::size_t>& excluded) {
  return TResolver(headers, models, excluded).Resolve(descriptors, leverage);
}

}  // namespace velmora
