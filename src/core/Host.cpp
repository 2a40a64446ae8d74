// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Host.h"

#include "core/Errors.h"
#include "core/LongOperation.h"

namespace pelora {

// Moves the paused clock forward by the time of the outermost question, also when
// the question ends with an error.
class Host::DialogTime {
 public:
  explicit DialogTime(Host& host)
      : host_(host), outer_(host.dialogDepth_++ == 0), start_(outer_ ? NowSeconds() : 0) {}
  ~DialogTime() {
    --host_.dialogDepth_;
    if (outer_ && host_.pausedClock_) *host_.pausedClock_ += NowSeconds() - start_;
  }
  DialogTime(const DialogTime&) = delete;
  DialogTime& operator=(const DialogTime&) = delete;

 private:
  Host& host_;
  bool outer_;
  double start_;
};

void Host::Message(const std::string& text) {
  DialogTime t(*this);
  DoMessage(text);
}
bool Host::Confirm(const std::string& text) {
  DialogTime t(*this);
  return DoConfirm(text);
}
std::vector<std::string> Host::OpenFiles(const FileDialog& dialog) {
  DialogTime t(*this);
  return DoOpenFiles(dialog);
}
std::optional<std::string> Host::SaveFile(const FileDialog& dialog) {
  DialogTime t(*this);
  return DoSaveFile(dialog);
}
std::optional<std::string> Host::ChooseFolder(const std::string& title, const std::string& start) {
  DialogTime t(*this);
  return DoChooseFolder(title, start);
}
std::optional<MachineDataChoice> Host::ChooseMachineData(const MachineDataChoice& initial) {
  DialogTime t(*this);
  return DoChooseMachineData(initial);
}
std::optional<ReferenceModesChoice> Host::ChooseReferenceModes(
    const ReferenceModesChoice& initial) {
  DialogTime t(*this);
  return DoChooseReferenceModes(initial);
}
PathRepairAnswer Host::RepairProjectPaths(const PathRepairQuestion& question) {
  DialogTime t(*this);
  return DoRepairProjectPaths(question);
}
std::optional<SaveChoice> Host::ChooseSaveOrSaveAs(const std::string& text) {
  DialogTime t(*this);
  return DoChooseSaveOrSaveAs(text);
}
SaveChangesAnswer Host::AskSaveChanges(const std::string& text) {
  DialogTime t(*this);
  return DoAskSaveChanges(text);
}
std::optional<std::string> Host::ChooseNewDirectory(const std::string& start) {
  DialogTime t(*this);
  return DoChooseNewDirectory(start);
}
std::optional<int> Host::ChooseParticleForPixel(const std::vector<std::string>& lines) {
  DialogTime t(*this);
  return DoChooseParticleForPixel(lines);
}

void Host::Unanswered(const std::string& what) const {
  throw Error("no answer for the question: " + what);
}

std::optional<MachineDataChoice> Host::DoChooseMachineData(const MachineDataChoice&) {
  Unanswered("machine data (FPA size, pixel size, modes)");
}
std::optional<ReferenceModesChoice> Host::DoChooseReferenceModes(const ReferenceModesChoice&) {
  Unanswered("spectroscopy modes of the reference spectra");
}

PathRepairAnswer Host::DoRepairProjectPaths(const PathRepairQuestion& question) {
  PathRepairAnswer answer;
  if (question.TilesMissing)
    answer.TileFolder =
        ChooseFolder("Select a new location for the .spe files", question.OldTileFolder);
  if (question.LibraryMissing) {
    FileDialog dialog;
    dialog.Title = "Select a new location for the reference spectra file";
    dialog.Filter = "Reference spectra file (*.txt)|*.TXT|Any file (*.*)|*.*";
    auto files = OpenFiles(dialog);
    if (!files.empty()) answer.LibraryFile = files.front();
  }
  return answer;
}

std::optional<SaveChoice> Host::DoChooseSaveOrSaveAs(const std::string&) {
  Unanswered("update the project or save it as a new one");
}
SaveChangesAnswer Host::DoAskSaveChanges(const std::string& text) {
  Unanswered(text);
}
std::optional<std::string> Host::DoChooseNewDirectory(const std::string& start) {
  std::optional<std::string> folder = ChooseFolder("New directory under:", start);
  if (!folder) return std::nullopt;
  std::string dir = *folder;
  if (!dir.empty() && dir.back() != '/' && dir.back() != '\\') dir += '/';
  return dir + "Converted";
}

std::optional<int> Host::DoChooseParticleForPixel(const std::vector<std::string>&) {
  Unanswered("particle to add the pixel to");
}

}  // namespace pelora
