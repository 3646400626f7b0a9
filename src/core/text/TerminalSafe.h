#pragma once
// Texts from a file or the command line as a message quotes them: nothing in
// them can move the cursor, recolour or clear a terminal.

#include <string>
#include <string_view>

namespace velmora {

// `text` with each control byte (below 0x20, and 0x7F) written as `\xNN` in
// upper-case hex, a NUL included, and each byte that starts no well-formed
// UTF-8 sequence replaced by U+FFFD.
std::string TerminalSafe(std::string_view text);

}  // namespace velmora
