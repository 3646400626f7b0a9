#include "input/ColumnChoice.h"

#include <algorithm>
#include <cstdint>

#include "sets/CvColumns.h"
#include "sets/DomainColumns.h"
#include "sets/Models.h"
#include "text/TerminalSafe.h"

namespace velmora {

namespace {

class TChooser {
 public:
  TChooser(const std::vector<std::string>* names, const TChoiceOptions& options, const TStudyTableRequest* study,
           std::string_view noun)
      : names_(names), choice_(options), study_(study), noun_(noun) {}

  TColumnChoice Choose() {
    if (study_) {
      c_.expr = names_ ? Index(*choice_.expr) : IndexByNumber(choice_.expr, 1);
      if (!c_.problem) ChooseStudy();
    } else if (!names_) {
      c_.expr = IndexByNumber(choice_.expr, 1);
      if (choice_.calc_needed && !c_.problem) c_.calc = IndexByNumber(choice_.calc, 2);
      if (choice_.id && !c_.problem) c_.id = IndexByNumber(choice_.id, 0);
      CheckId();
    } else if (!choice_.expr && names_->size() > 2) {
      Stop("the " + std::string(noun_) + " has " + std::to_string(names_->size()) +
           " columns; choose two with --expr and --calc. The columns are: " + ColumnList(*names_) + ".");
    } else {
      c_.expr = Index(choice_.expr.value_or(TColumnRef{"", 1}));
      if (!c_.problem && choice_.calc_needed) c_.calc = Index(choice_.calc.value_or(TColumnRef{"", 2}));
      if (!c_.problem && choice_.id) c_.id = Index(*choice_.id);
      CheckId();
    }
    return std::move(c_);
  }

 private:
  void Stop(std::string message) {
    if (!c_.problem) c_.problem = std::move(message);
  }

  std::string Label(std::size_t index) const {
    return names_ ? ColumnLabel(*names_, index) : "column " + std::to_string(index + 1);
  }

  // A column number of an input without a header; a name cannot be resolved.
  std::size_t IndexByNumber(const std::optional<TColumnRef>& ref, std::int64_t fallback) {
    if (!ref) return static_cast<std::size_t>(fallback - 1);
    if (ref->number == 0) {
      Stop("a " + std::string(noun_) + " without a header has no column \"" + TerminalSafe(ref->name) +
           "\"; name the columns by number.");
      return kNoColumn;
    }
    return static_cast<std::size_t>(ref->number - 1);
  }

  std::size_t Index(const TColumnRef& ref) {
    const std::vector<std::string>& names = *names_;
    if (ref.number > 0) {
      if (static_cast<std::uint64_t>(ref.number) <= names.size()) return static_cast<std::size_t>(ref.number - 1);
      Stop("no column " + std::to_string(ref.number) + "; the columns are: " + ColumnList(names) + ".");
      return kNoColumn;
    }
    const auto first = std::find(names.begin(), names.end(), ref.name);
    if (first == names.end()) {
      Stop("no column \"" + TerminalSafe(ref.name) + "\"; the columns are: " + ColumnList(names) + ".");
      return kNoColumn;
    }
    if (std::find(first + 1, names.end(), ref.name) != names.end()) {
      Stop("two columns are named \"" + TerminalSafe(ref.name) + "\"; choose by number.");
      return kNoColumn;
    }
    return static_cast<std::size_t>(first - names.begin());
  }

  // The identifier column cannot be one of the values' columns (named
  // otherwise, as by a name and a number).
  void CheckId() {
    if (c_.id == kNoColumn || c_.problem) return;
    if (c_.id == c_.expr || c_.id == c_.calc) {
      Stop("--id names the " + std::string(c_.id == c_.expr ? "expr" : "calc") + " column (" + Label(c_.id) +
           "); choose another.");
    }
  }

  // A study: the set column and the models.
  void ChooseStudy() {
    if (study_->set) {
      c_.set = names_ ? Index(*study_->set) : IndexByNumber(study_->set, 0);
      if (c_.problem) return;
      if (c_.set == c_.expr) return Stop("--set and --expr name the same column.");
    }
    std::vector<std::size_t> excluded{c_.expr};
    if (c_.set != kNoColumn) excluded.push_back(c_.set);
    if (choice_.id) {
      c_.id = names_ ? Index(*choice_.id) : IndexByNumber(choice_.id, 0);
      if (c_.problem) return;
      if (std::find(excluded.begin(), excluded.end(), c_.id) != excluded.end()) {
        return Stop("--id names the " + std::string(c_.id == c_.expr ? "expr" : "set") + " column (" + Label(c_.id) +
                    "); choose another.");
      }
      excluded.push_back(c_.id);
    }
    if (names_) {
      TModelColumns models = ResolveModels(*names_, study_->calc, excluded);
      if (models.problem) return Stop(*models.problem + ".");
      c_.models = std::move(models.columns);
      ChooseCv(excluded);
      if (!c_.problem) ChooseDomain(excluded);
      return;
    }
    if (!study_->cv.empty()) return Stop("--cv needs a " + std::string(noun_) + " with a header.");
    if (!study_->descriptors.empty() || !study_->leverage.empty()) {
      return Stop("--descriptors and --leverage name the columns of a " + std::string(noun_) + " with a header.");
    }
    for (const std::string& value : study_->calc) {
      const std::optional<TColumnRef> ref = ColumnRefFromText(value);
      if (!ref || ref->number == 0) {
        return Stop("a " + std::string(noun_) + " without a header has no column \"" + TerminalSafe(value) +
                    "\"; name the columns by number.");
      }
      const auto index = static_cast<std::size_t>(ref->number - 1);
      if (std::find(excluded.begin(), excluded.end(), index) != excluded.end()) {
        return Stop("the column " + std::to_string(ref->number) + " cannot be a model and the expr, set or id column.");
      }
      if (std::find(c_.models.begin(), c_.models.end(), index) != c_.models.end()) {
        return Stop("the model " + std::to_string(ref->number) + " is named twice.");
      }
      c_.models.push_back(index);
    }
  }

  // The cross-validated columns, after the models.
  void ChooseCv(const std::vector<std::size_t>& excluded) {
    if (study_->cv.empty()) return;
    TCvColumns cv = ResolveCvColumns(*names_, study_->calc, c_.models, study_->cv, excluded);
    if (cv.problem) return Stop(*cv.problem + ".");
    const std::size_t models = c_.models.size();
    c_.cv_of_model.resize(models);
    for (std::size_t m = 0; m < models; ++m) {
      if (!cv.of_model[m]) continue;
      c_.cv_of_model[m] = c_.models.size();
      c_.models.push_back(*cv.of_model[m]);
    }
  }

  // The domain's columns after the models and their cross-validated columns:
  // never the expr, set, id, a model's or a cross-validated column.
  void ChooseDomain(std::vector<std::size_t> excluded) {
    if (study_->descriptors.empty() && study_->leverage.empty()) return;
    const std::size_t model_count = c_.cv_of_model.empty() ? c_.models.size() : c_.cv_of_model.size();
    std::vector<std::string> models;
    for (std::size_t k = 0; k < c_.models.size(); ++k) {
      excluded.push_back(c_.models[k]);
      if (k < model_count) models.push_back((*names_)[c_.models[k]]);
    }
    TDomainColumns domain = ResolveDomainColumns(*names_, models, study_->descriptors, study_->leverage, excluded);
    if (domain.problem) return Stop(*domain.problem + ".");
    c_.domain_count = domain.columns.size();
    c_.models.insert(c_.models.end(), domain.columns.begin(), domain.columns.end());
    c_.model_descriptors = std::move(domain.descriptors);
    c_.model_leverage = std::move(domain.leverage);
  }

  const std::vector<std::string>* names_;
  const TChoiceOptions& choice_;
  const TStudyTableRequest* study_;
  std::string_view noun_;
  TColumnChoice c_;
};

}  // namespace

TColumnChoice ChooseColumns(const std::vector<std::string>* names, const TChoiceOptions& options,
                            const TStudyTableRequest* study, std::string_view noun) {
  return TChooser(names, options, study, noun).Choose();
}

std::string ColumnList(const std::vector<std::string>& names) {
  std::string list;
  for (const std::string& name : names) {
    if (!list.empty()) list += ", ";
    list += name.empty() ? "\"\"" : TerminalSafe(name);
  }
  return list;
}

std::string ColumnLabel(const std::vector<std::string>& names, std::size_t index) {
  if (index < names.size() && !names[index].empty()) return "column " + TerminalSafe(names[index]);
  return "column " + std::to_string(index + 1);
}

}  // namespace velmora
