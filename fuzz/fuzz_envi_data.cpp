// SPDX-License-Identifier: GPL-3.0-or-later
// An ENVI header/data pair on any bytes, converted into tiles of 16 x 16 pixels: the
// header's layout against the data file, the reads of each interleave and the gap
// filling. Parts: the header, then the data file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzFiles.h"
#include "core/DefaultsFile.h"
#include "core/Errors.h"
#include "core/Workspace.h"
#include "import/EnviReader.h"
#include "support/TestHost.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelora;
  const auto parts = fuzz::SplitParts(data, size, 2);
  const std::string folder = fuzz::FreshFolder();
  const std::string header = folder + "map.hdr", dataFile = folder + "map.dat";
  fuzz::WriteBytes(header, parts[0]);
  fuzz::WriteBytes(dataFile, parts[1]);
  Workspace ws;
  ws.User.DefaultsFileName = folder + kDefaultsFileName;  // never the one of the current folder
  SetFPAsize(ws.Mosaic, 16);
  TestHost host;
  MachineDataChoice choice;
  choice.FPAsize = 16;
  choice.FPAresolution = 25;
  host.MachineDataAnswers.push_back(choice);
  try {
    ConvertENVImosaic(ws, host, {header, dataFile});
    if (!ws.Import.ConversionAborted && ws.Mosaic.WaveNo.size() != ws.Mosaic.nWaveNo)
      __builtin_trap();
  } catch (const Error&) {
  }
  return 0;
}
