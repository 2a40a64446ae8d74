// SPDX-License-Identifier: GPL-3.0-or-later
// The drinking-water data template's particle sheet: its columns in the template's order, the
// polymer's full name from a heading or else from the group, the morphology word, and the
// measurement's units turned into the template's (µm, µm³, µg).
#include "reports/DataTemplateSheet.h"

#include <gtest/gtest.h>

#include <sstream>

#include "reports/PolymerNames.h"

namespace pelora {
namespace {

std::vector<std::vector<std::string>> Rows(const std::string& csv) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(csv);
  for (std::string l; std::getline(in, l);) {
    EXPECT_FALSE(l.empty() || l.back() != '\r') << "every line ends in CR LF";
    if (!l.empty() && l.back() == '\r') l.pop_back();
    std::vector<std::string> cells(1);
    for (char c : l) {
      if (c == ',')
        cells.emplace_back();
      else
        cells.back() += c;
    }
    rows.push_back(cells);
  }
  return rows;
}

TEST(DataTemplateSheet, ColumnsNamesMorphologyAndUnitsAreTheTemplates) {
  ReferenceLibrary library;
  library.RefSpec.resize(2);
  library.RefSpec[0].Heading = "HDPE";
  library.RefSpec[0].Group = "pe";
  library.RefSpec[1].Heading = "Lab fibre 7";  // no polymer's short name: its group gives it
  library.RefSpec[1].Group = "PET";
  ParticleState particles;
  particles.MPlist.resize(2);
  particles.MPlist[0].RefIndex = 0;
  particles.MPlist[0].Volume = 1500;  // µm³
  particles.MPlist[0].Mass = 1430;    // pg
  particles.MPlist[0].Comments = "edge of the filter";
  particles.MPlist[1].RefIndex = 1;
  std::vector<ReportParticle> rp(2);
  rp[0].Id = "MP_1";
  rp[0].Index = 0;
  rp[0].Polymer = "HDPE";
  rp[0].FeretMaxUm = 22.5;
  rp[0].FeretMinUm = 10;
  rp[1].Id = "MP_2";
  rp[1].Index = 1;
  rp[1].Polymer = "Lab fibre 7";
  rp[1].Fibre = true;

  const auto rows = Rows(DataTemplateParticlesCsv(library, particles, "Tap 3", rp, "2026-12-31"));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{
                         "ParticleID", "MethodologyID", "SampleID", "PhotoID", "SpectraID",
                         "FinalAnalysisDate", "Comments", "Polymer", "Morphology", "Color",
                         "Length", "Width", "Height", "Mass", "SurfaceArea", "Volume", "Tactile"}));
  EXPECT_EQ(rows[1], (std::vector<std::string>{"MP_1", "", "Tap 3", "", "", "2026-12-31",
                                               "edge of the filter", "Polyethylene", "Fragment", "",
                                               "22.5", "10", "", "0.00143", "", "1500", ""}));
  EXPECT_EQ(rows[2][7], "Polyethylene terephthalate");
  EXPECT_EQ(rows[2][8], "Fiber");
}

TEST(DataTemplateSheet, PolymerFullNamesIgnoreCaseAndKnowNoStranger) {
  EXPECT_EQ(PolymerFullName(" ldpe "), "Polyethylene");
  EXPECT_EQ(PolymerFullName("PP"), "Polypropylene");
  EXPECT_EQ(PolymerFullName("PVC"), "Polyvinyl chloride");
  EXPECT_EQ(PolymerFullName("quartz"), "");
}

}  // namespace
}  // namespace pelora
