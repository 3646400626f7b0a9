#include "WindowOps.h"

#include <cassert>

#include "WindowRecord.h"

namespace velmora {

void SetWindow(TWindowOps& window) { WindowRecord.window = &window; }

TWindowOps& Window() {
  assert(WindowRecord.window != nullptr);
  return *WindowRecord.window;
}

}  // namespace velmora
