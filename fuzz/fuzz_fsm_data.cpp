// SPDX-License-Identifier: GPL-3.0-or-later
// A PerkinElmer .fsm file on any bytes, converted into tiles of 16 x 16 pixels: the
// header and then the spectrum blocks that it announces.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzFiles.h"
#include "core/DefaultsFile.h"
#include "core/Errors.h"
#include "core/Workspace.h"
#include "import/PerkinElmerReader.h"
#include "support/TestHost.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelora;
  const std::string folder = fuzz::FreshFolder();
  const std::string path = folder + "image.fsm";
  fuzz::WriteBytes(path, std::string(reinterpret_cast<const char*>(data), size));
  Workspace ws;
  ws.User.DefaultsFileName = folder + kDefaultsFileName;  // never the one of the current folder
  SetFPAsize(ws.Mosaic, 16);
  TestHost host;
  MachineDataChoice choice;
  choice.FPAsize = 16;
  choice.FPAresolution = 50;
  host.MachineDataAnswers.push_back(choice);
  try {
    ConvertFSMmosaic(ws, host, {path});
    if (!ws.Import.ConversionAborted && ws.Mosaic.WaveNo.size() != ws.Mosaic.nWaveNo)
      __builtin_trap();
  } catch (const Error&) {
  }
  return 0;
}
