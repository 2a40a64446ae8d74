// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the benchmarks that drive the real windows share: a whole-number setting from the
// environment, and the window host with the dialogs answered (the files to open, the
// library's modes as written, no project to save), its messages counted and told on stderr.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "demo/DemoSample.h"
#include "ui/MainWindow.h"
#include "ui/ProgressPanel.h"
#include "ui/QtHost.h"

namespace pelora::bench {

inline int EnvInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : fallback;
}

class BenchHost : public ui::QtHost {
 public:
  explicit BenchHost(const char* benchName) : name_(benchName) {}
  std::vector<std::string> Open;
  int Messages = 0;

 protected:
  void DoMessage(const std::string& text) override {
    ++Messages;
    std::fprintf(stderr, "%s: %s\n", name_, text.c_str());
  }
  bool DoConfirm(const std::string&) override { return true; }
  std::vector<std::string> DoOpenFiles(const FileDialog&) override { return Open; }
  std::optional<std::string> DoSaveFile(const FileDialog&) override { return std::nullopt; }
  std::optional<ReferenceModesChoice> DoChooseReferenceModes(
      const ReferenceModesChoice& initial) override {
    return initial;
  }

 private:
  const char* name_;
};

// The demo opened in the desktop's main window as a user opens it: the window shown at a
// working size, the converted mosaic and the library chosen through the host, every
// reference checked.
inline void OpenDemoAsAUserDoes(ui::MainWindow& main, BenchHost& host, const DemoSample& sample) {
  host.SetParent(&main);
  main.Progress->ConnectTo(host, main.TimeUseLabel);
  main.resize(1400, 900);
  main.show();
  host.Open = sample.TileFiles;
  main.LoadConvertedMosaicBitBtnClick();
  host.Open = {sample.LibraryFile};
  main.LoadRefSpecBitBtnClick();
  main.CheckAllBitBtnClick();
}

}  // namespace pelora::bench
