#include "outputs/CvJson.h"

#include <nlohmann/json.hpp>

#include "outputs/JsonLine.h"

namespace velmora::cli {

namespace {

std::string Quoted(const std::string& text) {
  return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string Bounds(const std::optional<TBounds>& bounds) {
  if (!bounds) return "null";
  return "[" + ShortestNumberText(bounds->lower) + "," + ShortestNumberText(bounds->upper) + "]";
}

}  // namespace

std::string CvJson(const TCrossValidated& cv) {
  std::string text = "{\"column\":" + Quoted(cv.column) + ",\"n\":" + std::to_string(cv.n);
  std::string why;
  for (const char* name : kCrossValidatedNames) {
    const TReportValue& value = CrossValidatedValue(cv, name);
    text += ",\"" + std::string(name) + "\":" + (value.value ? ShortestNumberText(*value.value) : "null");
    const std::string reason = UndefinedText(value.why);
    if (!value.value && !reason.empty())
      why += (why.empty() ? "\"" : ",\"") + std::string(name) + "\":" + Quoted(reason);
  }
  text += ",\"why\":{" + why + "}";
  if (cv.intervals) {
    std::string ci, ci_why;
    for (const TValueInterval& value : cv.intervals->values) {
      ci += (ci.empty() ? "\"" : ",\"") + value.name + "\":" + Bounds(value.bounds);
      if (!value.bounds && !value.why.empty()) {
        ci_why += (ci_why.empty() ? "\"" : ",\"") + value.name + "\":" + Quoted(value.why);
      }
    }
    text += ",\"ci\":{\"values\":{" + ci + "},\"why\":{" + ci_why + "}}";
  }
  return text + "}";
}

}  // namespace velmora::cli
