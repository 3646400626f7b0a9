#pragma once
// The whole content of a file, byte for byte, for a test to compare; empty
// when the file cannot be read.

#include <fstream>
#include <iterator>
#include <string>

namespace velmora::support {

inline std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace velmora::support
