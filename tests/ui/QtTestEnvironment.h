// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One QApplication for every window test, on the offscreen platform, and a
// desktop made in a fresh folder so that the defaults file is the test's own.
#include <QApplication>
#include <filesystem>
#include <memory>

#include "core/Workspace.h"
#include "support/ScopedState.h"
#include "support/TempDir.h"
#include "support/TestHost.h"
#include "ui/Desktop.h"

namespace pelora::test {

inline QApplication& Application() {
  static int argc = 1;
  static char name[] = "tests_ui";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QApplication(argc, argv);
  }();
  return *app;
}

// A desktop started in its own folder with a scripted host.
class DesktopFixture {
 public:
  DesktopFixture() : inDir_(Started(dir)) { desktop = std::make_unique<ui::Desktop>(ws, &host); }
  // The desktop goes before the working folder is given back.
  ~DesktopFixture() { desktop.reset(); }
  TempDir dir;

 private:
  static std::string Started(const TempDir& folder) {
    Application();
    return folder.Path();
  }
  ScopedWorkingFolder inDir_;

 public:
  Workspace ws;
  TestHost host;
  std::unique_ptr<ui::Desktop> desktop;
};

}  // namespace pelora::test
