#include "window/AppTitle.h"

namespace velmora {

std::string ApplicationTitle(const std::string& executable_path) {
  std::string name = executable_path.substr(executable_path.find_last_of('/') + 1);
  name = name.substr(0, name.find('.'));
  for (std::size_t i = 1; i < name.size(); ++i) {
    if (name[i] >= 'A' && name[i] <= 'Z') name[i] = static_cast<char>(name[i] - 'A' + 'a');
  }
  return name;
}

}  // namespace velmora
