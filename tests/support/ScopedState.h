// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Process-wide state a test changes for a while: the working folder and the number of
// OpenMP threads. The guard puts the old value back however the test leaves the scope,
// a failed ASSERT or an exception included, so the next test in the binary starts clean.
#include <omp.h>

#include <filesystem>

namespace pelora::test {

// Works in folder until the end of the scope.
class ScopedWorkingFolder {
 public:
  explicit ScopedWorkingFolder(const std::filesystem::path& folder)
      : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~ScopedWorkingFolder() {
    std::error_code ec;
    std::filesystem::current_path(previous_, ec);
  }
  ScopedWorkingFolder(const ScopedWorkingFolder&) = delete;
  ScopedWorkingFolder& operator=(const ScopedWorkingFolder&) = delete;

 private:
  std::filesystem::path previous_;
};

// Keeps the OpenMP thread count of the moment and gives it back at the end of the scope;
// Set changes it in between as often as the test likes.
class ScopedThreadCount {
 public:
  ScopedThreadCount() : previous_(omp_get_max_threads()) {}
  explicit ScopedThreadCount(int threads) : ScopedThreadCount() { Set(threads); }
  ~ScopedThreadCount() { omp_set_num_threads(previous_); }
  ScopedThreadCount(const ScopedThreadCount&) = delete;
  ScopedThreadCount& operator=(const ScopedThreadCount&) = delete;
  void Set(int threads) { omp_set_num_threads(threads); }

 private:
  int previous_;
};

}  // namespace pelora::test
