// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The terminal host: messages to stderr, a progress bar on a terminal, and
// questions answered from command-line options. A question that no option
// answers is an error, never a hang.
#include <optional>

#include "core/Host.h"

namespace pelora {

class CliHost : public Host {
 public:
  bool Quiet = false;
  bool Verbose = false;  // the long operations' "Time used for this process" lines
  // Answers given on the command line.
  std::optional<bool> ConfirmAnswer;
  std::optional<std::string> SaveAnswer;
  std::vector<std::string> OpenAnswer;
  std::optional<std::string> FolderAnswer;
  std::optional<MachineDataChoice> MachineDataAnswer;
  // The machine data window answered field by field: a field without an option keeps
  // the value the window shows (the converter's default).
  struct MachineDataOptions {
    std::optional<int> FPAsize;
    std::optional<float> FPAresolution;
    std::optional<std::string> RawMode, ConvMode;
    // A raw mode that contradicts the one the files state is refused unless forced.
    bool ForceMode = false;
    std::string Source;  // the instrument file messages name
  };
  std::optional<MachineDataOptions> MachineDataFromOptions;
  bool MachineDataAsked = false;  // a converter showed the machine data window
  std::optional<ReferenceModesChoice> ReferenceModesAnswer;
  std::optional<SaveChoice> SaveChoiceAnswer;

  void SetBusy(bool) override {}
  void SetState(const std::string& text) override;
  void SetProgressMax(int max) override { max_ = max; }
  void SetProgress(int position) override;
  void SetTimeUsed(const std::string& text) override;
  void ProcessEvents() override {}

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
  std::optional<SaveChoice> DoChooseSaveOrSaveAs(const std::string& text) override;
  // Moved tiles need FolderAnswer (--tile-dir), a moved library OpenAnswer (--library).
  PathRepairAnswer DoRepairProjectPaths(const PathRepairQuestion& question) override;

 private:
  int max_ = 0;
  bool barShown_ = false;
  std::string state_;
};

}  // namespace pelora
