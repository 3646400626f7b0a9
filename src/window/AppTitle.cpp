#include "AppTitle.h"

#include "text/Ascii.h"

namespace velmora {

std::string ApplicationTitle(const std::string& executable_path) {
  std::string name = executable_path.substr(executable_path.find_last_of('/') + 1);
  name = name.substr(0, name.find('.'));
  for (std::size_t i = 1; i < name.size(); ++i) {
    name[i] = AsciiLower(name[i]);
  }
  return name;
}

}  // namespace velmora
