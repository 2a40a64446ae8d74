// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/ConversionFiles.h"

#include "core/Errors.h"
#include "core/Paths.h"

namespace pelora {

ConversionFiles::ConversionFiles(const std::string& folder)
    : record_(folder + kMachineDataFileName), commit_(record_) {}

void ConversionFiles::Tile(const std::string& spe, const SpectralCube& cube, int bands,
                           const std::vector<float>& waveNo) {
  if (bands < 0 || bands > cube.Bands() || static_cast<std::size_t>(bands) > waveNo.size())
    throw RangeError(FileMessage(spe, "cannot write " + std::to_string(bands) +
                                          " bands from a cube of " + std::to_string(cube.Bands()) +
                                          " and " + std::to_string(waveNo.size()) +
                                          " wavenumbers"));
  commit_.Write(spe, cube.Data(),
                cube.BandSize() * static_cast<std::size_t>(bands) * sizeof(float));
  commit_.Write(ChangeExtension(spe, "wno"), waveNo.data(),
                static_cast<std::size_t>(bands) * sizeof(float));
}

void ConversionFiles::Commit(const FormatSettings& format, const MosaicState& mosaic,
                             MachineDataLines lines) {
  commit_.Write(record_, MachineDataText(format, mosaic, lines));
  commit_.Commit();
}

}  // namespace pelora
