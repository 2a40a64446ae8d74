// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/ProgressTapHost.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/LongOperation.h"
#include "support/TestHost.h"

namespace pelora {
namespace {

// The tap passes state, progress and questions on and tells its listener of each step;
// a question asked through it moves the running operation's clock once, also when the
// host below pauses the same clock.
TEST(ProgressTapHost, PassesEverythingOnAndTellsEachStep) {
  Workspace ws;
  TestHost inner;
  std::vector<ProgressStep> heard;
  ProgressTapHost tap(inner, [&](const ProgressStep& s) { heard.push_back(s); });
  inner.InDialog = [] { std::this_thread::sleep_for(std::chrono::milliseconds(60)); };
  inner.ConfirmAnswers.push_back(true);
  ClockPausedInDialogs innerClock(inner, ws.Process.ProcessStartTime);
  {
    LongOperation op(ws.User.Format, ws.Process, tap, "Matching tile 0");
    op.ProgressMax(3);
    EXPECT_FALSE(op.Step(2));
    const double start = ws.Process.ProcessStartTime, before = NowSeconds();
    tap.Message("m");
    EXPECT_TRUE(tap.Confirm("c"));
    const double inDialogs = NowSeconds() - before, moved = ws.Process.ProcessStartTime - start;
    EXPECT_GE(moved, 0.11);
    EXPECT_LE(moved, inDialogs);
    op.Finish();
  }
  EXPECT_EQ(inner.Messages, std::vector<std::string>{"m"});
  EXPECT_EQ(inner.Questions, std::vector<std::string>{"c"});
  EXPECT_EQ(inner.States.front(), "Matching tile 0");
  EXPECT_EQ(inner.ProgressMax, 3);
  EXPECT_GE(inner.ProcessEventsCalls, 1);
  ASSERT_GE(heard.size(), 3u);
  EXPECT_EQ(heard[2].State, "Matching tile 0");
  EXPECT_EQ(heard[2].Position, 2);
  EXPECT_EQ(heard[2].Max, 3);
  EXPECT_EQ(heard.back().State, "Finished");
}

}  // namespace
}  // namespace pelora
