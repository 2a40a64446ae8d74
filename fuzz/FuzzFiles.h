// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Helpers of the fuzz targets whose readers take a path: one folder per process
// under /tmp, emptied before each input, and the input cut into the files of one
// case. Parts are separated by the line "--8<--" (kPartSeparator), so a seed is
// the files of a case joined with that line between them.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace pelora::fuzz {

inline constexpr std::string_view kPartSeparator = "\n--8<--\n";

// The input cut at each separator, at most `count` parts; missing parts are empty.
inline std::vector<std::string> SplitParts(const std::uint8_t* data, std::size_t size,
                                           std::size_t count) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> parts;
  std::size_t a = 0;
  while (parts.size() + 1 < count) {
    const std::size_t b = text.find(kPartSeparator, a);
    if (b == std::string_view::npos) break;
    parts.emplace_back(text.substr(a, b - a));
    a = b + kPartSeparator.size();
  }
  parts.emplace_back(a <= text.size() ? text.substr(a) : std::string_view());
  parts.resize(count);
  return parts;
}

// The folder of this process, made on first use and emptied on every call; it goes
// when the process ends normally.
inline const std::string& FreshFolder() {
  static const std::string folder = [] {
    const std::string f =
        (std::filesystem::temp_directory_path() / ("pelora-fuzz-" + std::to_string(::getpid())))
            .string() +
        "/";
    std::filesystem::create_directories(f);
    static struct Remover {
      std::string path;
      ~Remover() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
      }
    } remover{f};
    return f;
  }();
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(folder, ec))
    std::filesystem::remove_all(e.path(), ec);
  return folder;
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) __builtin_trap();
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size())
    __builtin_trap();
  std::fclose(f);
}

// Every "$DIR/" of a text becomes the process's folder, so a seed can name its own files.
inline std::string WithFolder(std::string text, const std::string& folder) {
  const std::string key = "$DIR/";
  for (std::size_t at = text.find(key); at != std::string::npos;
       at = text.find(key, at + folder.size()))
    text.replace(at, key.size(), folder);
  return text;
}

}  // namespace pelora::fuzz
