// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Convert FPA data between transmission and absorbance": converted tiles are
// rewritten in another spectroscopy mode ("A", "T", "%T") into a new directory,
// with a machine data file that names the new mode; the source files stay untouched.
#include <string>
#include <vector>

#include "core/Host.h"
#include "core/SpectralCube.h"
#include "core/Workspace.h"

namespace pelora {

// The radio group items "Absorbance", "Transmittance ...", "%Transmittance ...".
const std::vector<std::string>& ConvertFPAdataItems();
// Item index of a mode ("A" 0, "T" 1, "%T" 2; -1 for any other) and its reverse.
int ConvertFPAdataItemOfMode(const std::string& mode);
std::string ConvertFPAdataModeOfItem(int item);

// What the window shows when it opens: the machine data file beside the first tile
// is read (IoError naming it when missing) and both groups select the raw mode's item.
struct ConvertFPAdataSelection {
  int Loaded = -1;
  int ConvertTo = -1;
};
ConvertFPAdataSelection ReadModeConversionSelection(MosaicState& mosaic,
                                                    const std::string& firstTile);

// Converts every value of the cube from one mode to the other:
// ("A","T") 10^-v, ("A","%T") 100*10^-v, ("T","A") -log10 v, ("%T","A") 2 - log10 v.
// At FPA size 128 every value not above 0 becomes 1e-6 between the two steps, for
// every pair; at the other sizes only a value about to go through a logarithm does.
// Other pairs leave the values as they are.
void ConvertCubeMode(SpectralCube& cube, int fpaSize, const std::string& from,
                     const std::string& to);

// Converts CubeSPE from SpecFPArawMode to SpecFPAConvMode and writes it as
// fileName with extension ".spe", WaveNo with extension ".wno".
void WriteConvertedTile(const MosaicState& mosaic, LoadedTile& tile, const std::string& fileName);

// "OK" of the window with the folder of the new-directory window: every tile and
// its .wno are checked first, the folder is created with its parents, then each
// tile is converted into it and "MachineTypeData.ini" (four lines, the target mode
// as raw mode) is written. IoError when a tile or its .wno is missing, the folder
// cannot be created, or it is the folder of a source tile. Returns the written .spe files.
std::vector<std::string> ConvertFPAdataOK(Workspace& ws, Host& host,
                                          const std::vector<std::string>& tiles,
                                          const std::string& fromMode, const std::string& toMode,
                                          const std::string& outDir);

}  // namespace pelora
