// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Agilent FPA mosaics: one .dmd file per tile plus an ENVI header (.hdr) in the same folder.
//
//   .dmd, little-endian:  byte 9 int16 B (bands), byte 24 int16 C (first pixel index),
//   byte 26 int16 E (second pixel index), from byte 1020 B records of E x C floats,
//   within a record j outer, i inner.
//   .hdr:  "wavelength = {" on one line, then " 1990.17823," and " 2005.60596," on the next two.
//   Names: sample_0003_0012.dmd holds m = 3 and n = 12 ("_00" and two more digits, twice).
#include <cstdint>
#include <string>
#include <vector>

#include "core/Host.h"
#include "core/Workspace.h"

namespace pelora {

constexpr std::size_t kDmdHeaderBytes = 1020;

struct DmdHeader {
  int Bands = 0;   // B
  int CountI = 0;  // C, pixels along the first index
  int CountJ = 0;  // E, pixels along the second index
};

// The header of a .dmd from its first bytes; checks the counts against fileSize
// (the whole file's length) and throws IoError naming the file when they do not fit.
DmdHeader ParseDmdHeader(const std::uint8_t* data, std::size_t size, std::uintmax_t fileSize,
                         const std::string& fileName);
DmdHeader ReadDmdHeader(const std::string& path);

struct DmdTileNumbers {
  int m = 0;
  int n = 0;
};
// From the file name only, never the folders above it; ConvertError naming the file
// when it lacks two "_00" groups of four digits.
DmdTileNumbers ParseDmdTileNumbers(const std::string& path);

struct AgilentWaveNumbers {
  double First = 0;
  double Step = 0;
};
// The two lines after the first line that contains "wave"; ConvertError naming the file otherwise.
AgilentWaveNumbers ParseAgilentHeaderWaveNumbers(const std::vector<std::string>& lines,
                                                 const std::string& fileName);
// The .hdr of the tiles' folder whose name starts the tile's name (the mosaic's own
// header), else the folder's only .hdr; "" when there are several and none is named like the
// tiles: another data set's header would give the wrong wavenumbers.
std::string FindAgilentHeader(const std::string& firstTile);
// The names of the .hdr files in the tiles' folder, sorted.
std::vector<std::string> AgilentHeadersBeside(const std::string& firstTile);
// The tiles' name up to their tile numbers: the mosaic's name.
std::string AgilentMosaicName(const std::string& firstTile);
// The header the tile's name asks for: its name up to the tile numbers, with ".hdr".
std::string ExpectedAgilentHeader(const std::string& firstTile);
// The smallest FPA size (16, 32, 64, 128) that holds a tile of the header's pixels; 0 when
// none does.
int FPAsizeHolding(const DmdHeader& header);

// One band record as the file holds it (E x C, i fastest) into a cube band of edge F,
// converted from the raw to the converted mode.
void DmdBandToCube(const float* record, const DmdHeader& h, int edge, const std::string& rawMode,
                   const std::string& convMode, float* band);

// Converts tile h of FPAtiles: reads fileName, writes its .spe and .wno and replaces fileName by
// the .spe path. Returns false when "Abort process" came between two bands (nothing written).
bool LoadTileFromDMDfile(Workspace& ws, Host& host, std::string& fileName, int h);
// The whole mosaic: tile list, geometry, wavenumbers, tiles, overview and machine data file,
// committed together. Tiles smaller than the FPA size are laid edge to edge into one image
// that is cut into FPA tiles "<mosaic name>_xy_<m>_<n>.spe" numbered from 0.
void ConvertDMDMosaic(Workspace& ws, Host& host, const std::vector<std::string>& files);

}  // namespace pelora
