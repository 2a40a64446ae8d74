// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// CLI11's checks of named files, with the name read as UTF-8 (CLI11's own read it in the
// system's narrow encoding, the ANSI code page on Windows), and its messages.
#include <CLI/CLI.hpp>
#include <filesystem>
#include <string>

#include "core/platform/Platform.h"

namespace pelora {

namespace path_check {

inline std::filesystem::file_type TypeOf(const std::string& name) {
  std::error_code ec;
  const std::filesystem::file_status s = std::filesystem::status(platform::PathFromUtf8(name), ec);
  return ec ? std::filesystem::file_type::not_found : s.type();
}

inline bool Missing(std::filesystem::file_type t) {
  return t == std::filesystem::file_type::not_found || t == std::filesystem::file_type::none;
}

}  // namespace path_check

inline const CLI::Validator ExistingFile(
    [](std::string& name) -> std::string {
      const auto t = path_check::TypeOf(name);
      if (path_check::Missing(t)) return "File does not exist: " + name;
      if (t == std::filesystem::file_type::directory)
        return "File is actually a directory: " + name;
      return {};
    },
    "FILE");

inline const CLI::Validator ExistingDirectory(
    [](std::string& name) -> std::string {
      const auto t = path_check::TypeOf(name);
      if (path_check::Missing(t)) return "Directory does not exist: " + name;
      if (t != std::filesystem::file_type::directory)
        return "Directory is actually a file: " + name;
      return {};
    },
    "DIR");

}  // namespace pelora
