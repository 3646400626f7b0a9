#include "SvgShapes.h"

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace velmora::present {

namespace {

constexpr std::int64_t kMicro = 1000000;  // a number's units: 1e-6
constexpr std::int64_t kQuantum = 100;    // relative coordinates kept to 1e-4
constexpr std::string_view kPathLead = "<path style=\"";

// "-12.5" as 1e-6 units; none beyond 6 decimals, with an exponent or empty.
std::optional<std::int64_t> Micros(std::string_view text) {
  bool negative = false;
  if (!text.empty() && text.front() == '-') negative = true, text.remove_prefix(1);
  if (text.empty() || text.size() > 20) return std::nullopt;
  std::int64_t whole = 0, fraction = 0;
  int decimals = -1;  // none before the point
  for (const char c : text) {
    if (c == '.' && decimals < 0) {
      decimals = 0;
    } else if (c >= '0' && c <= '9') {
      if (decimals < 0) {
        whole = whole * 10 + (c - '0');
      } else if (++decimals <= 6) {
        fraction = fraction * 10 + (c - '0');
      } else {
        return std::nullopt;
      }
    } else {
      return std::nullopt;
    }
  }
  for (int d = decimals < 0 ? 0 : decimals; d < 6; ++d) fraction *= 10;
  const std::int64_t value = whole * kMicro + fraction;
  return negative ? -value : value;
}

// 1e-4 units as the shortest decimal: 48008 -> "4.8008", -5000 -> "-0.5".
std::string Decimal(std::int64_t quanta) {
  std::string text = quanta < 0 ? "-" : "";
  const std::int64_t magnitude = quanta < 0 ? -quanta : quanta;
  text += std::to_string(magnitude / 10000);
  std::string fraction = std::to_string(10000 + magnitude % 10000).substr(1);
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  if (!fraction.empty()) text += "." + fraction;
  return text;
}

std::int64_t Quantized(std::int64_t micros) {
  const std::int64_t half = kQuantum / 2;
  return micros >= 0 ? (micros + half) / kQuantum : -((-micros + half) / kQuantum);
}

// A path's outline relative to its first point, and that point as written.
struct TOutline {
  std::string relative;
  std::string_view x, y;
};

std::optional<TOutline> OutlineOf(std::string_view d) {
  TOutline outline;
  std::optional<std::int64_t> x0, y0;
  std::size_t numbers = 0;
  std::size_t at = 0;
  while (at < d.size()) {
    if (d[at] == ' ') {
      ++at;
      continue;
    }
    const std::size_t end = std::min(d.find(' ', at), d.size());
    const std::string_view token = d.substr(at, end - at);
    at = end;
    if (token == "M" || token == "L" || token == "C" || token == "Z") {
      outline.relative += std::string(token) + " ";
      continue;
    }
    const std::optional<std::int64_t> value = Micros(token);
    if (!value) return std::nullopt;
    const bool is_x = numbers++ % 2 == 0;
    if (numbers == 1) x0 = value, outline.x = token;
    if (numbers == 2) y0 = value, outline.y = token;
    outline.relative += Decimal(Quantized(*value - (is_x ? *x0 : *y0))) + " ";
  }
  if (numbers < 2 || numbers % 2 != 0) return std::nullopt;
  return outline;
}

// Where definitions lie: each element of these kinds from its start to its
// end tag.
std::vector<std::pair<std::size_t, std::size_t>> DefinitionSpans(std::string_view svg) {
  std::vector<std::pair<std::size_t, std::size_t>> spans;
  for (const std::string_view name : {"defs", "clipPath", "mask", "pattern", "symbol"}) {
    const std::string open = "<" + std::string(name), close = "</" + std::string(name) + ">";
    for (std::size_t at = svg.find(open); at != std::string_view::npos; at = svg.find(open, at + 1)) {
      const char next = at + open.size() < svg.size() ? svg[at + open.size()] : '>';
      if (next != ' ' && next != '>' && next != '/') continue;
      const std::size_t end = svg.find(close, at);
      spans.emplace_back(at, end == std::string_view::npos ? svg.size() : end);
    }
  }
  return spans;
}

// One path of the body that may be shared.
struct TPlaced {
  std::size_t begin, end;  // the element's bytes
  std::string key;         // style, then outline
  TOutline outline;
  std::string_view style;
};

}  // namespace

std::string ShareRepeatedShapes(std::string_view svg) {
  if (svg.find(" id=\"shape") != std::string_view::npos) return std::string(svg);
  const auto spans = DefinitionSpans(svg);
  const auto inside = [&](std::size_t at) {
    for (const auto& [begin, end] : spans) {
      if (at > begin && at < end) return true;
    }
    return false;
  };
  std::vector<TPlaced> placed;
  std::map<std::string, int> counts;
  for (std::size_t at = svg.find(kPathLead); at != std::string_view::npos; at = svg.find(kPathLead, at + 1)) {
    if (inside(at)) continue;
    const std::size_t style_start = at + kPathLead.size();
    const std::size_t style_end = svg.find('"', style_start);
    if (style_end == std::string_view::npos || svg.compare(style_end, 5, "\" d=\"") != 0) continue;
    const std::size_t d_start = style_end + 5;
    const std::size_t d_end = svg.find('"', d_start);
    if (d_end == std::string_view::npos || svg.compare(d_end, 3, "\"/>") != 0) continue;
    const std::optional<TOutline> outline = OutlineOf(svg.substr(d_start, d_end - d_start));
    if (!outline) continue;
    const std::string_view style = svg.substr(style_start, style_end - style_start);
    TPlaced path{at, d_end + 3, std::string(style) + "\n" + outline->relative, *outline, style};
    ++counts[path.key];
    placed.push_back(std::move(path));
  }
  std::map<std::string, std::string> ids;  // key -> id, for the shapes that recur
  std::string definitions;
  for (const TPlaced& path : placed) {
    if (counts[path.key] < 2 || ids.contains(path.key)) continue;
    const std::string id = "shape" + std::to_string(ids.size() + 1);
    ids.emplace(path.key, id);
    std::string relative = path.outline.relative;
    if (!relative.empty()) relative.pop_back();
    definitions += "<path id=\"" + id + "\" style=\"" + std::string(path.style) + "\" d=\"" + relative + "\"/>\n";
  }
  if (ids.empty()) return std::string(svg);
  std::string out;
  out.reserve(svg.size());
  std::size_t copied = 0;
  for (const TPlaced& path : placed) {
    const auto id = ids.find(path.key);
    if (id == ids.end()) continue;
    out.append(svg.substr(copied, path.begin - copied));
    out += "<use href=\"#" + id->second + "\" x=\"" + std::string(path.outline.x) + "\" y=\"" +
           std::string(path.outline.y) + "\"/>";
    copied = path.end;
  }
  out.append(svg.substr(copied));
  // The definitions open the document's first <defs>, or a <defs> of their own.
  const std::size_t defs = out.find("<defs>");
  if (defs != std::string::npos) {
    out.insert(defs + 6, "\n" + definitions);
  } else {
    const std::size_t open = out.find("<svg");
    const std::size_t close = open == std::string::npos ? std::string::npos : out.find('>', open);
    if (close == std::string::npos || out[close - 1] == '/') return std::string(svg);
    out.insert(close + 1, "<defs>\n" + definitions + "</defs>");
  }
  return out;
}

}  // namespace velmora::present
