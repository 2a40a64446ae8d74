#include "core/LongOperation.h"

#include <gtest/gtest.h>

#include "core/TestHost.h"
#include "core/Workspace.h"

namespace pelora {
namespace {

TEST(LongOperation, AbortSeenAtTheNextStepAndTimeReported) {
  Workspace ws;
  TestHost host;
  int steps = 0;
  {
    LongOperation op(ws, host, "Working");
    op.ProgressMax(3);
    host.OnProcessEvents = [&](int) {
      if (++steps == 2) ws.AbortProcess = true;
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

}  // namespace
}  // namespace pelora
