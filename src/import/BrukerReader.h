// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Bruker FPA mosaics exported as JCAMP-DX text, one "<prefix>_<m>_<n>.dx" file per
// tile (also the tile files the Nicolet regrouping writes). The header of the first
// file gives the FPA size, the wavenumber axis, the pixel pitch and the mode:
//   ##$MAP_POINTS_IN_X=64
//   ##$MAP_DELTA_X=10
//   ##$MAP_DELTA_Y=10
//   ##FIRSTX=3999.6   ##LASTX=750.1   ##DELTAX=-1.93   ##NPOINTS=1685
//   ##YUNITS=ABSORBANCE
// then one block per pixel, second pixel index outermost:
//   ##YFACTOR=0.001
//   ##XYDATA=(X++(Y..Y))
//   3999.6 120 -50 330 ...
//   ##END=
#include <string>
#include <string_view>
#include <vector>

#include "core/Host.h"
#include "core/SpectralCube.h"
#include "core/Workspace.h"

namespace pelora {

struct DxTileNumbers {
  int m = 0;
  int n = 0;
};
// "sample_3_12.dx" -> 3, 12, from the file name only. ConvertError naming the file
// when the name does not end in ".dx" after two numbers that each follow an underscore.
DxTileNumbers ParseDxTileNumbers(const std::string& path);

struct DxTileHeader {
  int FPAsize = 0;
  double FirstX = 0, LastX = 0, DeltaX = 0;
  int nPoints = 0;
  double MapDeltaX = 0, MapDeltaY = 0;
  std::string RawMode;  // "A" when ##YUNITS holds "ABS", otherwise "T"
  bool Descending() const { return !(LastX >= FirstX); }
};
// DxEntryError (SingleSpectrumReaders.h) for a real that is not a number;
// ConvertError naming the file for a missing label, an integer that is not one,
// or an FPA size other than 16, 32, 64 and 128.
DxTileHeader ParseDxTileHeader(const std::vector<std::string_view>& lines,
                               const std::string& fileName);
// Band b holds the lowest wavenumber first when the step has the sign of LASTX - FIRSTX.
std::vector<float> DxTileWaveNumbers(const DxTileHeader& header);
// Reads every pixel block into `cube` (sized FPAsize x nPoints and zeroed first).
// IoError/ConvertError naming the file for too few or too many pixel blocks, a
// block without "##XYDATA" or "##END=", a block whose point count is not nPoints,
// or a piece that is not a number. The blocks are found in one pass and parsed in
// parallel; an error names the first bad block, whatever the number of threads.
void ParseDxTileSpectra(const std::vector<std::string_view>& lines, const std::string& fileName,
                        const DxTileHeader& header, SpectralCube& cube);
// The bytes of a tile file (IoError naming it when it cannot be read).
std::string ReadDxText(const std::string& path);

// "dir/sample_3_12.dx" -> "dir/sample_3_12_xy_0003_0012.spe".
// The tiles' name up to their two tile numbers: "s" of s_0_1.dx.
std::string DxMosaicName(const std::string& path);
std::string DxTileOutputName(const std::string& path, int m, int n);

// The converter behind "Convert Bruker .dx files to .spe files", run by the driver
// after its resets with the chosen files. A header real that is not a number is a
// DxEntryError, thrown before anything is written.
void ConvertDXMosaic(Workspace& ws, Host& host, const std::vector<std::string>& files);
// Converts tile h: reads fileName (the tile's FPAfileName), writes the .spe and .wno,
// and replaces fileName by the written .spe.
void LoadTileFromDXfile(Workspace& ws, Host& host, std::string& fileName, int h);

}  // namespace pelora
