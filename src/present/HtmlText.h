#pragma once
// Text placed in an HTML page: escaped for element content and attribute
// values alike, with bytes that are not UTF-8 replaced.

#include <string>
#include <string_view>

namespace velmora::present {

// `text` as UTF-8 (invalid bytes as U+FFFD) with &, <, >, " and ' as
// character references, control characters other than tab and line feed as
// \xNN (C0 and DEL) or \uNNNN (C1), and noncharacters as U+FFFD: the same
// text in content and in a quoted attribute, and no parse error.
std::string HtmlEscaped(std::string_view text);

}  // namespace velmora::present
