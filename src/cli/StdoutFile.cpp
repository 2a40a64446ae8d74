// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/StdoutFile.h"

#include <cstdio>

#include "core/Errors.h"

namespace pelora {

void SaveTextOrPrint(const TextWriter& text, const std::string& path) {
  if (!IsStdoutName(path)) {
    text.Save(path);
    return;
  }
  const std::string bytes = text.Encoded();
  if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() ||
      std::fflush(stdout) != 0)
    throw IoError("standard output: the text could not be written");
}

}  // namespace pelora
