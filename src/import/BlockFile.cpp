// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/BlockFile.h"

#include <cerrno>
#include <system_error>

#include "core/Checks.h"
#include "core/Errors.h"
#include "core/platform/Platform.h"

namespace pelora {

BlockFile::BlockFile(const std::string& path) : path_(path) {
  RefuseNonFile(path);
  in_.open(platform::PathFromUtf8(path), std::ios::binary);
  if (!in_)
    throw IoError(FileMessage(path, "cannot be opened: " + std::generic_category().message(errno)));
  in_.seekg(0, std::ios::end);
  const std::streamoff length = in_.tellg();
  if (length < 0) throw IoError(FileMessage(path, "its length cannot be read"));
  size_ = static_cast<std::uintmax_t>(length);
}

void BlockFile::ReadAt(std::uintmax_t offset, void* out, std::size_t count) {
  if (offset > size_ || count > size_ - offset)
    throw IoError(FileMessage(path_, std::to_string(size_) + " bytes is less than the " +
                                         std::to_string(offset + count) + " bytes needed"));
  if (count == 0) return;
  in_.clear();
  in_.seekg(static_cast<std::streamoff>(offset));
  if (!in_.read(static_cast<char*>(out), static_cast<std::streamsize>(count)))
    throw IoError(FileMessage(path_, "could not be read at byte " + std::to_string(offset)));
}

}  // namespace pelora
