// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A fresh folder per test, removed afterwards; tests run in parallel.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/platform/Platform.h"

namespace pelora::test {

class TempDir {
 public:
  TempDir() {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("pelora-test-" + std::to_string(platform::ProcessId()) + "-" +
             std::to_string(counter++) + "-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  // Names with forward slashes everywhere, as the tests build them, on Windows too.
  // The path of a name inside the folder (folders above it are created).
  // Names in UTF-8, as the program holds them.
  std::string operator/(const std::string& name) const {
    auto p = path_ / platform::PathFromUtf8(name);
    std::filesystem::create_directories(p.parent_path());
    return Generic(p);
  }
  std::string Path() const { return Generic(path_) + "/"; }

 private:
  static std::string Generic(const std::filesystem::path& p) {
    const std::u8string u = p.generic_u8string();
    return std::string(u.begin(), u.end());
  }
  std::filesystem::path path_;
};

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(platform::PathFromUtf8(path), std::ios::binary) << bytes;
}
inline void WriteFloats(const std::string& path, const std::vector<float>& v) {
  std::ofstream(platform::PathFromUtf8(path), std::ios::binary)
      .write(reinterpret_cast<const char*>(v.data()), static_cast<std::streamsize>(v.size() * 4));
}
inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(platform::PathFromUtf8(path), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace pelora::test
