// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "-" as an output file name: the text goes to standard output, as other tools of the
// shell take it (`probmap --csv - | head`).
#include <string>

#include "core/TextFile.h"

namespace pelora {

inline bool IsStdoutName(const std::string& path) {
  return path == "-";
}

// The same bytes the file would hold, to standard output for "-"; the file otherwise.
// IoError when standard output refuses them (a closed pipe).
void SaveTextOrPrint(const TextWriter& text, const std::string& path);

}  // namespace pelora
