// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The files one conversion writes (every tile's .spe and .wno, then the machine data file),
// put in place together: a conversion that stops on a later tile leaves the folder as it was.
#include <string>
#include <vector>

#include "core/FileCommit.h"
#include "core/SpectralCube.h"
#include "core/Workspace.h"
#include "tiles/MachineData.h"

namespace pelora {

class ConversionFiles {
 public:
  // The files go into folder ("" is the working folder); the machine data file is the record.
  explicit ConversionFiles(const std::string& folder);

  // A tile's spectra (the cube's first `bands` records) and its wavenumbers, beside it.
  void Tile(const std::string& spe, const SpectralCube& cube, int bands,
            const std::vector<float>& waveNo);
  // The machine data file of the mosaic, and then every file takes its name.
  void Commit(const FormatSettings& format, const MosaicState& mosaic, MachineDataLines lines);

 private:
  std::string record_;
  FileCommit commit_;
};

}  // namespace pelora
