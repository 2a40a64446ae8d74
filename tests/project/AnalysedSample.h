// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A sample of SampleFixture.h analysed as the main window does it: the tiles loaded, the
// library read (both references checked) and the analysis run that saves a project.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/CorrelationAnalysis.h"
#include "core/Paths.h"
#include "library/RefSpecLoader.h"
#include "project/ProjectFile.h"
#include "project/SampleFixture.h"
#include "support/TestHost.h"
#include "tiles/Mosaic.h"

namespace pelora::test {

inline void AnalyseSample(Workspace& ws, TestHost& host, const std::vector<std::string>& files,
                          const std::string& library, const std::string& project) {
  ws.Mosaic.MachineDataFile = FolderOf(files.front()) + "MachineTypeData.ini";
  LoadCM(ws.User, ws.Mosaic, ws.Tile, ws.Analysis, ws.Process, host, files);
  host.ReferenceModesAnswers.push_back(ReferenceModesChoice{"A", "A"});
  ASSERT_TRUE(LoadRefSpectra(ws.User.Settings, ws.Library, ws.Analysis, host, library));
  AnalysisRequest a;
  a.Origin = AnalysisOrigin::Given;
  a.GivenProjectName = project;
  a.Weights = {{{"0", "1", "1"}, {"0", "1", "1"}}};
  a.Checked = {true, true};
  a.LoadTile = LoadAnalysisTile;
  a.SaveProject = [](Workspace& w, Host& h) { SaveActiveProject(w, h); };
  ASSERT_TRUE(AnalyzeTiles(ws, host, a).Completed);
}

}  // namespace pelora::test
