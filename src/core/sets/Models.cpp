#include "sets/Models.h"

#include <algorithm>

#include "text/TerminalSafe.h"

namespace velmora {

namespace {

// One `[...]` set at the start of `pattern` (after its `[`) against `c`: the
// bytes it takes, or 0 when it does not close (then `[` is literal).
std::size_t MatchSet(std::string_view pattern, char c, bool& matched) {
  std::size_t i = 0;
  const bool complement = i < pattern.size() && (pattern[i] == '!' || pattern[i] == '^');
  if (complement) ++i;
  bool found = false;
  bool first = true;
  while (i < pattern.size() && (first || pattern[i] != ']')) {
    first = false;
    char low = pattern[i];
    if (low == '\\' && i + 1 < pattern.size()) low = pattern[++i];
    char high = low;
    if (i + 2 < pattern.size() && pattern[i + 1] == '-' && pattern[i + 2] != ']') {
      high = pattern[i + 2];
      if (high == '\\' && i + 3 < pattern.size()) high = pattern[++i + 2];
      i += 2;
    }
    const auto u = static_cast<unsigned char>(c);
    if (static_cast<unsigned char>(low) <= u && u <= static_cast<unsigned char>(high)) found = true;
    ++i;
  }
  if (i >= pattern.size()) return 0;
  matched = found != complement;
  return i + 1;
}

}  // namespace

bool MatchesPattern(std::string_view pattern, std::string_view name) {
  // Iterative matching with one star to fall back to: linear enough for
  // header names.
  std::size_t p = 0, n = 0;
  std::size_t star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = ++p;
      resume = n;
      continue;
    }
    if (p < pattern.size()) {
      const char c = pattern[p];
      if (c == '?') {
        ++p, ++n;
        continue;
      }
      if (c == '[') {
        bool matched = false;
        const std::size_t taken = MatchSet(pattern.substr(p + 1), name[n], matched);
        if (taken != 0) {
          if (matched) {
            p += 1 + taken, ++n;
            continue;
          }
        } else if (name[n] == '[') {
          ++p, ++n;
          continue;
        }
      } else {
        const bool escaped = c == '\\' && p + 1 < pattern.size();
        const char literal = escaped ? pattern[p + 1] : c;
        if (literal == name[n]) {
          p += escaped ? 2 : 1, ++n;
          continue;
        }
      }
    }
    if (star == std::string_view::npos) return false;
    p = star;
    n = ++resume;
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

namespace {

std::string HeaderList(const std::vector<std::string>& headers) {
  std::string text;
  for (std::size_t i = 0; i < headers.size(); ++i) {
    if (i > 0) text += ", ";
    text += headers[i].empty() ? "\"\"" : TerminalSafe(headers[i]);
  }
  return text;
}

std::optional<std::size_t> Find(const std::vector<std::string>& headers, std::string_view name) {
  const auto it = std::find(headers.begin(), headers.end(), name);
  if (it == headers.end()) return std::nullopt;
  return static_cast<std::size_t>(it - headers.begin());
}

}  // namespace

TModelColumns ResolveModels(const std::vector<std::string>& headers, const std::vector<std::string>& asked,
                            const std::vector<std::size_t>& excluded) {
  TModelColumns result;
  const auto is_excluded = [&](std::size_t c) {
    return std::find(excluded.begin(), excluded.end(), c) != excluded.end();
  };
  const auto add = [&](std::size_t column) {
    if (std::find(result.columns.begin(), result.columns.end(), column) != result.columns.end()) {
      result.problem = "the model " + TerminalSafe(headers[column]) + " is named twice";
      return false;
    }
    if (is_excluded(column)) {
      result.problem =
          "the column " + TerminalSafe(headers[column]) + " cannot be a model and the expr, set or id column";
      return false;
    }
    result.columns.push_back(column);
    return true;
  };
  for (const std::string& value : asked) {
    // All digits: a column number from 1, as for --expr.
    if (!value.empty() && std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      const std::size_t digits = value.find_first_not_of('0');
      const std::string_view number = digits == std::string::npos ? "0" : std::string_view(value).substr(digits);
      if (number == "0" || number.size() > 9 || std::stoul(std::string(number)) > headers.size()) {
        result.problem = "--calc " + value + " names no column (the columns: " + HeaderList(headers) + ")";
        return result;
      }
      if (!add(std::stoul(std::string(number)) - 1)) return result;
      continue;
    }
    if (const std::optional<std::size_t> exact = Find(headers, value)) {
      if (!add(*exact)) return result;
      continue;
    }
    if (value.find(',') != std::string::npos) {
      std::vector<std::size_t> listed;
      std::string_view rest = value;
      bool all = true;
      while (true) {
        const std::size_t comma = rest.find(',');
        const std::optional<std::size_t> column = Find(headers, rest.substr(0, comma));
        if (!column) {
          all = false;
          break;
        }
        listed.push_back(*column);
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
      }
      if (all) {
        for (const std::size_t column : listed) {
          if (!add(column)) return result;
        }
        continue;
      }
    }
    bool any = false;
    for (std::size_t c = 0; c < headers.size(); ++c) {
      if (is_excluded(c) || !MatchesPattern(value, headers[c])) continue;
      any = true;
      if (!add(c)) return result;
    }
    if (!any) {
      result.problem = "--calc " + TerminalSafe(value) + " names no column (the columns: " + HeaderList(headers) + ")";
      return result;
    }
  }
  return result;
}

}  // namespace velmora
