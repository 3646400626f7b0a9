#pragma once
// Well-formed UTF-8 by the table of RFC 3629: the check of a text (file names
// in the JSON line) and its repair (texts drawn in the figure).

#include <string>
#include <string_view>

namespace velmora {

// Whether `text` is well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF).
bool IsUtf8(std::string_view text);

// `text` with each byte that starts no well-formed sequence replaced by
// U+FFFD; well-formed sequences are kept as they are.
std::string AsUtf8(std::string_view text);

}  // namespace velmora
