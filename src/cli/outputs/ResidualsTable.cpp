#include "outputs/ResidualsTable.h"

#include <cmath>

#include "outputs/JsonLine.h"
#include "text/Ascii.h"

namespace velmora::cli {

namespace {

std::string Field(const std::string& text, char delimiter) {
  if (text.find_first_of(std::string{delimiter, '"', '\n', '\r'}) == std::string::npos) return text;
  std::string quoted = "\"";
  for (const char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

std::string NumberField(double value) { return std::isnan(value) ? std::string() : ShortestNumberText(value); }

const char* InDomainText(TInDomain in) {
  switch (in) {
    case TInDomain::Inside:
      return "true";
    case TInDomain::Outside:
      return "false";
    case TInDomain::Unknown:
      break;
  }
  return "";
}

}  // namespace

char ResidualsDelimiter(const std::string& file) { return EndsWithIgnoringCase(file, ".tsv") ? '\t' : ','; }

std::string ResidualsHeader(char delimiter) {
  std::string header;
  for (const char* name : {"file", "model", "set", "line", "id", "expr", "calc", "residual", "std_residual", "leverage",
                           "distance", "in_domain", "outlier"}) {
    if (!header.empty()) header += delimiter;
    header += name;
  }
  return header + "\n";
}

std::string ResidualsRows(const std::string& file, const TStudy& study, const TStudyColumns& columns, char delimiter) {
  std::string text;
  for (std::size_t m = 0; m < study.domains.size() && m < columns.models.size(); ++m) {
    const TModelDomain& domain = study.domains[m];
    const std::string prefix =
        Field(file, delimiter) + delimiter + Field(columns.model_names[m], delimiter) + delimiter;
    for (std::size_t r = 0; r < columns.expr.size(); ++r) {
      const std::int32_t set = r < study.set_of_row.size() ? study.set_of_row[r] : -1;
      const double expr = columns.expr[r], calc = columns.models[m][r];
      const std::string fields[] = {
          set >= 0 ? Field(study.set_names[static_cast<std::size_t>(set)], delimiter) : std::string(),
          r < columns.lines.size() && columns.lines[r] > 0 ? std::to_string(columns.lines[r]) : std::string(),
          r < columns.ids.size() ? Field(columns.ids[r], delimiter) : std::string(),
          NumberField(expr),
          NumberField(calc),
          NumberField(calc - expr),
          NumberField(domain.std_residual[r]),
          NumberField(domain.leverage[r]),
          NumberField(domain.distance_to_training[r]),
          InDomainText(domain.in_domain[r]),
          std::isnan(domain.std_residual[r]) ? ""
          : domain.outlier[r] != 0           ? "true"
                                             : "false",
      };
      text += prefix;
      for (std::size_t f = 0; f < std::size(fields); ++f) {
        if (f > 0) text += delimiter;
        text += fields[f];
      }
      text += '\n';
    }
  }
  return text;
}

}  // namespace velmora::cli
