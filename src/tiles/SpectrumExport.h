// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two spectrum CSV exports of the "Export" menu, as text builders and writers.
#include <string>

#include "core/Host.h"
#include "core/Workspace.h"
#include "tiles/MachineData.h"

namespace pelora {

// The single spectrum file of pixel (TileI, TileJ) of the tile in memory.
std::string SingleSpectrumCsv(const UserSettings& user, const MosaicState& mosaic,
                              const LoadedTile& tile);
// "Export selected single spectrum to *.csv": asks the host for the name.
void ExportSpectrumToCSVClick(const UserSettings& user, const MosaicState& mosaic, LoadedTile& tile,
                              Host& host);
// The tile file of the tile in memory, of any FPA size: the wavenumber line, then one line
// per pixel of its measured part (`measured` pixels from its corner), the last pixel
// first. RangeError naming the tile when the cube does not hold the loaded bands at the
// FPA size, or when no pixel of the tile was measured.
std::string TileCsv(const FormatSettings& format, const MosaicState& mosaic, const LoadedTile& tile,
                    TileExtent measured);
// "Export one tile to *.csv" for a chosen .spe; returns the written file's name. Nothing
// is written when the export cannot be made.
std::string ExportTileToCsv(const UserSettings& user, MosaicState& mosaic, LoadedTile& tile,
                            const ProcessControl& process, Host& host, const std::string& speFile);
void ChooseAndExportTileToCsv(const UserSettings& user, MosaicState& mosaic, LoadedTile& tile,
                              const ProcessControl& process, Host& host);

}  // namespace pelora
