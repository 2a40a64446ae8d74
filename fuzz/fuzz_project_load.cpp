// SPDX-License-Identifier: GPL-3.0-or-later
// "Load project from file" on any bytes, through the files it opens: the project
// file, its library, two tiles with their wavenumbers and two probability files.
// Parts: the project (every "$DIR/" names the folder of the case), then the files of
// `names` below; an empty part is a missing file. Moved files are looked for in the
// case's folder.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>

#include "FuzzFiles.h"
#include "core/DefaultsFile.h"
#include "core/Errors.h"
#include "core/Workspace.h"
#include "project/ProjectFileReader.h"
#include "project/ProjectLoad.h"
#include "support/TestHost.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelora;
  const std::string names[] = {"P.ini",
                               "DemoReferenceSpectra.txt",
                               "demo_xy_0000_0000.spe",
                               "demo_xy_0000_0000.wno",
                               "demo_xy_0000_0001.spe",
                               "demo_xy_0000_0001.wno",
                               "PProb0.prp",
                               "PProb1.prp"};
  const auto parts = fuzz::SplitParts(data, size, std::size(names));
  const std::string folder = fuzz::FreshFolder();
  fuzz::WriteBytes(folder + names[0], fuzz::WithFolder(parts[0], folder));
  for (std::size_t k = 1; k < parts.size(); ++k)
    if (!parts[k].empty()) fuzz::WriteBytes(folder + names[k], parts[k]);
  Workspace ws;
  ws.User.DefaultsFileName = folder + kDefaultsFileName;  // never the one of the current folder
  TestHost host;
  host.FolderAnswers.push_back(folder);
  host.OpenAnswers.push_back({folder + names[1]});
  try {
    // Maps up to the program's limit are sound but would each take gigabytes here;
    // this target looks for faults in reading, not in allocating a map that large.
    {
      const ProjectData d = ReadProjectFile(folder + names[0], ws.User.Settings, '.');
      if (static_cast<long long>(d.MosaicMaxM) * d.MosaicMaxN > (1LL << 20)) return 0;
    }
    const ProjectLoadResult r = LoadProject(ws, host, folder + names[0]);
    if (!r.Loaded) __builtin_trap();
    if (ws.Analysis.ProbMap.SizeX() != ws.Mosaic.MosaicMaxM ||
        ws.Analysis.ProbMap.SizeY() != ws.Mosaic.MosaicMaxN)
      __builtin_trap();
  } catch (const Error&) {
  }
  return 0;
}
