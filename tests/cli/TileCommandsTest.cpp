// SPDX-License-Identifier: GPL-3.0-or-later
// The tile commands of pelora-cli, run as a script runs them: exit status, output, files.
#include <gtest/gtest.h>

#include <QImage>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "core/Paths.h"
#include "support/CliProcess.h"
#include "support/TempDir.h"
#include "tiles/TileFiles.h"

namespace pelora {
namespace {

using test::CliRun;

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;
using test::WriteFloats;

class TileCommands : public ::testing::Test {
 public:
  TempDir dir;

  void SetUp() override {
    WriteBytes(
        dir / "MachineTypeData.ini",
        "Machine=Agilent\r\nFPAsize=16\r\nFPAresolution=5,500\r\nSpectroscopyRawDataMode=A\r\n"
        "SpectroscopyConvDataMode=A\r\nMaxNtiles=0\r\n");
    for (int m : {0, 1}) WriteTile(Tile(m), m, 8);
  }
  std::string Tile(int m) const { return dir / ("s_xy_000" + std::to_string(m) + "_0000.spe"); }
  static void WriteTile(const std::string& spe, int m, int bands) {
    std::vector<float> v, w;
    for (int b = 0; b < bands; ++b) {
      w.push_back(1000.0f + 4.0f * b);
      for (int k = 0; k < 256; ++k) v.push_back(0.01f * b * (m + 1) + 0.001f * k);
    }
    WriteFloats(spe, v);
    WriteFloats(ChangeExtension(spe, "wno"), w);
  }
  CliRun Cli(const std::string& args) {
    return test::RunCliLine(dir.Path(), PELORA_CLI, "--quiet " + args);
  }
  const std::string tiles = "s_xy_0000_0000.spe s_xy_0001_0000.spe";
};

TEST_F(TileCommands, InfoPrintsTheMosaicAsTextOrJson) {
  CliRun r = Cli("info " + tiles);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("FPAresolution: 5.5\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("MosaicMaxM: 32\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("s_xy_0001_0000.spe mTile=1 nTile=0 iZero=16 jZero=0"), std::string::npos)
      << r.out;
  r = Cli("--decimal-comma info " + tiles);
  EXPECT_NE(r.out.find("FPAresolution: 5,5\n"), std::string::npos) << r.out;

  r = Cli("--decimal-comma info --json " + tiles);
  ASSERT_EQ(r.status, 0) << r.err;
  // The decimal comma of the run changes no number of the object.
  const auto j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j, nlohmann::json::parse(Cli("info --json " + tiles).out));
  const nlohmann::json expected = {{"MachineType", "Agilent"},
                                   {"FPAsize", 16},
                                   {"FPAresolution", 5.5},
                                   {"SpecFPArawMode", "A"},
                                   {"SpecFPAConvMode", "A"},
                                   {"MaxNtiles", 0},
                                   {"nTilesToLoad", 2},
                                   {"mTileMin", 0},
                                   {"mTileMax", 1},
                                   {"nTileMin", 0},
                                   {"nTileMax", 0},
                                   {"TileSpan", 2},
                                   {"MosaicMaxM", 32},
                                   {"MosaicMaxN", 32},
                                   {"nWaveNo", 8},
                                   {"WaveNoFirst", 1000},
                                   {"WaveNoLast", 1028}};
  for (const auto& [key, value] : expected.items())
    EXPECT_EQ(j[key], value) << key << "\n" << r.out;
  ASSERT_EQ(j["tiles"].size(), 2u);
  EXPECT_EQ(j["tiles"][1], nlohmann::json({{"FPAfileName", "s_xy_0001_0000.spe"},
                                           {"mTile", 1},
                                           {"nTile", 0},
                                           {"iZero", 16},
                                           {"jZero", 0}}));
}

TEST_F(TileCommands, BadInputExitsOneNamingTheFile) {
  struct Case {
    const char* what;
    std::function<void(TileCommands&)> spoil;
    std::string file;
  };
  const Case cases[] = {
      {"short tile", [](TileCommands& t) { WriteBytes(t.Tile(0), std::string(100, '\0')); },
       "s_xy_0000_0000.spe"},
      {"missing .wno",
       [](TileCommands& t) { std::remove(ChangeExtension(t.Tile(1), "wno").c_str()); },
       "s_xy_0001_0000.wno"},
      {"machine data with a non-number",
       [](TileCommands& t) {
         WriteBytes(t.dir / "MachineTypeData.ini", "FPAsize=16\r\nFPAresolution=abc\r\n");
       },
       "MachineTypeData.ini"},
      {"missing machine data",
       [](TileCommands& t) { std::remove((t.dir / "MachineTypeData.ini").c_str()); },
       "MachineTypeData.ini"},
      {"unparsable tile name",
       [](TileCommands& t) {
         std::rename(t.Tile(1).c_str(), (t.dir / "s_xy_0001_0120.spe").c_str());
         std::rename(ChangeExtension(t.Tile(1), "wno").c_str(),
                     (t.dir / "s_xy_0001_0120.wno").c_str());
       },
       "s_xy_0001_0120.spe"},
      {"machine data with a NaN resolution",
       [](TileCommands& t) {
         WriteBytes(t.dir / "MachineTypeData.ini", "FPAsize=16\r\nFPAresolution=nan\r\n");
       },
       "MachineTypeData.ini': line 2 (FPAresolution): NAN is not a finite number"},
      {"machine data with a negative resolution",
       [](TileCommands& t) {
         WriteBytes(t.dir / "MachineTypeData.ini", "FPAsize=16\r\nFPAresolution=-5\r\n");
       },
       "line 2 (FPAresolution): -5 is not a finite number of 0 or above"},
      {"NaN wavenumbers",
       [](TileCommands& t) {
         WriteFloats(ChangeExtension(t.Tile(1), "wno"), std::vector<float>(8, NAN));
       },
       "s_xy_0001_0000.wno': wavenumber 1: NAN is not a finite number"},
      // Last: the folder stays where the next case's tile would be written.
      {"a folder as tile",
       [](TileCommands& t) {
         std::remove(t.Tile(0).c_str());
         std::filesystem::create_directories(t.Tile(0));
       },
       "s_xy_0000_0000.spe': is a directory, not a file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    c.spoil(*this);
    std::string names = std::string(c.what) == "unparsable tile name"
                            ? "s_xy_0000_0000.spe s_xy_0001_0120.spe"
                            : tiles;
    for (std::string cmd : {"info ", "derive ", "overview --out o.png ", "spectrum --pixel 1,1 "}) {
      SCOPED_TRACE(cmd);
      CliRun r = Cli(cmd + names);
      EXPECT_EQ(r.status, 1) << r.err;
      EXPECT_NE(r.err.find("pelora-cli: error: "), std::string::npos) << r.err;
      EXPECT_NE(r.err.find(c.file), std::string::npos) << r.err;
    }
  }
  EXPECT_EQ(Cli("info").status, 2);
  EXPECT_EQ(Cli("spectrum --pixel 1 " + tiles).status, 2);
}

TEST_F(TileCommands, SpectrumGoesToStdoutOrAFileInEitherSeparator) {
  CliRun r = Cli("spectrum --pixel 17,2 " + tiles);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.rfind("WaveNumber,Raw spectrum,1st derivative,2nd derivative\r\n", 0), 0u)
      << r.out;
  EXPECT_NE(r.out.find(" 1.00000000000000E+0003,"), std::string::npos);
  r = Cli("--decimal-comma spectrum --pixel 17,2 --out px.csv " + tiles);
  ASSERT_EQ(r.status, 0) << r.err;
  std::string csv = ReadBytes(dir / "px.csv");
  EXPECT_EQ(csv.rfind("WaveNumber;Raw spectrum;1st derivative;2nd derivative\r\n", 0), 0u) << csv;
  EXPECT_NE(csv.find(" 1.00400000000000E+0003;"), std::string::npos) << csv;
  r = Cli("spectrum --pixel 40,2 " + tiles);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("(40, 2)"), std::string::npos) << r.err;
}

TEST_F(TileCommands, DeriveOverviewAndExportTileWriteTheirFiles) {
  CliRun r = Cli("derive " + tiles);
  ASSERT_EQ(r.status, 0) << r.err;
  for (int m : {0, 1})
    for (const char* ext : {"sp1", "sp2"})
      EXPECT_EQ(ReadBytes(ChangeExtension(Tile(m), ext)).size(), 8u * 1024);

  r = Cli("overview --out o.png --band 3 " + tiles);
  ASSERT_EQ(r.status, 0) << r.err;
  // A figure with axes and a colour scale, compressed: the smooth map takes a small
  // part of what its pixels would take stored.
  const std::string png = ReadBytes(dir / "o.png");
  EXPECT_EQ(png.substr(1, 3), "PNG");
  const QImage image(QString::fromStdString(dir / "o.png"));
  ASSERT_FALSE(image.isNull());
  EXPECT_GT(image.width(), 32 * 10);
  EXPECT_GT(image.width(), image.height());  // two tiles side by side
  EXPECT_LT(png.size(), static_cast<std::size_t>(image.width()) * image.height() * 3 / 20);
  // Along the middle row, the map is the first run of colour from the left; the second
  // tile holds the larger values (towards yellow: more green) and lies right of the first.
  const int y = image.height() / 2;
  auto coloured = [&](int x) {
    const QColor c = image.pixelColor(x, y);
    return c.red() != c.green() || c.green() != c.blue();
  };
  int x0 = 0;
  while (x0 < image.width() && !coloured(x0)) ++x0;
  int x1 = x0;
  while (x1 + 1 < image.width() && coloured(x1 + 1)) ++x1;
  ASSERT_GT(x1 - x0, image.width() / 3);
  EXPECT_GT(image.pixelColor(x1, y).green(), image.pixelColor(x0, y).green());
  EXPECT_EQ(Cli("overview --out o.png --band 8 " + tiles).status, 1);

  r = Cli("export-tile s_xy_0000_0000.spe");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("s_xy_0000_0000.csv"), std::string::npos);
  const std::string csv = ReadBytes(dir / "s_xy_0000_0000.csv");
  EXPECT_EQ(csv.rfind("Wavenumber:,", 0), 0u) << csv.substr(0, 100);
  EXPECT_NE(csv.find("\r\n[0x0],"), std::string::npos);  // every FPA size is exported
}

}  // namespace
}  // namespace pelora
