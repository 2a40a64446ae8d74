#pragma once
// The machine data file "MachineTypeData.ini" beside the tiles of a mosaic.
#include <string>

#include "core/Workspace.h"

namespace pelora {

constexpr const char* kMachineDataFileName = "MachineTypeData.ini";

// Sets MachineType, FPAsize (with its flags), FPAresolution, both FPA modes and
// MaxNtiles; a key that is not found leaves its member unchanged.
void LoadMachineData(Workspace& ws, const std::string& path);

enum class MachineDataLines {
  All,               // the six lines
  WithoutMaxNtiles,  // the Bruker converter
  FirstFour,         // the transmission and absorbance conversion of tiles
};
void WriteMachineData(const Workspace& ws, const std::string& path,
                      MachineDataLines lines = MachineDataLines::All);

}  // namespace pelora
