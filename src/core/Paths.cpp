// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Paths.h"
#include "core/platform/Platform.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace pelora {

std::string ChangeExtension(const std::string& path, const std::string& ext) {
  fs::path p = platform::PathFromUtf8(path);
  p.replace_extension(ext.empty() ? "" : "." + ext);
  return platform::Utf8FromPath(p);
}

std::string FolderOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::string FileNameOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string StemOf(const std::string& path) {
  return platform::Utf8FromPath(platform::PathFromUtf8(FileNameOf(path)).stem());
}

std::string ExtensionOf(const std::string& path) {
  return platform::Utf8FromPath(platform::PathFromUtf8(FileNameOf(path)).extension());
}

std::string ExpandFileName(const std::string& path) {
  if (path.empty()) return path;
  return platform::Utf8FromPath(fs::absolute(platform::PathFromUtf8(path)).lexically_normal());
}

}  // namespace pelora
