// The applicability domain: the descriptor and leverage columns, its limits
// and rule, and the per-row residuals file.

#include <charconv>
#include <cmath>

#include "options/Features.h"
#include "text/Ascii.h"

namespace velmora::cli {

TDomainOptions TDomainRequest::Options(unsigned threads) const {
  TDomainOptions options;
  if (rule) options.rule = *rule;
  options.leverage_limit = leverage_limit;
  if (k) options.k = static_cast<std::size_t>(*k);
  if (z) options.z = *z;
  if (outlier_limit) options.outlier_limit = *outlier_limit;
  options.parameters = parameters;
  options.threads = threads;
  return options;
}

namespace options {

namespace {

constexpr std::int64_t kMaxNeighbours = 1000;

std::optional<double> Number(std::string_view text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::optional<std::int64_t> Whole(std::string_view text, std::int64_t largest) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos || text.size() > 9) {
    return std::nullopt;
  }
  std::int64_t value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  if (value < 1 || value > largest) return std::nullopt;
  return value;
}

std::optional<std::string> Check(const TRunRequest& request) {
  const TDomainRequest& domain = request.domain;
  if (!domain.Asked()) {
    if (domain.parameters) return "--parameters needs --leverage";
    if (domain.leverage_limit) return "--leverage-limit needs --descriptors or --leverage";
    if (domain.k) return "--ad-k needs --descriptors";
    if (domain.z) return "--ad-z needs --descriptors";
    if (domain.outlier_limit) return "--outlier-limit needs --descriptors or --leverage";
    if (domain.rule) return "--domain needs --descriptors or --leverage";
    if (domain.residuals_file) return "--residuals needs --descriptors or --leverage";
    return std::nullopt;
  }
  if (!request.study.set) return "--descriptors and --leverage need --set: the training rows define the domain";
  if (!domain.leverage.empty() && !domain.parameters) {
    return "--leverage needs --parameters P, the model's parameters p′ of h* = 3p′/n and of the residuals' s";
  }
  if (!domain.leverage.empty() && domain.descriptors.empty() && (domain.k || domain.z)) {
    return domain.k ? "--ad-k needs --descriptors" : "--ad-z needs --descriptors";
  }
  if (const std::optional<std::string>& file = domain.residuals_file) {
    const bool standard = *file == kStandardStream;
    if (!standard && !EndsWithIgnoringCase(*file, ".csv") && !EndsWithIgnoringCase(*file, ".tsv")) {
      return "--residuals writes CSV or TSV: its FILE must end in .csv or .tsv, or be - for standard output";
    }
    if (standard && (request.outputs.json || request.study.TableToStandardOutput())) {
      const TStudyOptions& study = request.study;
      return std::string(request.outputs.json                  ? "--json"
                         : study.table_file == kStandardStream ? "--table -"
                                                               : "--table-wide -") +
             " and --residuals - both write standard output; at most one output may be -";
    }
  }
  return std::nullopt;
}

std::optional<std::string> Invalid(const char* option, const char* value, const char* what) {
  return "invalid " + std::string(option) + " value '" + value + "' (" + what + ")";
}

constexpr TOptionRow kRows[] = {
    {.name = "descriptors",
     .argument = "COLS",
     .help = "the descriptor columns that define the applicability domain\n"
             "(a name, a comma-separated list or a pattern, as --calc), for\n"
             "every model, or for one as MODEL=COLS; again for more",
     .help_place = {THelpSection::Tables, 110},
     .usage_place = {TUsageLine::Tables, 110, "[--descriptors COLS]"},
     .store = [](TParsed& parsed, const char* value) -> std::optional<std::string> {
       if (*value == '\0') return Invalid("--descriptors", value, "columns, or MODEL=COLS");
       parsed.request.domain.descriptors.emplace_back(value);
       return std::nullopt;
     }},
    {.name = "leverage",
     .argument = "COL",
     .help = "the column of leverages a modelling tool computed (MODEL=COL\n"
             "for one model); needs --parameters",
     .help_place = {THelpSection::Tables, 111},
     .usage_place = {TUsageLine::Tables, 111, "[--leverage COL --parameters P]"},
     .store = [](TParsed& parsed, const char* value) -> std::optional<std::string> {
       if (*value == '\0') return Invalid("--leverage", value, "a column, or MODEL=COL");
       parsed.request.domain.leverage.emplace_back(value);
       return std::nullopt;
     }},
    {.name = "parameters",
     .argument = "P",
     .help = "the model's parameters p′ with --leverage",
     .help_place = {THelpSection::Tables, 112},
     .usage_place = {TUsageLine::Tables, 111, ""},
     .store = [](TParsed& parsed, const char* value) -> std::optional<std::string> {
       parsed.request.domain.parameters = Whole(value, 1'000'000'000);
       if (parsed.request.domain.parameters) return std::nullopt;
       return Invalid("--parameters", value, "a whole number from 1");
     }},
    {.name = "leverage-limit",
     .argument = "H",
     .help = "the warning leverage h* instead of 3p′/n",
     .help_place = {THelpSection::Tables, 113},
     .usage_place = {TUsageLine::Tables, 113, "[--leverage-limit H]"},
     .store = [](TParsed& parsed, const char* value) -> std::optional<std::string> {
       const std::optional<double> h = Number(value);
       if (!h || *h <= 0) return Invalid("--leverage-limit", value, "a number above 0");
       parsed.request.domain.leverage_limit = h;
       return std::nullopt;
     }},
    {.name = "ad-k",
     .argument = "K",
     .help = "the nearest training rows of the distance (5)",
     .help_place = {THelpSection::Tables, 114},
     .usage_place = {TUsageLine::Tables, 114, "[--ad-k K]"},
     .store = [](TParsed& parsed, const char* value) -> std::optional<std::string> {
       parsed.request.domain.k = Whole(value, kMaxNeighbours);
       if (parsed.request.domain.k) return std::nullopt;
       return Invalid("--ad-k", value, "a whole number from 1 to 1000");
     }},
    {.name = "ad-z",
     .argument = "Z",
     .help = "the distance threshold D = μ + Zσ of the training rows' (0.5)",
     .help_place = {THelpSection::Tables, 115},
     .usage_place = {TUsageLine::Tables, 115, "[--ad-z Z]"},
     .store = [](TParsed& parsed, const char* value) -> std::optional<std::string> {
       parsed.request.domain.z = Number(value);
       if (parsed.request.domain.z) return std::nullopt;
       return Invalid("--ad-z", value, "a number");
     }},
    {.name = "domain",
     .argument = "R",
     .help = "leverage, distance or both (the default): what a row inside\n"
             "the domain keeps within; with leverage no distance is computed",
     .help_place = {THelpSection::Tables, 116},
     .usage_place = {TUsageLine::Tables, 116, "[--domain R]"},
     .store = [](TParsed& parsed, const char* value) -> std::optional<std::string> {
       const std::string rule(value);
       if (rule == "leverage") {
         parsed.request.domain.rule = TDomainRule::Leverage;
       } else if (rule == "distance") {
         parsed.request.domain.rule = TDomainRule::Distance;
       } else if (rule == "both") {
         parsed.request.domain.rule = TDomainRule::Both;
       } else {
         return Invalid("--domain", value, "leverage, distance or both");
       }
       return std::nullopt;
     }},
    {.name = "outlier-limit",
     .argument = "L",
     .help = "a response outlier's |standardised residual| is above L (3)",
     .help_place = {THelpSection::Tables, 117},
     .usage_place = {TUsageLine::Tables, 117, "[--outlier-limit L]"},
     .store = [](TParsed& parsed, const char* value) -> std::optional<std::string> {
       const std::optional<double> limit = Number(value);
       if (!limit || *limit <= 0) return Invalid("--outlier-limit", value, "a number above 0");
       parsed.request.domain.outlier_limit = limit;
       return std::nullopt;
     }},
    {.name = "residuals",
     .argument = "FILE",
     .help = "also write each model's rows (file, model, set, line, id,\n"
             "expr, calc, residual = calc − expr, std_residual, leverage,\n"
             "distance, in_domain, outlier), CSV or TSV by the extension of\n"
             "FILE; - writes them to standard output in place of the texts",
     .help_place = {THelpSection::Tables, 118},
     .usage_place = {TUsageLine::Tables, 118, "[--residuals FILE]"},
     .store = [](TParsed& parsed, const char* value) -> std::optional<std::string> {
       parsed.request.domain.residuals_file = value;
       return std::nullopt;
     }},
};

}  // namespace

TFeature DomainFeature() { return {kRows, Check}; }

}  // namespace options
}  // namespace velmora::cli
