// pelora-cli library --copy-to, run as a script runs it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/TempDir.h"

namespace pelora {
namespace {

struct LibraryRun {
  int status;
  std::string out, err;
};

class LibraryCommand : public ::testing::Test {
 public:
  test::TempDir dir;
  LibraryRun Cli(const std::string& args) {
    std::string cmd =
        "cd '" + dir.Path() + "' && '" PELORA_CLI "' --quiet " + args + " >out.txt 2>err.txt";
    int rc = std::system(cmd.c_str());
    return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, test::ReadBytes(dir / "out.txt"),
            test::ReadBytes(dir / "err.txt")};
  }
};

TEST_F(LibraryCommand, CopiesTheRealLibraryIntoAnotherMode) {
  std::string real = std::string(PELORA_REAL_DATA) + "/library/mpx_atr_polymers.txt";
  LibraryRun r = Cli("library --library '" + real + "' --copy-to copies/T --from A --to T");
  ASSERT_EQ(r.status, 0) << r.err;
  std::string copy = dir.Path() + "copies/T/mpx_atr_polymers.txt";
  EXPECT_EQ(r.out, "copies/T/mpx_atr_polymers.txt\n");
  std::string text = test::ReadBytes(copy);
  EXPECT_EQ(text.rfind("SpectroscopyMode=T\t", 0), 0u);
  EXPECT_NE(text.find("\r\nMaterialGroup\tpe\tpe\tpp\tps\tpet\tpla\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\n550.0\t0.9993877\t"), std::string::npos);  // 10^-0.000266
}

TEST_F(LibraryCommand, BadInputFailsWithoutACopy) {
  test::WriteBytes(dir / "bad.txt", "Wavenumber\tA\r\n1\toops\r\n");
  LibraryRun r = Cli("library --library bad.txt --copy-to out --from T --to A");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("pelora-cli: error: 'bad.txt': line 2"), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists(dir.Path() + "out/bad.txt"));

  test::WriteBytes(dir / "blocker", "x");
  test::WriteBytes(dir / "good.txt", "Wavenumber\tA\r\n1\t0.5\r\n");
  r = Cli("library --library good.txt --copy-to blocker/sub --from T --to A");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("'blocker/sub': Directory could not be created"), std::string::npos)
      << r.err;

  EXPECT_EQ(Cli("library --library good.txt --copy-to out --from T --to R").status, 2);
  EXPECT_EQ(Cli("library --library missing.txt --copy-to out --from T --to A").status, 2);
}

}  // namespace
}  // namespace pelora
