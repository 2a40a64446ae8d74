// SPDX-License-Identifier: GPL-3.0-or-later
// The folder lock that commits and recoveries of one folder take turns by: a second holder
// waits until the first lets it go, on every platform that has one, and leaves nothing in
// the folder behind.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "core/platform/Platform.h"
#include "support/TempDir.h"

namespace pelora {
namespace {

TEST(FolderLock, ASecondHolderWaitsForTheFirst) {
  test::TempDir dir;
  const std::string folder = dir / "Probe 3";
  std::filesystem::create_directories(folder);
  const platform::FileHandle first = platform::LockFolder(folder);
  ASSERT_NE(first, platform::kNoFile) << "this platform has a folder lock";
  std::atomic<bool> taken{false};
  std::thread second([&] {
    const platform::FileHandle h = platform::LockFolder(folder);
    taken = h != platform::kNoFile;
    if (h != platform::kNoFile) platform::Close(h);
  });
  // Not proof that it waits, but a second holder that did not would be caught here.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(taken);
  platform::Close(first);
  second.join();
  EXPECT_TRUE(taken);
  // Taken and let go several times in a row, and the folder holds what it held.
  for (int k = 0; k < 5; ++k) {
    const platform::FileHandle h = platform::LockFolder(folder);
    ASSERT_NE(h, platform::kNoFile) << k;
    platform::Close(h);
  }
  EXPECT_TRUE(std::filesystem::is_empty(folder));
}

}  // namespace
}  // namespace pelora
