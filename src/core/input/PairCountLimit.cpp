#include "input/PairCountLimit.h"

namespace velmora {

std::string TooManyPairsMessage(std::int64_t count, std::int32_t most) {
  return "The file holds " + std::to_string(count) + " pairs; at most " + std::to_string(most) + " can be read";
}

}  // namespace velmora
