// SPDX-License-Identifier: GPL-3.0-or-later
// Where the defaults file lives outside the working folder: the user's configuration
// folder as the XDG rules name it, made on the first write.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "core/DefaultsFile.h"
#include "support/LinuxOnly.h"
#include "support/TempDir.h"

namespace pelora {
namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    Set(value);
  }
  ~ScopedEnv() { Set(old_); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  void Set(const std::optional<std::string>& value) const {
#if PELORA_ON_LINUX
    if (value)
      setenv(name_, value->c_str(), 1);
    else
      unsetenv(name_);
#else
    static_cast<void>(value);
#endif
  }
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DefaultsFilePlace, TheConfigurationFolderFollowsTheXdgRules) {
  PELORA_NEEDS_LINUX("the XDG rules of the configuration folder");
  struct Case {
    std::optional<std::string> xdg;
    std::string expected;
  };
  ScopedEnv home("HOME", "/users/u");
  for (const Case& c : {Case{"/cfg", "/cfg/pelora/UserDefault.usd"},
                        Case{std::nullopt, "/users/u/.config/pelora/UserDefault.usd"},
                        Case{"", "/users/u/.config/pelora/UserDefault.usd"},
                        // a relative value is to be ignored, by the rules
                        Case{"rel/cfg", "/users/u/.config/pelora/UserDefault.usd"}}) {
    ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
    EXPECT_EQ(ConfigDefaultsFileName(), c.expected) << c.xdg.value_or("(unset)");
  }
}

TEST(DefaultsFilePlace, TheFirstRunMakesTheFolderAndTheDesktopPrefersItsOwn) {
  PELORA_NEEDS_LINUX("the XDG rules of the configuration folder");
  test::TempDir dir;
  ScopedEnv xdg("XDG_CONFIG_HOME", dir / "config");
  UserSettings user;
  user.DefaultsFileName = ConfigDefaultsFileName();
  ReadDefaultsAtStart(user);
  EXPECT_EQ(std::filesystem::file_size(dir / "config/pelora/UserDefault.usd"), 100u);
  // The working folder of the tests can be written: the desktop keeps its file there.
  EXPECT_EQ(DesktopDefaultsFileName(),
            (std::filesystem::current_path() / "UserDefault.usd").string());
}

}  // namespace
}  // namespace pelora
