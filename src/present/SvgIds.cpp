#include "SvgIds.h"

#include <set>

#include "HtmlText.h"
#include "SvgShapes.h"

namespace velmora::present {

namespace {

constexpr std::string_view kIdAttribute = " id=\"";

// Every value of an id attribute in `svg`.
std::set<std::string, std::less<>> DefinedIds(std::string_view svg) {
  std::set<std::string, std::less<>> ids;
  for (std::size_t at = svg.find(kIdAttribute); at != std::string_view::npos; at = svg.find(kIdAttribute, at + 1)) {
    const std::size_t start = at + kIdAttribute.size();
    const std::size_t end = svg.find('"', start);
    if (end == std::string_view::npos) break;
    ids.emplace(svg.substr(start, end - start));
  }
  return ids;
}

// One kind of place where an id is named: the text before it and the byte
// that ends it.
struct TIdPlace {
  std::string_view lead;
  char end;
};
constexpr TIdPlace kPlaces[] = {{" id=\"", '"'}, {"href=\"#", '"'}, {"url(#", ')'}};

}  // namespace

std::string PrefixSvgIds(std::string_view svg, std::string_view prefix) {
  const auto ids = DefinedIds(svg);
  std::string out;
  out.reserve(svg.size() + svg.size() / 16);
  std::size_t at = 0;
  while (at < svg.size()) {
    // The nearest place that names an id.
    std::size_t next = std::string_view::npos;
    const TIdPlace* place = nullptr;
    for (const TIdPlace& candidate : kPlaces) {
      const std::size_t found = svg.find(candidate.lead, at);
      if (found < next) next = found, place = &candidate;
    }
    if (!place) break;
    const std::size_t start = next + place->lead.size();
    const std::size_t end = svg.find(place->end, start);
    out.append(svg.substr(at, start - at));
    if (end == std::string_view::npos) {
      at = start;
      break;
    }
    const std::string_view id = svg.substr(start, end - start);
    if (ids.contains(id)) {
      out.append(prefix);
      out.push_back('-');
    }
    out.append(id);
    at = end;
  }
  out.append(svg.substr(at));
  return out;
}

std::string InlineSvg(std::string_view svg, std::string_view prefix, std::string_view title, std::string_view desc) {
  // The XML declaration has no place inside HTML.
  if (svg.starts_with("<?xml")) {
    const std::size_t end = svg.find("?>");
    svg.remove_prefix(end == std::string_view::npos ? svg.size() : end + 2);
    while (!svg.empty() && (svg.front() == '\n' || svg.front() == '\r')) svg.remove_prefix(1);
  }
  std::string text = PrefixSvgIds(ShareRepeatedShapes(svg), prefix);
  const std::size_t open = text.find("<svg");
  const std::size_t close = open == std::string::npos ? std::string::npos : text.find('>', open);
  if (close == std::string::npos) return text;
  const std::string title_id = std::string(prefix) + "-title";
  const std::string desc_id = std::string(prefix) + "-desc";
  const bool self_closing = close > 0 && text[close - 1] == '/';
  const std::size_t attributes_end = self_closing ? close - 1 : close;
  std::string head = " role=\"img\" aria-labelledby=\"" + title_id + " " + desc_id + "\"";
  std::string children = "<title id=\"" + title_id + "\">" + HtmlEscaped(title) + "</title><desc id=\"" + desc_id +
                         "\">" + HtmlEscaped(desc) + "</desc>";
  if (self_closing) {
    text.replace(attributes_end, 2, head + ">" + children + "</svg>");
  } else {
    text.insert(close + 1, children);
    text.insert(attributes_end, head);
  }
  return text;
}

}  // namespace velmora::present
