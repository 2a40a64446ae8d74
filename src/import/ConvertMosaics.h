// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The conversion driver behind the four mosaic commands of the "Convert" menu: asks for
// the instrument files, resets the mosaic description, runs the format's converter, then
// leaves the workspace as if the converted mosaic had been loaded, with the overview data.
#include <string>
#include <vector>

#include "core/Errors.h"
#include "core/Host.h"
#include "core/Workspace.h"

namespace pelora {

enum class ConvertFormat { Agilent, Bruker, PerkinElmer, Envi };

struct ConvertCommandInfo {
  const char* MenuCaption;
  const char* Filter;       // the open dialog's filter, exactly as the menu item sets it
  const char* MachineName;  // the "Machine=" value its converter writes
};
const ConvertCommandInfo& ConvertCommandOf(ConvertFormat format);

// One point of the heat map's overview series.
struct OverviewPoint {
  double x = 0;  // j * FPAresolution
  float value = 0;
  double z = 0;  // i * FPAresolution
};

struct ConvertOutcome {
  bool Ran = false;  // false when the dialog was cancelled or the converter refused the files
  // The files were chosen and went to the converter: the single spectrum drawn before is no
  // longer drawn beside the mosaic.
  bool Attempted = false;
  std::string Caption;  // the main window's caption after the files were chosen
  std::vector<OverviewPoint> Overview;
};

// The caption "Pelora v. 1.1.β - Mosaic loaded: " + folder of the first file.
std::string MosaicLoadedCaption(const std::string& firstFile);
// The driver's reset of the mosaic description (FPAsize keeps its value, its flags are cleared).
void ResetMosaic(MosaicState& mosaic);
// One point per overview pixel, i outer, j inner.
std::vector<OverviewPoint> OverviewPoints(const MosaicState& mosaic);

// A conversion into a folder whose machine data describes other tiles: it would describe
// them wrongly from then on, so nothing is converted.
class MachineDataTakenError : public ConvertError {
 public:
  using ConvertError::ConvertError;
};
// The name every tile file of the conversion of `files` begins with.
std::string ConvertedMosaicName(ConvertFormat format, const std::vector<std::string>& files);
// The tiles in `folder` that its machine data describes and that a conversion of the mosaic
// `mosaicName` would leave wrongly described; empty when there are none (no machine data,
// or the same mosaic's).
std::vector<std::string> TilesOfOtherConversion(const std::string& folder,
                                                const std::string& mosaicName);

// The menu command: the open dialog through the host, then ConvertMosaicFiles. When the
// folder's machine data belongs to other tiles, it says so and offers a new directory
// ("Create new directory") for the converted files.
ConvertOutcome ConvertMosaics(Workspace& ws, Host& host, ConvertFormat format);
// The driver after the dialog; missing files are reported one by one and the conversion still runs.
// It writes into ws.ConvertOutputFolder when that is set (created when missing), else beside the
// files; MachineDataTakenError, before anything is written, when that folder's machine data
// belongs to other tiles.
ConvertOutcome ConvertMosaicFiles(Workspace& ws, Host& host, ConvertFormat format,
                                  const std::vector<std::string>& files);
// The converter of a format, called by the driver after its resets.
void RunConverter(Workspace& ws, Host& host, ConvertFormat format,
                  const std::vector<std::string>& files);

}  // namespace pelora
