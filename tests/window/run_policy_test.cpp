// The one run policy: what a handler's end shows on the window and what the
// caller is told, running out of memory included.

#include <gtest/gtest.h>

#include <new>

#include "Recorder.h"
#include "RunPolicy.h"
#include "numeric/Failure.h"

namespace velmora {
namespace {

using support::Log;

TEST(RunHandler, TellsHowTheHandlerEnded) {
  support::TRecorder window;
  EXPECT_EQ(RunHandler(window, [&] { window.SetCountText("n=1"); }), TRunOutcome::Completed);
  EXPECT_EQ(RunHandler(window, [] { Fail("Invalid numeric input"); }), TRunOutcome::Failed);
  EXPECT_EQ(RunHandler(window, [&] { window.EndProgram(); }), TRunOutcome::Ended);
  EXPECT_EQ(window.log, (Log{"count n=1", "error Invalid numeric input.", "end"}));
}

TEST(RunHandler, OutOfMemoryIsAFailureWithItsMessage) {
  support::TRecorder window;
  EXPECT_EQ(RunHandler(window, [] { throw std::bad_alloc(); }), TRunOutcome::Failed);
  EXPECT_EQ(window.log, Log{"error Not enough memory for the data set."});
}

}  // namespace
}  // namespace velmora
