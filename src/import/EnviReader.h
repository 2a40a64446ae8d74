// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// ENVI header/data pairs: one pair is one image ("region"); several pairs are the
// regions of one mosaic, placed by the stage position in their headers.
//
//   samples = 16
//   lines = 13
//   bands = 427
//   interleave = bip
//   pixel size = {0.000025000, 0.000025000}
//   wavelength = {717.42,725.13,...,4003.67}
//   regiong[120_-45][...]            (stage position x_y, only read for several pairs)
//
// The data file holds 32-bit floats in the header's interleave (bsq, bil or bip).
#include <optional>
#include <string>
#include <vector>

#include "core/Host.h"
#include "core/Workspace.h"

namespace pelora {

enum class EnviProblem {
  None,
  NoSamples,      // message 1
  NoLines,        // 2
  NoBands,        // 3
  NoInterleave,   // 4
  NoWavelength,   // 5
  BadWavelength,  // 6
  HeaderCount,    // 7
  NoDataFile,     // 8
};
// The text shown for a problem ("" for None).
std::string EnviMessage(EnviProblem problem);

struct EnviHeader {
  int Samples = 0;  // S, columns
  int Lines = 0;    // L, rows
  int Bands = 0;    // B
  std::string Interleave;
  double PixelSize = 0;  // metres; 0 when the header gives none
  std::vector<double> WaveLengths;
  // Layout keys that the data file must agree with.
  long long HeaderOffset = 0;
  int DataType = 4;
  int ByteOrder = 0;
  EnviProblem Problem = EnviProblem::None;
  // Where the problem lies when a line holds it ("line 3: '-4' is not ..."), else empty.
  std::string Detail;
};
// The message shown for the header's problem: the file, the fixed text, the detail.
std::string EnviHeaderMessage(const EnviHeader& h, const std::string& fileName);
// Reads the keys from the header's lines; a missing or unusable key is reported in Problem
// (with the line in Detail), a value that cannot be used at all (a data type other than
// floats, a pixel size that is not a finite number of 0 or above) throws naming the file.
EnviHeader ParseEnviHeader(const std::vector<std::string>& lines, const std::string& fileName);
// The stage position of a "regiong[x_y][" line; nullopt without such a line,
// ConvertError naming the file when x or y is not an integer.
std::optional<std::pair<int, int>> ParseEnviRegionPosition(const std::vector<std::string>& lines,
                                                           const std::string& fileName);

// The wavenumber grid: every listed wavenumber is a measured point taking the next band of
// the data file; gaps are filled with points spaced Step, labelled First + g * Step.
struct EnviGrid {
  double First = 0;
  double Step = 0;
  std::vector<int> BandOfPoint;           // per grid point: the data band, -1 for a filled point
  std::vector<std::pair<int, int>> Gaps;  // filled points [first, last + 1)
  int Points() const { return static_cast<int>(BandOfPoint.size()); }
};
// nullopt when the list does not give a grid (message 6).
std::optional<EnviGrid> BuildEnviGrid(const std::vector<double>& w);

// Column and row ranks, iZero/iEnd/jZero/jEnd of every region from xZero/yZero;
// width and height of the mosaic.
void PlaceEnviRegions(std::vector<ENVImosaicType>& regions, int samples, int lines, int& width,
                      int& height);

// Pairs headers with data files; ConvertError when a header has no data file or the
// files are not header and data in pairs.
std::vector<ENVImosaicType> PairEnviFiles(const std::vector<std::string>& files);
void LoadTileFromENVIfile(Workspace& ws, Host& host, const std::vector<std::string>& files);
void ConvertENVImosaic(Workspace& ws, Host& host, const std::vector<std::string>& files);

}  // namespace pelora
