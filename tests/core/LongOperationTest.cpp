// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/LongOperation.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/Workspace.h"
#include "support/TestHost.h"

namespace pelora {
namespace {

TEST(LongOperation, AbortSeenAtTheNextStepAndTimeReported) {
  Workspace ws;
  TestHost host;
  int steps = 0;
  {
    LongOperation op(ws.User.Format, ws.Process, host, "Working");
    op.ProgressMax(3);
    host.OnProcessEvents = [&](int) {
      if (++steps == 2) ws.Process.AbortProcess = true;
    };
    EXPECT_FALSE(op.Step(1));
    EXPECT_TRUE(op.Step(2));
    op.Finish();
  }
  ASSERT_FALSE(host.TimesUsed.empty());
  EXPECT_EQ(host.TimesUsed.back().rfind("Time used for this process: ", 0), 0u);
  EXPECT_EQ(host.States.front(), "Working");
  EXPECT_EQ(host.States.back(), "Finished");
}

TEST(LongOperation, TimeUsedTextHasOneDecimalInTheUsersSeparator) {
  EXPECT_EQ(TimeUsedText(12.34, '.'), "Time used for this process: 12.3");
  EXPECT_EQ(TimeUsedText(0.05, ','), "Time used for this process: 0,1");
}

// The user's time in a question moves the operation's start forward by that time, once
// also for a window that asks through two others, and only while the operation runs.
TEST(LongOperation, TimeInQuestionsIsLeftOutOnce) {
  Workspace ws;
  TestHost host;
  host.InDialog = [] { std::this_thread::sleep_for(std::chrono::milliseconds(100)); };
  PathRepairQuestion q;
  q.TilesMissing = q.LibraryMissing = true;
  host.FolderAnswers.push_back("/new/tiles");
  host.OpenAnswers.push_back({"/new/lib.txt"});
  {
    LongOperation op(ws.User.Format, ws.Process, host, "Loading project");
    const double start = ws.Process.ProcessStartTime, before = NowSeconds();
    EXPECT_EQ(host.RepairProjectPaths(q).TileFolder, "/new/tiles");
    const double inDialogs = NowSeconds() - before, moved = ws.Process.ProcessStartTime - start;
    EXPECT_GE(moved, 0.19);
    EXPECT_LE(moved, inDialogs);
  }
  const double after = ws.Process.ProcessStartTime;
  host.ConfirmAnswers.push_back(true);
  host.Confirm("Overwrite?");  // no operation runs: nothing moves
  EXPECT_EQ(ws.Process.ProcessStartTime, after);
}

}  // namespace
}  // namespace pelora
