#include "input/ReadError.h"

#include <cstring>

namespace velmora {

std::string SystemErrorWords(int error_code) {
  // strerrordesc_np is strerror without the locale's translation.
  if (const char* text = strerrordesc_np(error_code)) return text;
  return "Unknown error " + std::to_string(error_code);
}

}  // namespace velmora
