// SPDX-License-Identifier: GPL-3.0-or-later
// File names beyond ASCII: every name the program holds is UTF-8, and reaches the file
// system as the same letters on every platform (on Windows through UTF-16, never through
// the ANSI code page, which would make "µ" of "Probe 3 µm" into "Âµ").
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/BinaryIO.h"
#include "core/Paths.h"
#include "core/platform/Platform.h"
#include "support/TempDir.h"

namespace pelora {
namespace {

namespace fs = std::filesystem;

struct Name {
  std::string utf8;
  std::u8string letters;  // the same name as the compiler encodes it
};

const Name kNames[] = {{"Probe 3 µm", u8"Probe 3 µm"},
                       {"Проба 7", u8"Проба 7"},
                       {"試料 12 µ", u8"試料 12 µ"},
                       {"plain", u8"plain"}};

TEST(Utf8Names, RoundTripThroughThePlatformsPaths) {
  for (const Name& n : kNames) {
    SCOPED_TRACE(n.utf8);
    const fs::path p = platform::PathFromUtf8(n.utf8);
    EXPECT_EQ(p, fs::path(n.letters));
    EXPECT_EQ(platform::Utf8FromPath(p), n.utf8);
    EXPECT_EQ(platform::Utf8FromPath(fs::path(n.letters)), n.utf8);
    // The program's own name helpers keep the letters.
    const std::string file = n.utf8 + "/" + n.utf8 + ".spe";
    EXPECT_EQ(StemOf(file), n.utf8);
    EXPECT_EQ(ChangeExtension(file, "wno"), n.utf8 + "/" + n.utf8 + ".wno");
  }
}

// A file made, read, renamed and listed through the program's own functions carries
// the letters the system shows.
TEST(Utf8Names, RealFilesKeepTheirLetters) {
  test::TempDir dir;
  for (const Name& n : kNames) {
    SCOPED_TRACE(n.utf8);
    const std::string folder = dir.Path() + n.utf8;
    const fs::path systemFolder = platform::PathFromUtf8(dir.Path()) / fs::path(n.letters);
    fs::create_directories(systemFolder);
    const std::string first = folder + "/" + n.utf8 + ".txt";
    WriteFileAtomic(first, n.utf8);
    EXPECT_TRUE(fs::is_regular_file(systemFolder / fs::path(n.letters + u8".txt")));
    EXPECT_TRUE(FileExists(first));
    const std::vector<std::uint8_t> bytes = ReadWholeFile(first);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), n.utf8);

    const std::string second = folder + "/" + n.utf8 + " 2.txt";
    ASSERT_TRUE(platform::ReplaceName(first, second));
    std::vector<std::string> listed;
    for (const auto& e : fs::directory_iterator(systemFolder))
      listed.push_back(platform::Utf8FromPath(e.path().filename()));
    EXPECT_EQ(listed, std::vector<std::string>{n.utf8 + " 2.txt"});
    const platform::FileHandle h = platform::OpenForReadingNoFollow(second);
    ASSERT_NE(h, platform::kNoFile);
    platform::Close(h);
    std::FILE* f = platform::OpenStream(second, "rb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
  }
}

}  // namespace
}  // namespace pelora
