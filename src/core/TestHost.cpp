#include "core/TestHost.h"

namespace pelora {

namespace {
template <typename T>
T Pop(std::deque<T>& q) {
  T v = std::move(q.front());
  q.pop_front();
  return v;
}
}  // namespace

bool TestHost::Confirm(const std::string& text) {
  Questions.push_back(text);
  if (ConfirmAnswers.empty()) Unanswered(text);
  return Pop(ConfirmAnswers);
}
std::vector<std::string> TestHost::OpenFiles(const FileDialog& dialog) {
  Dialogs.push_back(dialog);
  if (OpenAnswers.empty()) Unanswered("open files: " + dialog.Filter);
  return Pop(OpenAnswers);
}
std::optional<std::string> TestHost::SaveFile(const FileDialog& dialog) {
  Dialogs.push_back(dialog);
  if (SaveAnswers.empty()) Unanswered("save file: " + dialog.Filter);
  return Pop(SaveAnswers);
}
std::optional<std::string> TestHost::ChooseFolder(const std::string& title, const std::string&) {
  if (FolderAnswers.empty()) Unanswered("folder: " + title);
  return Pop(FolderAnswers);
}
std::optional<MachineDataChoice> TestHost::ChooseMachineData(const MachineDataChoice& initial) {
  MachineDataShown.push_back(initial);
  if (MachineDataAnswers.empty()) return Host::ChooseMachineData(initial);
  return Pop(MachineDataAnswers);
}
std::optional<ReferenceModesChoice> TestHost::ChooseReferenceModes(
    const ReferenceModesChoice& initial) {
  if (ReferenceModesAnswers.empty()) return Host::ChooseReferenceModes(initial);
  return Pop(ReferenceModesAnswers);
}

std::optional<SaveChoice> TestHost::ChooseSaveOrSaveAs(const std::string& text) {
  Questions.push_back(text);
  if (SaveChoiceAnswers.empty()) return Host::ChooseSaveOrSaveAs(text);
  return Pop(SaveChoiceAnswers);
}
std::optional<int> TestHost::ChooseParticleForPixel(const std::vector<std::string>& lines) {
  ParticleChoiceLines.push_back(lines);
  if (ParticleChoiceAnswers.empty()) return Host::ChooseParticleForPixel(lines);
  return Pop(ParticleChoiceAnswers);
}

std::optional<std::string> TestHost::ChooseNewDirectory(const std::string& start) {
  NewDirectoryStarts.push_back(start);
  if (NewDirectoryAnswers.empty()) return Host::ChooseNewDirectory(start);
  return Pop(NewDirectoryAnswers);
}

}  // namespace pelora
