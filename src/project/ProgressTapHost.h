// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A host that passes everything on to another one and also tells a listener of each
// state text and progress step: the batch window follows an entry's tiles this way
// while the main window's progress display goes on as before.
#include <functional>
#include <string>

#include "core/Host.h"

namespace pelora {

struct ProgressStep {
  std::string State;  // the last state text
  int Position = 0;
  int Max = 0;
};

class ProgressTapHost : public Host {
 public:
  using Listener = std::function<void(const ProgressStep&)>;
  ProgressTapHost(Host& inner, Listener listener) : inner_(inner), listener_(std::move(listener)) {}

  void SetBusy(bool busy) override { inner_.SetBusy(busy); }
  void SetState(const std::string& text) override;
  void SetProgressMax(int max) override;
  void SetProgress(int position) override;
  void SetTimeUsed(const std::string& text) override { inner_.SetTimeUsed(text); }
  void ProcessEvents() override { inner_.ProcessEvents(); }

 protected:
  void DoMessage(const std::string& text) override;
  bool DoConfirm(const std::string& text) override;
  std::vector<std::string> DoOpenFiles(const FileDialog& dialog) override;
  std::optional<std::string> DoSaveFile(const FileDialog& dialog) override;
  std::optional<std::string> DoChooseFolder(const std::string& title,
                                            const std::string& start) override;
  std::optional<MachineDataChoice> DoChooseMachineData(const MachineDataChoice& initial) override;
  std::optional<ReferenceModesChoice> DoChooseReferenceModes(
      const ReferenceModesChoice& initial) override;
  PathRepairAnswer DoRepairProjectPaths(const PathRepairQuestion& question) override;
  std::optional<SaveChoice> DoChooseSaveOrSaveAs(const std::string& text) override;
  SaveChangesAnswer DoAskSaveChanges(const std::string& text) override;
  std::optional<std::string> DoChooseNewDirectory(const std::string& start) override;
  std::optional<int> DoChooseParticleForPixel(const std::vector<std::string>& lines) override;

 private:
  // Runs a question of the inner host; this host has already paused the running
  // operation's clock for it, so the inner one must not move a clock of its own again.
  template <class F>
  auto Ask(F&& f) {
    struct Unpaused {
      Host& h;
      double* before;
      ~Unpaused() { h.PauseClockInDialogs(before); }
    } unpaused{inner_, inner_.PauseClockInDialogs(nullptr)};
    return f(inner_);
  }
  void Tell() {
    if (listener_) listener_(step_);
  }

  Host& inner_;
  Listener listener_;
  ProgressStep step_;
};

}  // namespace pelora
