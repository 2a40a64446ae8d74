// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CommitJournal.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>

#include "core/FolderBounds.h"
#include "core/Paths.h"
#include "core/platform/Platform.h"

namespace fs = std::filesystem;

namespace pelora {

namespace {

std::vector<std::string> Lines(const std::vector<std::uint8_t>& bytes) {
  std::vector<std::string> lines;
  std::string line;
  for (std::uint8_t b : bytes) {
    if (b == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
      line.clear();
    } else {
      line += static_cast<char>(b);
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

IoError NotPlain(const std::string& journal, const std::string& what) {
  return IoError(FileMessage(journal, "is not a plain file, so " + what +
                                          " is not finished from it; nothing was renamed"));
}

}  // namespace

std::vector<std::string> ReadJournalLines(const std::string& journal, const std::string& what) {
  // No symlink is followed and no folder or device opened: O_NONBLOCK keeps a fifo
  // from holding the load.
  const int fd = platform::OpenForReadingNoFollow(journal);
  if (fd < 0 && (errno == ELOOP || errno == EISDIR)) throw NotPlain(journal, what);
  if (fd < 0)
    throw IoError(FileMessage(journal, std::string("cannot be read: ") + std::strerror(errno)));
  if (!platform::IsRegularFile(fd)) {
    platform::Close(fd);
    throw NotPlain(journal, what);
  }
  std::vector<std::uint8_t> bytes;
  std::uint8_t buf[4096];
  for (;;) {
    const long n = platform::ReadSome(fd, buf, sizeof buf);
    if (n < 0) {
      const int err = errno;
      platform::Close(fd);
      throw IoError(FileMessage(journal, std::string("cannot be read: ") + std::strerror(err)));
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), buf, buf + n);
  }
  platform::Close(fd);
  return Lines(bytes);
}

bool IsPlainWholePath(const std::string& path) {
  const fs::path p = platform::PathFromUtf8(path);
  // Either separator on Windows: the journal holds names as the program built them.
  if (!p.is_absolute() || p.lexically_normal().generic_u8string() != p.generic_u8string())
    return false;
  for (const fs::path& part : p)
    if (part == ".." || part == ".") return false;
  return !p.filename().empty();
}

bool SameEntry(const std::string& a, const std::string& b) {
  return FileNameOf(a) == FileNameOf(b) && ResolvedFolderOf(a) == ResolvedFolderOf(b);
}

IoError JournalRefusal(const std::string& journal, const std::string& line,
                       const std::string& why) {
  return IoError(FileMessage(
      journal, "names '" + line + "', " + why + ", so it is not finished; nothing was renamed"));
}

}  // namespace pelora
