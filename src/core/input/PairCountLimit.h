#pragma once
// The refusal of an input announcing or holding more pairs than a reader was
// allowed to keep: the same words from every reader.

#include <cstdint>
#include <string>

namespace velmora {

// The failure of a file holding more pairs than `most`.
std::string TooManyPairsMessage(std::int64_t count, std::int32_t most);

}  // namespace velmora
