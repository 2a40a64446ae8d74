// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A scripted host for tests: answers come from queues, every message and state
// text is recorded. A question without a scripted answer is an error.
#include <deque>
#include <functional>

#include "core/Host.h"

namespace pelora {

class TestHost : public Host {
 public:
  std::vector<std::string> Messages;
  std::vector<std::string> Questions;
  std::vector<std::string> States;
  std::vector<std::string> TimesUsed;
  std::vector<FileDialog> Dialogs;
  int ProgressMax = 0;
  int Progress = 0;
  int ProcessEventsCalls = 0;
  bool Busy = false;

  std::deque<bool> ConfirmAnswers;
  std::deque<std::vector<std::string>> OpenAnswers;
  std::deque<std::optional<std::string>> SaveAnswers;
  std::deque<std::optional<std::string>> FolderAnswers;
  std::deque<std::optional<MachineDataChoice>> MachineDataAnswers;
  std::vector<MachineDataChoice> MachineDataShown;  // what each showing of the window offered
  std::deque<std::optional<ReferenceModesChoice>> ReferenceModesAnswers;
  std::deque<std::optional<int>> ParticleChoiceAnswers;
  std::vector<std::vector<std::string>> ParticleChoiceLines;  // the lines each choice offered
  std::deque<std::optional<SaveChoice>> SaveChoiceAnswers;
  std::deque<SaveChangesAnswer> SaveChangesAnswers;  // each question is in Questions too
  std::deque<std::optional<std::string>> NewDirectoryAnswers;
  std::vector<std::string> NewDirectoryStarts;  // the folder each showing started at
  // Runs inside ProcessEvents: lets a test press "Abort process" in the middle of a loop.
  std::function<void(int call)> OnProcessEvents;
  // Runs inside every message and file or yes/no question, before the scripted answer:
  // lets a test take the user's time there.
  std::function<void()> InDialog;

  void SetBusy(bool busy) override { Busy = busy; }
  void SetState(const std::string& text) override { States.push_back(text); }
  void SetProgressMax(int max) override { ProgressMax = max; }
  void SetProgress(int position) override { Progress = position; }
  void SetTimeUsed(const std::string& text) override { TimesUsed.push_back(text); }
  void ProcessEvents() override {
    ++ProcessEventsCalls;
    if (OnProcessEvents) OnProcessEvents(ProcessEventsCalls);
  }

 protected:
  void DoMessage(const std::string& text) override {
    Answering();
    Messages.push_back(text);
  }
  bool DoConfirm(const std::string& text) override;
  std::vector<std::string> DoOpenFiles(const FileDialog& dialog) override;
  std::optional<std::string> DoSaveFile(const FileDialog& dialog) override;
  std::optional<std::string> DoChooseFolder(const std::string& title,
                                            const std::string& start) override;
  std::optional<MachineDataChoice> DoChooseMachineData(const MachineDataChoice& initial) override;
  std::optional<ReferenceModesChoice> DoChooseReferenceModes(
      const ReferenceModesChoice& initial) override;
  std::optional<SaveChoice> DoChooseSaveOrSaveAs(const std::string& text) override;
  SaveChangesAnswer DoAskSaveChanges(const std::string& text) override;
  std::optional<int> DoChooseParticleForPixel(const std::vector<std::string>& lines) override;
  std::optional<std::string> DoChooseNewDirectory(const std::string& start) override;

 private:
  void Answering() const {
    if (InDialog) InDialog();
  }
};

}  // namespace pelora
