// SPDX-License-Identifier: GPL-3.0-or-later
#include "particles/ParticleFile.h"

#include <gtest/gtest.h>

#include "ParticleFixture.h"
#include "particles/CalculateParticles.h"
#include "particles/MaxFitMap.h"
#include "support/TestHost.h"
#include "support/TestView.h"

namespace pelora {
namespace {

using test::ProbFixture;
using test::ReadBytes;
using test::WriteBytes;

std::uint32_t U32At(const std::string& b, std::size_t at) {
  std::uint32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

TEST(ParticleFile, EmptyListIsFourZeroBytes) {
  ProbFixture f(16, 1, 1, {0});
  f.Write();
  SaveParticleFile(f.ws.Particles, f.dir / "e.pmp");
  EXPECT_EQ(ReadBytes(f.dir / "e.pmp"), std::string(4, '\0'));
  LoadParticleFile(f.ws.Mosaic, f.ws.Library, f.ws.Analysis, f.ws.Particles, f.dir / "e.pmp",
                   ParticleChoice::AllParticles, f.view.MPmapShown, f.view.MPmapShownChoice);
  EXPECT_TRUE(f.ws.Particles.MPlist.empty());
  EXPECT_EQ(f.ws.Particles.MPlist.size(), 0u);
  EXPECT_EQ(f.ws.Particles.MaxFitIndex.SizeX(), 16);
}

TEST(ParticleFile, RecordLayoutOfOneParticle) {
  aMPtype mp;
  mp.RefIndex = 2;
  mp.GroupIndex = 1;
  mp.MP = true;
  mp.maxP = 0.75f;
  mp.maxX = 3;
  mp.maxY = 7;
  mp.x = {3};
  mp.y = {7};
  mp.xMean = 3;
  mp.yMean = 7;
  mp.MajorDim = 1.25f;
  mp.ParticleNumber = 0;
  mp.MPnumber = 0;
  const auto bytes = EncodeParticles({mp});
  const std::string b(bytes.begin(), bytes.end());
  ASSERT_EQ(b.size(), 4u + 69u);
  EXPECT_EQ(U32At(b, 0), 1u);
  EXPECT_EQ(U32At(b, 4), 2u);   // RefIndex
  EXPECT_EQ(U32At(b, 8), 1u);   // GroupIndex
  EXPECT_EQ(b[12], 1);          // MP
  EXPECT_EQ(U32At(b, 21), 7u);  // maxY
  EXPECT_EQ(U32At(b, 25), 0u);  // nPixel
  EXPECT_EQ(U32At(b, 29), 3u);  // x
  EXPECT_EQ(U32At(b, 33), 7u);  // y
  EXPECT_EQ(U32At(b, 37), 3u);  // xMean
  float major;
  std::memcpy(&major, b.data() + 45, 4);
  EXPECT_EQ(major, 1.25f);
  EXPECT_EQ(static_cast<std::int32_t>(U32At(b, 69)), 0);  // MPnumber
}

TEST(ParticleFile, RoundTripKeepsEveryFieldAndRemeasuresTheSame) {
  ProbFixture f(16, 2, 1, {0, 1});
  f.ws.Library.RefSpec[1].MP = false;
  for (int y = 2; y < 6; ++y) f.Score(0, 3, y, 0.6f + 0.05f * static_cast<float>(y));
  for (int x = 18; x < 22; ++x) f.Score(1, x, 9, 0.8f);
  f.Write();
  TestHost host;
  ASSERT_TRUE(CalculateParticles(f.ws, host, Pipeline::VEX));
  ASSERT_EQ(f.ws.Particles.MPlist.size(), 2u);
  const std::vector<aMPtype> before = f.ws.Particles.MPlist;
  SaveParticleFile(f.ws.Particles, f.dir / "p.pmp");
  f.ws.Particles.MPlist.clear();
  f.ws.Particles.MaxFitIndex.Clear();
  LoadParticleFile(f.ws.Mosaic, f.ws.Library, f.ws.Analysis, f.ws.Particles, f.dir / "p.pmp",
                   ParticleChoice::AllParticles, f.view.MPmapShown, f.view.MPmapShownChoice);
  ASSERT_EQ(f.ws.Particles.MPlist.size(), 2u);
  for (std::size_t j = 0; j < 2; ++j) {
    const aMPtype &a = before[j], &b = f.ws.Particles.MPlist[j];
    EXPECT_EQ(a.RefIndex, b.RefIndex);
    EXPECT_EQ(a.GroupIndex, b.GroupIndex);
    EXPECT_EQ(a.MP, b.MP);
    EXPECT_EQ(a.maxP, b.maxP);
    EXPECT_EQ(a.maxX, b.maxX);
    EXPECT_EQ(a.maxY, b.maxY);
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.MajorDim, b.MajorDim);
    EXPECT_EQ(a.MinorDim, b.MinorDim);
    EXPECT_EQ(a.FeretMin, b.FeretMin);
    EXPECT_EQ(a.Volume, b.Volume);
    EXPECT_EQ(a.Mass, b.Mass);
    EXPECT_EQ(a.ParticleNumber, b.ParticleNumber);
    EXPECT_EQ(a.MPnumber, b.MPnumber);
    EXPECT_EQ(MaxFitEntryAt(f.ws.Particles, b.x[0], b.y[0])->ParticleNumber,
              static_cast<std::int32_t>(j));
  }
  EXPECT_TRUE(f.view.MPmapShown);
  EXPECT_EQ(f.ws.Particles.CurrentMP, -1);
  // The same list saved again gives the same bytes.
  SaveParticleFile(f.ws.Particles, f.dir / "q.pmp");
  EXPECT_EQ(ReadBytes(f.dir / "p.pmp"), ReadBytes(f.dir / "q.pmp"));
}

TEST(ParticleFile, RejectsRecordsThatDoNotFitAndKeepsTheOldList) {
  struct Case {
    const char* what;
    void (*change)(aMPtype&);
    const char* message;
  };
  const std::vector<Case> cases = {
      {"x off map", [](aMPtype& m) { m.x[0] = 16; },
       "particle 0: pixel [16, 2] lies outside the map of 16 x 16"},
      {"negative y", [](aMPtype& m) { m.y[0] = -1; }, "particle 0: pixel [3, -1] lies outside"},
      {"reference", [](aMPtype& m) { m.RefIndex = 5; },
       "particle 0: reference 5 is not in the library of 1 references"},
      {"group", [](aMPtype& m) { m.GroupIndex = 3; },
       "particle 0: group 3 is not in the library of 1 groups"},
      {"Pno", [](aMPtype& m) { m.ParticleNumber = 4; },
       "particle 0: number 4 is not below the count 1"},
  };
  for (const Case& c : cases) {
    ProbFixture f(16, 1, 1, {0});
    f.Write();
    aMPtype good;
    good.x = {3};
    good.y = {2};
    aMPtype bad = good;
    c.change(bad);
    WriteFileAtomic(f.dir / "bad.pmp", EncodeParticles({bad}));
    f.ws.Particles.MPlist = {good};
    try {
      LoadParticleFile(f.ws.Mosaic, f.ws.Library, f.ws.Analysis, f.ws.Particles, f.dir / "bad.pmp",
                       ParticleChoice::AllParticles, f.view.MPmapShown, f.view.MPmapShownChoice);
      ADD_FAILURE() << c.what;
    } catch (const RangeError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("bad.pmp"), std::string::npos) << e.what();
    }
    ASSERT_EQ(f.ws.Particles.MPlist.size(), 1u);
    EXPECT_EQ(f.ws.Particles.MPlist[0].x, good.x);
  }
}

// The stored pixel count is the pixel list's: a record is written only when both
// coordinate lists hold one entry per pixel, and a count that disagrees with the bytes
// that follow is refused naming the file.
TEST(ParticleFile, PixelCountFollowsThePixelList) {
  aMPtype mp;
  mp.x = {1, 2, 3};
  mp.y = {1, 1, 1};
  const auto bytes = EncodeParticles({mp});
  EXPECT_EQ(U32At(std::string(bytes.begin(), bytes.end()), 25), 2u);  // count less one
  EXPECT_EQ(DecodeParticles(bytes.data(), bytes.size(), "p.pmp")[0].x.size(), 3u);

  struct Case {
    std::vector<std::int32_t> x, y;
  };
  for (const Case& c : {Case{{}, {}}, Case{{1, 2}, {1}}, Case{{1}, {1, 2}}}) {
    aMPtype bad;
    bad.x = c.x;
    bad.y = c.y;
    bad.ParticleNumber = 7;
    try {
      EncodeParticles({bad});
      ADD_FAILURE() << c.x.size() << " x, " << c.y.size() << " y";
    } catch (const RangeError& e) {
      EXPECT_NE(std::string(e.what()).find("particle 7"), std::string::npos) << e.what();
    }
  }

  std::vector<std::uint8_t> more = bytes;
  const std::int32_t four = 3;  // four pixels claimed, three stored
  std::memcpy(more.data() + 25, &four, 4);
  try {
    DecodeParticles(more.data(), more.size(), "more.pmp");
    ADD_FAILURE();
  } catch (const IoError& e) {
    EXPECT_NE(std::string(e.what()).find("more.pmp"), std::string::npos) << e.what();
  }
}

TEST(ParticleFile, ShortOrOverlongFilesAreIoErrors) {
  ProbFixture f(16, 1, 1, {0});
  aMPtype mp;
  mp.x = {1, 2};
  mp.y = {1, 1};
  const auto bytes = EncodeParticles({mp});
  const std::string whole(bytes.begin(), bytes.end());
  for (const std::string& b : {whole.substr(0, 3), whole.substr(0, whole.size() - 1), whole + "x",
                               std::string("\x05\0\0\0", 4)}) {
    WriteBytes(f.dir / "s.pmp", b);
    EXPECT_THROW(
        LoadParticleFile(f.ws.Mosaic, f.ws.Library, f.ws.Analysis, f.ws.Particles, f.dir / "s.pmp",
                         ParticleChoice::AllParticles, f.view.MPmapShown, f.view.MPmapShownChoice),
        IoError)
        << b.size();
  }
  EXPECT_THROW(LoadParticleFile(f.ws.Mosaic, f.ws.Library, f.ws.Analysis, f.ws.Particles,
                                f.dir / "missing.pmp", ParticleChoice::AllParticles,
                                f.view.MPmapShown, f.view.MPmapShownChoice),
               IoError);
}

TEST(ParticleFile, WindowCommandsUseTheirDialogs) {
  ProbFixture f(16, 1, 1, {0});
  f.Write();
  TestHost host;
  host.SaveAnswers.push_back(std::nullopt);
  EXPECT_FALSE(SaveMPSpeedButtonClick(f.ws.Particles, f.ws.Project, host));
  EXPECT_EQ(host.Dialogs.back().DefaultExt, "pmp");
  EXPECT_EQ(host.Dialogs.back().Filter, "Particle data file (*.pmp)|*.pmp");
  host.SaveAnswers.push_back(f.dir / "w.pmp");
  EXPECT_TRUE(SaveMPSpeedButtonClick(f.ws.Particles, f.ws.Project, host));
  host.OpenAnswers.push_back({f.dir / "nothere.pmp"});
  EXPECT_FALSE(LoadMPSpeedButtonClick(f.ws.Mosaic, f.ws.Library, f.ws.Analysis, f.ws.Particles,
                                      host, ParticleChoice::OnlyMP, f.view.MPmapShown,
                                      f.view.MPmapShownChoice));
  host.OpenAnswers.push_back({f.dir / "w.pmp"});
  EXPECT_TRUE(LoadMPSpeedButtonClick(f.ws.Mosaic, f.ws.Library, f.ws.Analysis, f.ws.Particles, host,
                                     ParticleChoice::OnlyMP, f.view.MPmapShown,
                                     f.view.MPmapShownChoice));
  EXPECT_EQ(f.view.MPmapShownChoice, 0);
}

}  // namespace
}  // namespace pelora
