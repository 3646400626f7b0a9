#pragma once
// Small ASCII rules the readers and file-name checks share: trimming,
// lower-casing and case-blind suffixes, independent of the C locale.

#include <algorithm>
#include <string>
#include <string_view>

namespace velmora {

constexpr bool IsSpaceOrTab(char c) { return c == ' ' || c == '\t'; }

// `text` without the spaces and tabs at either end.
constexpr std::string_view TrimSpaceTab(std::string_view text) {
  while (!text.empty() && IsSpaceOrTab(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpaceOrTab(text.back())) text.remove_suffix(1);
  return text;
}

// `text` without the spaces (only) at either end.
constexpr std::string_view TrimSpaces(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// A-Z to a-z; every other byte, UTF-8 included, unchanged.
constexpr char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

inline std::string AsciiLower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) { return AsciiLower(c); });
  return lower;
}

// Whether `text` ends with `suffix` when A-Z count as a-z in both.
constexpr bool EndsWithIgnoringCase(std::string_view text, std::string_view suffix) {
  if (text.size() < suffix.size()) return false;
  const std::string_view tail = text.substr(text.size() - suffix.size());
  return std::equal(tail.begin(), tail.end(), suffix.begin(),
                    [](char a, char b) { return AsciiLower(a) == AsciiLower(b); });
}

}  // namespace velmora
