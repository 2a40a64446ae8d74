// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "core/BinaryIO.h"
#include "core/Errors.h"
#include "core/TextFile.h"
#include "support/TempDir.h"

namespace pelora {
namespace {

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

TEST(TextFile, WritesWindows1252WithCrLfAndReadsBack) {
  TempDir dir;
  const std::string path = dir / "r.csv";
  TextWriter w;
  w.Line("size [µm]; area [µm²]; volume [µm³]");
  w.Line("second");
  w.Save(path);
  EXPECT_EQ(ReadBytes(path), "size [\xB5m]; area [\xB5m\xB2]; volume [\xB5m\xB3]\r\nsecond\r\n");
  const auto lines = ReadTextLines(path);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "size [µm]; area [µm²]; volume [µm³]");
}

TEST(TextFile, ReaderAcceptsLfAndUtf8ByteOrderMark) {
  TempDir dir;
  const std::string path = dir / "u.txt";
  WriteBytes(path,
             "\xEF\xBB\xBF"
             "a\xC2\xB5\nb\r\nc");
  const auto lines = ReadTextLines(path);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "aµ");
  EXPECT_EQ(lines[2], "c");
}

TEST(BinaryIO, ReaderRefusesToReadPastTheEndAndNamesTheFile) {
  const std::uint8_t data[3] = {1, 2, 3};
  ByteReader r(data, 3, "short.spe");
  EXPECT_EQ(r.U16(), 0x0201);
  try {
    r.F32();
    FAIL();
  } catch (const IoError& e) {
    EXPECT_NE(std::string(e.what()).find("short.spe"), std::string::npos);
  }
}

TEST(BinaryIO, AtomicWriteReplacesWholeAndLeavesNoTemporary) {
  TempDir dir;
  const std::string path = dir / "a.bin";
  WriteBytes(path, "old contents");
  const std::string fresh = "new";
  WriteFileAtomic(path, fresh.data(), fresh.size());
  EXPECT_EQ(ReadBytes(path), "new");
  EXPECT_FALSE(FileExists(path + ".part"));
  const std::string notAFolder = dir / "plain-file";
  WriteBytes(notAFolder, "");
  EXPECT_THROW(WriteFileAtomic(notAFolder + "/x.bin", "x", 1), IoError);
  EXPECT_THROW(FileSize(dir / "missing.spe"), IoError);
}

}  // namespace
}  // namespace pelora
