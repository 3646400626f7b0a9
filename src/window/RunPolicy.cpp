#include "RunPolicy.h"

#include <new>

#include "numeric/Failure.h"

namespace velmora {

TRunOutcome RunHandler(TWindowOps& window, const std::function<void()>& handler) {
  try {
    handler();
    return TRunOutcome::Completed;
  } catch (const EProgramEnded&) {
    return TRunOutcome::Ended;
  } catch (const EFailure& failure) {
    window.ShowError(ErrorBoxText(failure.what()));
  } catch (const std::bad_alloc&) {
    window.ShowError(ErrorBoxText(kOutOfMemory));
  }
  return TRunOutcome::Failed;
}

}  // namespace velmora
