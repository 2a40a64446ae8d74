// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/FolderBounds.h"

#include <filesystem>

#include "core/Errors.h"
#include "core/platform/Platform.h"

namespace fs = std::filesystem;

namespace pelora {

namespace {

std::string Resolved(const std::string& folder) {
  std::error_code ec;
  const fs::path p =
      fs::canonical(folder.empty() ? fs::path(".") : platform::PathFromUtf8(folder), ec);
  return ec ? std::string() : platform::Utf8FromPath(p);
}

}  // namespace

std::string ResolvedFolderOf(const std::string& path) {
  return Resolved(platform::Utf8FromPath(platform::PathFromUtf8(path).parent_path()));
}

bool LiesInOneOf(const std::string& path, const std::vector<std::string>& folders) {
  const fs::path name = platform::PathFromUtf8(path).filename();
  if (name.empty() || name == "." || name == "..") return false;
  const std::string own = ResolvedFolderOf(path);
  if (own.empty()) return false;
  for (const std::string& f : folders)
    if (Resolved(f) == own) return true;
  return false;
}

void CheckWrittenWithin(const std::string& file, const std::string& namedBy,
                        const std::vector<std::string>& folders, const std::string& which) {
  if (LiesInOneOf(file, folders)) return;
  throw IoError(FileMessage(file, "lies outside the folders that '" + namedBy + "' may write to (" +
                                      which + "), so nothing is written there"));
}

}  // namespace pelora
