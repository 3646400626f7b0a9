#pragma once
// The prediction columns (models) a study names: each --calc value is a
// header name, else a comma-separated list of names, else a shell-style
// pattern on the header names.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// Whether `name` matches the shell-style `pattern`: `*` any run of bytes,
// `?` one byte, `[...]` one of a set of bytes (ranges `a-z`, `!` or `^` first
// for its complement); `\` takes the next byte literally.
bool MatchesPattern(std::string_view pattern, std::string_view name);

struct TModelColumns {
  std::vector<std::size_t> columns;  // 0-based header positions, in the order asked
  std::optional<std::string> problem;
};

// Resolves each of `asked` on `headers`, in order: all digits, the column of
// that number from 1 (as for --expr); a header that equals it; else its
// comma-separated names, each a header; else a pattern, whose matches
// come in header order and never include the columns in `excluded` (the expr,
// set and id columns). A column named twice, a name or pattern that matches
// nothing (the problem lists the headers), or a model that is an excluded
// column is a problem.
TModelColumns ResolveModels(const std::vector<std::string>& headers, const std::vector<std::string>& asked,
                            const std::vector<std::size_t>& excluded);

}  // namespace velmora
