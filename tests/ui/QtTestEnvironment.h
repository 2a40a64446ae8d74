#pragma once
// One QApplication for every window test, on the offscreen platform, and a
// desktop made in a fresh folder so that the defaults file is the test's own.
#include <QApplication>
#include <filesystem>
#include <memory>

#include "core/Workspace.h"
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
  DesktopFixture() : previous_(std::filesystem::current_path()) {
    Application();
    std::filesystem::current_path(dir.Path());
    desktop = std::make_unique<ui::Desktop>(ws, &host);
  }
  ~DesktopFixture() {
    desktop.reset();
    std::filesystem::current_path(previous_);
  }
  TempDir dir;
  Workspace ws;
  TestHost host;
  std::unique_ptr<ui::Desktop> desktop;

 private:
  std::filesystem::path previous_;
};

}  // namespace pelora::test
