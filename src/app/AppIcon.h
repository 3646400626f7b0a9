#pragma once

#include <QIcon>

namespace velmora {

// The window icon: the installed theme icon, or the same picture drawn here
// when the icon is not installed.
QIcon AppIcon();

}  // namespace velmora
