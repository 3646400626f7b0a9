#pragma once
// The one place where a run's failures are caught: the window's event
// dispatch and the tests' recorder both run a handler through it, so a
// failure reads the same wherever it happens.

#include <exception>
#include <functional>

#include "WindowOps.h"

namespace velmora {

// Thrown by an EndProgram that cannot end the process itself (the recorder,
// the Qt window inside its dispatch): the run
// stops where the program would end. Only RunHandler catches it.
class EProgramEnded : public std::exception {
 public:
  const char* what() const noexcept override { return "program ended"; }
};

enum class TRunOutcome { Completed, Failed, Ended };

// Runs `handler`. A failure (or running out of memory) is shown with
// ShowError(ErrorBoxText(message)) on `window` and gives Failed; an ended
// program gives Ended, and the caller ends what it must.
TRunOutcome RunHandler(TWindowOps& window, const std::function<void()>& handler);

}  // namespace velmora
