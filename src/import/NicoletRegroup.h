// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Convert Nicolet single spectrum .jdx files to .dx tile files": a Nicolet map
// leaves one JCAMP-DX file per map point (point0001.jdx, point0002.jdx, ...) and a
// map description text, e.g.
//   First map location: 0.0, 0.0
//   Last map location: 630.0, 630.0
//   Mapping stage step: 10 micrometres
//   Tile name: sample
// The spectra are regrouped into tiles of 64 x 64 spectra in the layout the Bruker
// converter reads ("sample_0000_0000.dx", ...). No .spe and no machine data file.
#include <map>
#include <string>
#include <vector>

#include "core/Host.h"
#include "core/Workspace.h"

namespace pelora {

struct MapDescription {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  double Step = 0;
  std::string TilePrefix;
};
// The four keys, found case-insensitively in the first line that holds each.
// ConvertError naming the file for a missing key or a value that is not a number.
MapDescription ParseMapDescription(const std::vector<std::string>& lines,
                                   const std::string& fileName);

struct NicoletGeometry {
  int nx = 0, ny = 0;      // the last column and row index of the map
  int Cols = 0, Rows = 0;  // tiles of 64 on each axis
};
// nx := (x2 - x1) / step rounded half to even, likewise ny; RangeError outside 0 to
// 65535 or for a step of 0. The tiles cover all nx + 1 columns and ny + 1 rows.
NicoletGeometry NicoletMapGeometry(const MapDescription& d, const std::string& fileName);

// Point number -> spectrum file: every "*.jdx" of the folder named prefix + number,
// the prefix being the name of the file with the smallest number less its number.
// ConvertError for two files of one number.
std::map<long long, std::string> IndexNicoletSpectra(const std::string& folder);

// The lines of one spectrum file that a tile block takes: before "##XYDATA" only
// the lines with the labels the Bruker reader needs, from it on every line.
std::vector<std::string> NicoletBlockLines(const std::vector<std::string>& lines);

// The whole command after its dialog. Every point file is checked before the
// first tile is written (IoError naming the missing point). Sets FPAsize 64,
// FPAresolution and FPAtiles; returns the written tile files.
std::vector<std::string> ConvertNicoletDXfiles(char decimalSeparator, MosaicState& mosaic,
                                               Host& host, const std::string& mapInfoFile);
// The menu command: the open dialog ("Converted Nicolet dx files - load map info file
// (*.txt)|*.txt|"), then ConvertNicoletDXfiles. Returns the written files (none when cancelled).
std::vector<std::string> ConvertNicoletDXfilesToSPEfilesClick(char decimalSeparator,
                                                              MosaicState& mosaic, Host& host);

}  // namespace pelora
