#include "outputs/DomainJson.h"

#include <nlohmann/json.hpp>

#include "outputs/JsonLine.h"

namespace velmora::cli {

namespace {

std::string Text(const std::string& text) {
  return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string Number(const std::optional<double>& value) { return value ? ShortestNumberText(*value) : "null"; }

std::string Reason(const std::optional<std::string>& reason) { return reason ? Text(*reason) : "null"; }

class TObject {
 public:
  TObject& Add(const char* key, const std::string& value) {
    text_ += (text_.empty() ? "" : ",") + Text(key) + ":" + value;
    return *this;
  }
  std::string Close() const { return "{" + text_ + "}"; }

 private:
  std::string text_;
};

const char* RuleName(TDomainRule rule) {
  switch (rule) {
    case TDomainRule::Leverage:
      return "leverage";
    case TDomainRule::Distance:
      return "distance";
    case TDomainRule::Both:
      break;
  }
  return "both";
}

std::string RowObject(const TDomainRowRef& row) {
  return TObject().Add("line", std::to_string(row.line)).Add("id", Text(row.id)).Close();
}

}  // namespace

std::string DomainJson(const TModelDomain& model, const TCellDomain& cell) {
  TObject o;
  o.Add("rule", Text(RuleName(model.options.rule)));
  o.Add("training_rows", std::to_string(model.training_rows));
  o.Add("parameters", model.parameters ? std::to_string(*model.parameters) : "null");
  o.Add("h_star", Number(model.leverage_limit)).Add("leverage_reason", Reason(model.leverage_reason));
  o.Add("k", std::to_string(model.options.k)).Add("z", ShortestNumberText(model.options.z));
  const std::optional<TDistanceThreshold>& d = model.distance;
  o.Add("distance_mean", Number(d ? std::optional<double>(d->mean) : std::nullopt));
  o.Add("distance_sd", Number(d ? std::optional<double>(d->sd) : std::nullopt));
  o.Add("d_threshold", Number(d ? std::optional<double>(d->threshold) : std::nullopt));
  o.Add("distance_reason", Reason(model.distance_reason));
  o.Add("s", Number(model.residual_scale)).Add("s_reason", Reason(model.residual_reason));
  o.Add("outlier_limit", ShortestNumberText(model.options.outlier_limit));
  o.Add("inside", std::to_string(cell.inside));
  o.Add("outside", std::to_string(cell.outside));
  o.Add("unknown", std::to_string(cell.unknown));
  std::string rows;
  for (const TDomainRowRef& row : cell.outside_rows) rows += (rows.empty() ? "" : ",") + RowObject(row);
  o.Add("outside_rows", "[" + rows + "]");
  return o.Close();
}

std::string OutliersJson(const TModelDomain& model, const TCellDomain& cell) {
  std::string rows;
  for (const TDomainRowRef& row : cell.outliers) {
    const std::string one =
        TObject()
            .Add("line", std::to_string(row.line))
            .Add("id", Text(row.id))
            .Add("std_residual", ShortestNumberText(model.std_residual[static_cast<std::size_t>(row.row)]))
            .Close();
    rows += (rows.empty() ? "" : ",") + one;
  }
  return "[" + rows + "]";
}

}  // namespace velmora::cli
