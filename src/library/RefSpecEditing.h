// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Edits of the library in memory: the reference parameters window's grid and
// adding the selected map pixel's spectrum as a new reference. Nothing is written
// back to the reference spectra file.
#include <array>
#include <string>
#include <vector>

#include "core/Host.h"
#include "core/Workspace.h"

namespace pelora {

// One column of the reference parameters grid: row 0 the heading, rows 1 to 3 the
// three probability thresholds, row 4 "MP" or "Natural", row 5 the material density
// (the particle masses depend on it, so it is edited beside the category).
using RefSpecParameterColumn = std::array<std::string, 6>;

struct RefSpecParameterGrid {
  // Column 0 holds the row captions; column i >= 1 is reference i - 1.
  std::vector<RefSpecParameterColumn> Columns;
};

// The grid as the window shows it (thresholds with two decimals in the run's format);
// only the caption column when no library is loaded.
RefSpecParameterGrid BuildRefSpecParameterGrid(const FormatSettings& format,
                                               const ReferenceLibrary& library);

// "Change all threshold to the values of the first column": thresholds of every
// reference column from the second on := those of the first. Nothing with fewer
// than two references.
void CopyFirstThresholdsToAll(RefSpecParameterGrid& grid);

// OK: headings (cut to 70 characters), thresholds and density (the run's number
// format) and category ("mp" in any letter case is plastic) back into the library.
// Every cell is read before any reference changes: a threshold or density that is
// not a number (or a negative density), or a changed name that a saved file could not
// hold (empty, a control character, a key text) throws ConvertError naming the
// reference, a changed threshold outside 0 to 1 RangeError, and the library stays as it
// was, so the analyst never works on half an edit.
void ApplyRefSpecParameterGrid(const FormatSettings& format, ReferenceLibrary& library,
                               const RefSpecParameterGrid& grid);

// One edit of the command line, "REF:KEY=VALUE": REF is a reference's index (from 0)
// or its name, KEY one of the grid's rows (name, t1, t2, t3, category, density).
// Each value is checked as it enters, so that the library can be saved and read back:
// a name neither empty nor holding a control character or a key text, a threshold
// from 0 to 1, a category "MP" or "Natural", a density of 0 or more. ConvertError
// (RangeError for a threshold out of range) for an unknown reference or key or a bad
// value, the library then unchanged. A name that another reference has already is
// taken, with a warning through host.
void SetRefSpecParameter(const FormatSettings& format, ReferenceLibrary& library, Host& host,
                         const std::string& assignment);

// "Add map spectrum to list of reference spectra": the selected pixel (mapX, mapY)
// of the tile in memory becomes reference "Map spectrum", checked, with its derivatives;
// returns its index, for the caller to select it. Without a library an Error "Please
// choose a reference spectrum file before conducting this operation"; RangeError when the
// pixel is not in the tile in memory. Either leaves the library as it was.
std::uint32_t AddMapSpecToRefSpecClick(const AnalysisSettings& settings, const MosaicState& mosaic,
                                       LoadedTile& tile, ReferenceLibrary& library, int mapX,
                                       int mapY);

}  // namespace pelora
