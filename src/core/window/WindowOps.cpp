#include "window/WindowOps.h"

#include <cassert>

namespace velmora {

namespace {
TWindowOps* current_window = nullptr;
}

void SetWindow(TWindowOps& window) { current_window = &window; }

TWindowOps& Window() {
  assert(current_window != nullptr);
  return *current_window;
}

}  // namespace velmora
