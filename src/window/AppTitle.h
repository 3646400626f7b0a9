#pragma once
// The title of the window and of its boxes, taken from the executable's name.

#include <string>

namespace velmora {

// The application title of an executable path: its file name without the
// directory, cut at the first full stop, every character after the first in
// lower case ("/opt/DataPlot.exe" gives "Dataplot").
std::string ApplicationTitle(const std::string& executable_path);

}  // namespace velmora
