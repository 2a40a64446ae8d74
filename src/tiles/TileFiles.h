// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The converted tile files: .spe spectra, .wno wavenumbers, .sp1/.sp2 derivatives
// (band records of FPAsize x FPAsize Singles, no header) and the .noi noise record.
#include <string>
#include <vector>

#include "core/Host.h"
#include "core/Workspace.h"

namespace pelora {

// Bytes of one band record for the FPA size (1024, 4096, 16384, 65536).
std::size_t BandRecordBytes(int fpaSize);

// Fills CubeSPE, nWaveNo and WaveNo from a .spe and its .wno (and NoiseData at
// FPA size 128 with NoiseAvailable). Returns false after the message "The .spe and
// .wno files do not match" when the .wno is missing; CubeSPE then holds the new
// spectra while WaveNo keeps the previous wavenumbers.
bool LoadConvertedTile(MosaicState& mosaic, LoadedTile& tile, Host& host,
                       const std::string& speFile);
// Reads only band `band` of a .spe into `out` (FPAsize^2 values), with the same
// checks as a whole load; returns the number of bands the file holds.
int ReadTileBand(const MosaicState& mosaic, const std::string& speFile, int band,
                 std::vector<float>& out);
// The checks of a whole load beside the .spe itself (the .noi at FPA size 128 with
// NoiseAvailable, the .wno and its length), reading nothing into the workspace.
// Returns false after "The .spe and .wno files do not match".
bool CheckTileCompanions(const MosaicState& mosaic, const LoadedTile& tile, Host& host,
                         const std::string& speFile, int bands);
// Reads `bands` wavenumbers from the .wno beside the .spe into WaveNo; false after
// "The .spe and .wno files do not match" when it is missing.
bool ReadTileWaveNumbers(MosaicState& mosaic, Host& host, const std::string& speFile, int bands);
// Reads every whole band record of a tile file into `cube`; returns the record count.
// A file that cannot be opened or is too short leaves the cube empty; a read that
// fails midway keeps the records read so far and zeros behind them. Touches no workspace.
int ReadTileCube(const std::string& path, int edge, SpectralCube& cube);
// Number of whole band records in a .spe (IoError when missing, RangeError above 65535).
int CountBandRecords(const MosaicState& mosaic, const std::string& speFile);
// Fills CubeSP1 from Sp1FileName and, with Include2ndDerivative, CubeSP2 from Sp2FileName.
void ReadSP1andSP2(const AnalysisSettings& settings, MosaicState& mosaic, LoadedTile& tile);

// Writers create or overwrite the whole file (atomically).
void WriteBandRecords(const std::string& path, const SpectralCube& cube, int bands);
void WriteWaveNumbers(const std::string& path, const std::vector<float>& waveNo, int count);
void WriteNoiseFile(const std::string& path, const NoiseRecord& noise);
void ReadNoiseFile(const std::string& path, NoiseRecord& noise);

}  // namespace pelora
