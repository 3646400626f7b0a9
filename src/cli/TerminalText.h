#pragma once
// Texts the companion writes to a terminal: names from files and the command
// line can neither move the cursor nor reorder what follows them.

#include <string>
#include <string_view>

namespace velmora::cli {

// TerminalSafe(text) (control bytes as \xNN, invalid UTF-8 as U+FFFD) with
// each bidirectional embedding, override and isolate control (U+202A to
// U+202E, U+2066 to U+2069) written as \uNNNN in upper-case hex. A text
// already made safe comes back unchanged.
std::string TerminalText(std::string_view text);

}  // namespace velmora::cli
