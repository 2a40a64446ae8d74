// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A copy of a reference spectra file in another spectroscopy mode, written into
// another folder under the same file name. The copy stays a usable library: the
// key lines are kept, the "SpectroscopyMode=" line names the new mode, and every
// reference value is converted from the loaded mode to the target mode with the
// guarded conversions (a transmission of 0 or below becomes an absorbance of 7,
// or 9 from "%T"). Headings, wavenumbers and empty cells stay as they are.
#include <optional>
#include <string>

#include "core/Host.h"
#include "core/Workspace.h"

namespace pelora {

// Filter of the open dialog of "Convert reference spectra between transmission and absorbance".
inline constexpr const char* kConvertRefSpectraFilter =
    "Convert reference spectra to new spectrum format (*.txt)|*.TXT";

struct RefSpecCopyRequest {
  std::string SourceFile;  // the file chosen in the conversion open dialog
  std::string TargetFolder;
  std::string FromMode;  // "The format of the loaded reference spectra": "A", "T", "%T"
  std::string ToMode;    // "The format the reference spectra shall be converted into"
};

// What the conversion window shows first: both groups on the mode of the loaded
// library's file (SpecRefRawMode), "A" when that is none of the three.
struct RefSpecCopyModes {
  std::string FromMode;
  std::string ToMode;
};
RefSpecCopyModes InitialRefSpecCopyModes(const ReferenceLibrary& library);

// The mode the file's own "SpectroscopyMode=" line states when it contradicts fromMode; nullopt
// when the line agrees or there is none. Values read in the wrong mode convert into nonsense
// without a word, so every front end asks before it goes on.
std::optional<std::string> ContradictedRefSpecMode(const std::string& file,
                                                   const std::string& fromMode);
// The conversion window's question for such a file; true to convert anyway.
bool ConfirmRefSpecFromMode(Host& host, const std::string& file, const std::string& fromMode);

// Writes the copy (creating the folder when needed) and returns its path. The copy is written whole
// (a failure leaves no partial file); the source is read and checked first. Throws IoError for a
// missing source, a copy that would replace its source, or an unwritable target;
// ConvertError for an unknown mode pair or a data cell that is not a number.
std::string WriteConvertedRefSpectra(const RefSpecCopyRequest& request);

// The conversion window's OK: creates the folder when needed (IoError "Directory could
// not be created" when it cannot), then writes the copy and
// returns its path. The modes of the loaded library are left as they are: its values
// were not converted.
std::string SaveConvertedRefSpectra(Host& host, const RefSpecCopyRequest& request);

}  // namespace pelora
