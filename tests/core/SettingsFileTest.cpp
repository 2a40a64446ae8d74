// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <limits>

#include "core/BinaryIO.h"
#include "core/DefaultsFile.h"
#include "core/Errors.h"
#include "core/Settings.h"
#include "core/Workspace.h"
#include "support/LinuxOnly.h"
#include "support/TempDir.h"

namespace pelora {
namespace {

using test::TempDir;
using test::WriteBytes;

TEST(Settings, RecordIsHundredBytesAndRoundTrips) {
  AnalysisSettings s;
  s.WidthOfArrayToCreateDerivatives = 13;
  s.CorrelationThresholds[4][1] = 0.75f;
  s.CO2boundaries = {2200.f, 2400.f};
  s.FillParticleBoundaries = false;
  s.HeatMapBoundaryMaxScore = 100.f;
  const auto bytes = SettingsToBytes(s);
  ASSERT_EQ(bytes.size(), kSettingsRecordSize);
  EXPECT_EQ(SettingsFromBytes(bytes, "x.usd"), s);
  auto shortBytes = bytes;
  shortBytes.resize(99);
  EXPECT_THROW(SettingsFromBytes(shortBytes, "x.usd"), IoError);
}

TEST(Settings, AValueOutsideItsRangeNamesTheFileTheFieldAndTheValue) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    std::size_t offset;  // of the byte or Single that is spoilt
    std::function<void(ByteWriter&)> value;
    const char* expect;
  } cases[] = {
      {0, [](ByteWriter& w) { w.U8(0); }, "byte 0 (WidthOfArrayToCreateDerivatives): 0 "},
      {0, [](ByteWriter& w) { w.U8(255); }, "byte 0 (WidthOfArrayToCreateDerivatives): 255 "},
      {0, [](ByteWriter& w) { w.U8(8); }, "byte 0 (WidthOfArrayToCreateDerivatives): 8 "},
      {8, [&](ByteWriter& w) { w.F32(nan); }, "byte 8 (CorrelationTresholds[0][0]): NAN "},
      {52, [&](ByteWriter& w) { w.F32(-inf); }, "byte 52 (CorrelationTresholds[5][1]): -INF "},
      {56, [&](ByteWriter& w) { w.F32(inf); }, "byte 56 (CO2boundaries[0]): INF "},
      {76, [&](ByteWriter& w) { w.F32(nan); }, "byte 76 (MaxSignalRange[1]): NAN "},
      {80, [&](ByteWriter& w) { w.F32(nan); }, "byte 80 (NoiceToMaxSignal): NAN "},
      {96, [&](ByteWriter& w) { w.F32(nan); }, "byte 96 (HeatMapBoundaryMaxScore): NAN "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expect);
    auto bytes = SettingsToBytes(AnalysisSettings{});
    ByteWriter w;
    c.value(w);
    std::copy(w.Bytes().begin(), w.Bytes().end(), bytes.begin() + static_cast<long>(c.offset));
    try {
      SettingsFromBytes(bytes, "x.usd");
      ADD_FAILURE() << "accepted";
    } catch (const RangeError& e) {
      EXPECT_EQ(std::string(e.what()).rfind(std::string("'x.usd': ") + c.expect, 0), 0u)
          << e.what();
    }
  }
}

TEST(Settings, DerivativeHalfWidthRoundsHalfToEven) {
  const std::pair<int, int> cases[] = {{9, 4}, {3, 1}, {4, 2}, {6, 2}, {5, 2}, {2, 0}, {1, 0}};
  for (auto [width, half] : cases) EXPECT_EQ(DerivativeHalfWidth(width), half) << width;
}

TEST(DefaultsFile, MissingOrShortFileIsReplacedSilently) {
  for (int existingBytes : {-1, 0, 60}) {
    TempDir dir;
    const std::string path = dir / "UserDefault.usd";
    if (existingBytes >= 0) WriteBytes(path, std::string(existingBytes, '\7'));
    Workspace ws;
    ws.User.DefaultsFileName = path;
    ws.User.Settings.IgnoreSmallMPs = 9;
    ReadDefaultsAtStart(ws.User);
    EXPECT_EQ(ws.User.Settings, AnalysisSettings{}) << existingBytes;
    EXPECT_EQ(FileSize(path), kSettingsRecordSize);
  }
}

TEST(DefaultsFile, ReadsWhatWasWrittenAndDefaultResets) {
  TempDir dir;
  Workspace ws;
  ws.User.DefaultsFileName = dir / "UserDefault.usd";
  ws.User.Settings.IgnoreSmallMPs = 5;
  WriteDefaultsFile(ws.User);
  Workspace again;
  again.User.DefaultsFileName = ws.User.DefaultsFileName;
  ReadDefaultsAtStart(again.User);
  EXPECT_EQ(again.User.Settings.IgnoreSmallMPs, 5);
}

// Many runs side by side share the file: one that changes nothing writes nothing.
TEST(DefaultsFile, WrittenOnlyWhenChanged) {
  PELORA_NEEDS_LINUX("inode numbers");
  TempDir dir;
  Workspace ws;
  ws.User.DefaultsFileName = dir / "UserDefault.usd";
  WriteDefaultsFile(ws.User);
  const auto inode = [&] {
    struct stat st {};
    ::stat(ws.User.DefaultsFileName.c_str(), &st);
    return st.st_ino;
  };
  const auto first = inode();
  ws.Mosaic.SpecFPAConvMode = "A";
  SetBoundaries(ws.User, ws.Mosaic);  // bounds 0 and 1: the record as it stands
  WriteDefaultsFile(ws.User);
  EXPECT_EQ(inode(), first);
  ws.User.Settings.IgnoreSmallMPs = 7;
  WriteDefaultsFile(ws.User);
  EXPECT_NE(inode(), first);
}

// Work that does not need the file goes on when it cannot be written.
TEST(DefaultsFile, AnUnwritableFileOnlyWarns) {
  TempDir dir;
  Workspace ws;
  WriteBytes(dir / "plain", "a file, not a folder");
  ws.User.DefaultsFileName = dir.Path() + "plain/UserDefault.usd";
  EXPECT_THROW(WriteDefaultsFile(ws.User), IoError);  // the options window's OK needs the file
  EXPECT_FALSE(KeepDefaultsFile(ws.User));
  EXPECT_NO_THROW(SetBoundaries(ws.User, ws.Mosaic));
  Workspace start;
  start.User.DefaultsFileName = ws.User.DefaultsFileName;
  EXPECT_NO_THROW(ReadDefaultsAtStart(start.User));
  EXPECT_EQ(start.User.Settings, AnalysisSettings{});
}

TEST(Workspace, BoundariesFollowTheConvertedMode) {
  struct Case {
    const char* mode;
    float min0, max0, min, max;
  };
  const Case cases[] = {{"A", 0.3f, 0.5f, 0, 1},
                        {"%T", 0, 1, 0, 100},
                        {"R", 0.2f, 0.4f, 0.2f, 0.4f},
                        {"R", 0, 0, 0, 1}};
  for (const auto& c : cases) {
    TempDir dir;
    Workspace ws;
    ws.User.DefaultsFileName = dir / "UserDefault.usd";
    ws.Mosaic.SpecFPAConvMode = c.mode;
    ws.User.Settings.HeatMapBoundaryMinScore = c.min0;
    ws.User.Settings.HeatMapBoundaryMaxScore = c.max0;
    SetBoundaries(ws.User, ws.Mosaic);
    EXPECT_FLOAT_EQ(ws.User.Settings.HeatMapBoundaryMinScore, c.min) << c.mode;
    EXPECT_FLOAT_EQ(ws.User.Settings.HeatMapBoundaryMaxScore, c.max) << c.mode;
    EXPECT_TRUE(FileExists(ws.User.DefaultsFileName));
  }
}

TEST(Workspace, FpaSizeFlags) {
  Workspace ws;
  SetFPAsize(ws.Mosaic, 48);
  EXPECT_FALSE((ws.Mosaic.FPAsize == 16) || (ws.Mosaic.FPAsize == 32) ||
               (ws.Mosaic.FPAsize == 64) || (ws.Mosaic.FPAsize == 128));
  SetFPAsize(ws.Mosaic, 64);
  EXPECT_TRUE((ws.Mosaic.FPAsize == 64));
  EXPECT_FALSE((ws.Mosaic.FPAsize == 16) || (ws.Mosaic.FPAsize == 32) ||
               (ws.Mosaic.FPAsize == 128));
}

}  // namespace
}  // namespace pelora
