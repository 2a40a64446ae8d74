// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TestHost.h"

namespace pelora {

namespace {
template <typename T>
T Pop(std::deque<T>& q) {
  T v = std::move(q.front());
  q.pop_front();
  return v;
}
}  // namespace

bool TestHost::DoConfirm(const std::string& text) {
  Answering();
  Questions.push_back(text);
  if (ConfirmAnswers.empty()) Unanswered(text);
  return Pop(ConfirmAnswers);
}
std::vector<std::string> TestHost::DoOpenFiles(const FileDialog& dialog) {
  Answering();
  Dialogs.push_back(dialog);
  if (OpenAnswers.empty()) Unanswered("open files: " + dialog.Filter);
  return Pop(OpenAnswers);
}
std::optional<std::string> TestHost::DoSaveFile(const FileDialog& dialog) {
  Answering();
  Dialogs.push_back(dialog);
  if (SaveAnswers.empty()) Unanswered("save file: " + dialog.Filter);
  return Pop(SaveAnswers);
}
std::optional<std::string> TestHost::DoChooseFolder(const std::string& title, const std::string&) {
  Answering();
  if (FolderAnswers.empty()) Unanswered("folder: " + title);
  return Pop(FolderAnswers);
}
std::optional<MachineDataChoice> TestHost::DoChooseMachineData(const MachineDataChoice& initial) {
  MachineDataShown.push_back(initial);
  if (MachineDataAnswers.empty()) return Host::DoChooseMachineData(initial);
  return Pop(MachineDataAnswers);
}
std::optional<ReferenceModesChoice> TestHost::DoChooseReferenceModes(
    const ReferenceModesChoice& initial) {
  if (ReferenceModesAnswers.empty()) return Host::DoChooseReferenceModes(initial);
  return Pop(ReferenceModesAnswers);
}

std::optional<SaveChoice> TestHost::DoChooseSaveOrSaveAs(const std::string& text) {
  Questions.push_back(text);
  if (SaveChoiceAnswers.empty()) return Host::DoChooseSaveOrSaveAs(text);
  return Pop(SaveChoiceAnswers);
}
SaveChangesAnswer TestHost::DoAskSaveChanges(const std::string& text) {
  Answering();
  Questions.push_back(text);
  if (SaveChangesAnswers.empty()) return Host::DoAskSaveChanges(text);
  return Pop(SaveChangesAnswers);
}
std::optional<int> TestHost::DoChooseParticleForPixel(const std::vector<std::string>& lines) {
  ParticleChoiceLines.push_back(lines);
  if (ParticleChoiceAnswers.empty()) return Host::DoChooseParticleForPixel(lines);
  return Pop(ParticleChoiceAnswers);
}

std::optional<std::string> TestHost::DoChooseNewDirectory(const std::string& start) {
  NewDirectoryStarts.push_back(start);
  if (NewDirectoryAnswers.empty()) return Host::DoChooseNewDirectory(start);
  return Pop(NewDirectoryAnswers);
}

}  // namespace pelora
