// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The library in memory written back as a reference spectra file, so that edits
// of the parameters and added map spectra outlive the run: the key lines of every
// reference, the header and one row per wavenumber of any reference (a reference
// without a point at a row's wavenumber has an empty cell there). The values are
// those in memory, so the file's "SpectroscopyMode=" names the mode the library is
// held in (SpecRefConvMode). Numbers are written with a decimal point.
#include <string>

#include "core/Workspace.h"

namespace pelora {

// The file's text (Windows-1252, CR LF). RangeError without a library; ConvertError
// for a heading that holds a tab or a key text, which the loader could not read back.
std::string RefSpecFileText(const ReferenceLibrary& library);
// Writes the text whole under `path` (never half a file where a good one stood). The
// written file is read back by the loader and compared with the library in memory
// before it replaces anything: ConvertError naming `path` and the difference, and
// the old file untouched, when it would not load as it was.
void WriteRefSpecFile(const ReferenceLibrary& library, const std::string& path);

}  // namespace pelora
