// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/ProgressTapHost.h"

namespace pelora {

void ProgressTapHost::SetState(const std::string& text) {
  inner_.SetState(text);
  step_.State = text;
  Tell();
}

void ProgressTapHost::SetProgressMax(int max) {
  inner_.SetProgressMax(max);
  step_.Max = max;
  step_.Position = 0;
  Tell();
}

void ProgressTapHost::SetProgress(int position) {
  inner_.SetProgress(position);
  step_.Position = position;
  Tell();
}

void ProgressTapHost::DoMessage(const std::string& text) {
  Ask([&](Host& h) { h.Message(text); });
}
bool ProgressTapHost::DoConfirm(const std::string& text) {
  return Ask([&](Host& h) { return h.Confirm(text); });
}
std::vector<std::string> ProgressTapHost::DoOpenFiles(const FileDialog& dialog) {
  return Ask([&](Host& h) { return h.OpenFiles(dialog); });
}
std::optional<std::string> ProgressTapHost::DoSaveFile(const FileDialog& dialog) {
  return Ask([&](Host& h) { return h.SaveFile(dialog); });
}
std::optional<std::string> ProgressTapHost::DoChooseFolder(const std::string& title,
                                                           const std::string& start) {
  return Ask([&](Host& h) { return h.ChooseFolder(title, start); });
}
std::optional<MachineDataChoice> ProgressTapHost::DoChooseMachineData(
    const MachineDataChoice& initial) {
  return Ask([&](Host& h) { return h.ChooseMachineData(initial); });
}
std::optional<ReferenceModesChoice> ProgressTapHost::DoChooseReferenceModes(
    const ReferenceModesChoice& initial) {
  return Ask([&](Host& h) { return h.ChooseReferenceModes(initial); });
}
PathRepairAnswer ProgressTapHost::DoRepairProjectPaths(const PathRepairQuestion& question) {
  return Ask([&](Host& h) { return h.RepairProjectPaths(question); });
}
std::optional<SaveChoice> ProgressTapHost::DoChooseSaveOrSaveAs(const std::string& text) {
  return Ask([&](Host& h) { return h.ChooseSaveOrSaveAs(text); });
}
SaveChangesAnswer ProgressTapHost::DoAskSaveChanges(const std::string& text) {
  return Ask([&](Host& h) { return h.AskSaveChanges(text); });
}
std::optional<std::string> ProgressTapHost::DoChooseNewDirectory(const std::string& start) {
  return Ask([&](Host& h) { return h.ChooseNewDirectory(start); });
}
std::optional<int> ProgressTapHost::DoChooseParticleForPixel(
    const std::vector<std::string>& lines) {
  return Ask([&](Host& h) { return h.ChooseParticleForPixel(lines); });
}

}  // namespace pelora
