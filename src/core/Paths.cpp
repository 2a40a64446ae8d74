// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Paths.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace pelora {

std::string ChangeExtension(const std::string& path, const std::string& ext) {
  fs::path p(path);
  p.replace_extension(ext.empty() ? "" : "." + ext);
  return p.string();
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
  return fs::path(FileNameOf(path)).stem().string();
}

std::string ExtensionOf(const std::string& path) {
  return fs::path(FileNameOf(path)).extension().string();
}

std::string ExpandFileName(const std::string& path) {
  if (path.empty()) return path;
  return fs::absolute(path).lexically_normal().string();
}

}  // namespace pelora
