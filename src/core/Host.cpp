#include "core/Host.h"

#include "core/Errors.h"

namespace pelora {

void Host::Unanswered(const std::string& what) const {
  throw Error("no answer for the question: " + what);
}

std::optional<MachineDataChoice> Host::ChooseMachineData(const MachineDataChoice&) {
  Unanswered("machine data (FPA size, pixel size, modes)");
}
std::optional<ReferenceModesChoice> Host::ChooseReferenceModes(const ReferenceModesChoice&) {
  Unanswered("spectroscopy modes of the reference spectra");
}

PathRepairAnswer Host::RepairProjectPaths(const PathRepairQuestion& question) {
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

std::optional<SaveChoice> Host::ChooseSaveOrSaveAs(const std::string&) {
  Unanswered("update the project or save it as a new one");
}
std::optional<std::string> Host::ChooseNewDirectory(const std::string& start) {
  std::optional<std::string> folder = ChooseFolder("New directory under:", start);
  if (!folder) return std::nullopt;
  std::string dir = *folder;
  if (!dir.empty() && dir.back() != '/' && dir.back() != '\\') dir += '/';
  return dir + "Converted";
}

std::optional<int> Host::ChooseParticleForPixel(const std::vector<std::string>&) {
  Unanswered("particle to add the pixel to");
}

}  // namespace pelora
