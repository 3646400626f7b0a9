#pragma once
// Writes a small data file for a window test into the temporary directory.

#include <filesystem>
#include <fstream>
#include <string>

namespace velmora::testing {

// Writes `bytes` to velmora-PREFIX-NAME in the temporary directory; returns its path.
inline std::string TempFile(const std::string& prefix, const std::string& name, const std::string& bytes) {
  const std::string path = (std::filesystem::temp_directory_path() / ("velmora-" + prefix + "-" + name)).string();
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

}  // namespace velmora::testing
