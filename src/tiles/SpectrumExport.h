#pragma once
// The two spectrum CSV exports of the "Export" menu, as text builders and writers.
#include <string>

#include "core/Host.h"
#include "core/Workspace.h"

namespace pelora {

// The single spectrum file of pixel (TileI, TileJ) of the tile in memory.
std::string SingleSpectrumCsv(const Workspace& ws);
// "Export selected single spectrum to *.csv": asks the host for the name.
void ExportSpectrumToCSVClick(Workspace& ws, Host& host);
// The tile file of the tile in memory (empty for FPA sizes other than 128).
std::string TileCsv(const Workspace& ws);
// "Export one tile to *.csv" for a chosen .spe; returns the written file's name.
std::string ExportTileToCsv(Workspace& ws, Host& host, const std::string& speFile);
void Exporttiletocsv1Click(Workspace& ws, Host& host);

}  // namespace pelora
