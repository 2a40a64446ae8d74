// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// PerkinElmer spectral images (.fsm): the spectra of an image of any size, cut here into
// square tiles of the chosen FPA size.
//
//   "PEPE", 40 bytes of description, int16 id + int32 size, int16 L + L bytes of name,
//   10 doubles (1st: x step in µm, 3rd: wavenumber step d, 5th: wavenumber z of the last point),
//   int32 nx, ny, nz, four texts (int16 L + L bytes; the 4th is the unit, e.g. "%T"),
//   int16 + int32 S + S bytes skipped, then ny * nx blocks of int16 id, int32 size, nz floats.
#include <cstdint>
#include <string>
#include <vector>

#include "core/Host.h"
#include "core/Workspace.h"

namespace pelora {

struct FsmHeader {
  double PixelStepX = 0;  // micrometres
  double WaveStep = 0;    // d
  double LastWave = 0;    // z
  int nx = 0, ny = 0, nz = 0;
  std::vector<std::string> Labels;  // four
  std::uintmax_t DataOffset = 0;    // first spectrum block
  std::size_t BlockBytes() const { return 6 + 4 * static_cast<std::size_t>(nz); }
};

// The header from the first `size` bytes of a file of fileSize bytes; IoError naming the
// file when the header or the spectra it announces do not fit in the file.
FsmHeader ParseFsmHeader(const std::uint8_t* data, std::size_t size, std::uintmax_t fileSize,
                         const std::string& fileName);
FsmHeader ReadFsmHeader(const std::string& path);
// WaveNo[b] = z - b * d.
std::vector<float> FsmWaveNumbers(const FsmHeader& h);

void LoadTileFromFSMfile(Workspace& ws, Host& host, std::string& perkinElmerFileName);
void ConvertFSMmosaic(Workspace& ws, Host& host, const std::vector<std::string>& files);

}  // namespace pelora
