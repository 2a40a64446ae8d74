// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CliHost.h"

#include <cstdio>

#include "core/Errors.h"
#include "core/platform/Platform.h"

namespace pelora {

namespace {
bool StderrIsTerminal() {
  return platform::IsTerminal(stderr);
}
}  // namespace

void CliHost::DoMessage(const std::string& text) {
  if (barShown_) std::fputc('\n', stderr);
  barShown_ = false;
  std::fprintf(stderr, "pelora-cli: %s\n", text.c_str());
}

bool CliHost::DoConfirm(const std::string& text) {
  if (!ConfirmAnswer) Unanswered(text + " (answer with --yes or --no)");
  return *ConfirmAnswer;
}

std::vector<std::string> CliHost::DoOpenFiles(const FileDialog& dialog) {
  if (OpenAnswer.empty()) Unanswered("which files to open: " + dialog.Filter);
  return OpenAnswer;
}

std::optional<std::string> CliHost::DoSaveFile(const FileDialog& dialog) {
  if (!SaveAnswer) Unanswered("which file to save to: " + dialog.Filter);
  return SaveAnswer;
}

std::optional<std::string> CliHost::DoChooseFolder(const std::string& title, const std::string&) {
  if (!FolderAnswer) Unanswered(title);
  return FolderAnswer;
}

std::optional<MachineDataChoice> CliHost::DoChooseMachineData(const MachineDataChoice& initial) {
  MachineDataAsked = true;
  if (MachineDataAnswer) return MachineDataAnswer;
  if (!MachineDataFromOptions) return Host::DoChooseMachineData(initial);
  MachineDataChoice choice = initial;
  const auto& o = *MachineDataFromOptions;
  if (o.FPAsize) choice.FPAsize = *o.FPAsize;
  if (o.FPAresolution) choice.FPAresolution = *o.FPAresolution;
  if (o.RawMode && !initial.RawModeEnabled && *o.RawMode != initial.RawMode) {
    if (!o.ForceMode)
      throw ConvertError(FileMessage(o.Source, "the file states its values are " + initial.RawMode +
                                                   ", but --raw-mode gives " + *o.RawMode +
                                                   "; leave --raw-mode out to convert them as " +
                                                   initial.RawMode +
                                                   ", or add --force-mode to "
                                                   "read them as " +
                                                   *o.RawMode));
    choice.RawModeForced = true;
  }
  if (o.RawMode) choice.RawMode = *o.RawMode;
  if (o.ConvMode) choice.ConvMode = *o.ConvMode;
  return choice;
}

std::optional<ReferenceModesChoice> CliHost::DoChooseReferenceModes(
    const ReferenceModesChoice& initial) {
  if (!ReferenceModesAnswer) return Host::DoChooseReferenceModes(initial);
  return ReferenceModesAnswer;
}

std::optional<SaveChoice> CliHost::DoChooseSaveOrSaveAs(const std::string& text) {
  if (!SaveChoiceAnswer) return Host::DoChooseSaveOrSaveAs(text);
  return SaveChoiceAnswer;
}

PathRepairAnswer CliHost::DoRepairProjectPaths(const PathRepairQuestion& question) {
  PathRepairAnswer answer;
  if (question.TilesMissing) {
    // The project is the file to name: the missing file is only what one of its fields says.
    const std::string tile =
        question.MissingTileFile.empty() ? question.OldTileFolder : question.MissingTileFile;
    if (!FolderAnswer)
      throw IoError(question.ProjectFile.empty()
                        ? FileMessage(tile,
                                      "the project's tile file is not there, nor beside the "
                                      "project; give the tiles' new folder with --tile-dir")
                        : FileMessage(question.ProjectFile,
                                      "the tile file '" + tile +
                                          "' of its FPAtiles is not there, nor beside the "
                                          "project; give the tiles' new folder with --tile-dir"));
    answer.TileFolder = FolderAnswer;
  }
  if (question.LibraryMissing) {
    if (OpenAnswer.empty())
      throw IoError(question.ProjectFile.empty()
                        ? FileMessage(question.OldLibraryFile,
                                      "the project's reference spectra file is not there any "
                                      "more; give its new place with --library")
                        : FileMessage(question.ProjectFile,
                                      "the reference spectra file '" + question.OldLibraryFile +
                                          "' of its RefSpecFile is not there any more; give its "
                                          "new place with --library"));
    answer.LibraryFile = OpenAnswer.front();
  }
  return answer;
}

void CliHost::SetState(const std::string& text) {
  state_ = text;
}

void CliHost::SetProgress(int position) {
  if (Quiet || !StderrIsTerminal() || max_ <= 0) return;
  int width = 30;
  int done = position * width / (max_ > 0 ? max_ : 1);
  if (done > width) done = width;
  std::fprintf(stderr, "\r%-28.28s [%.*s%*s] %d/%d", state_.c_str(), done,
               "##############################", width - done, "", position, max_);
  std::fflush(stderr);
  barShown_ = position > 0;
  if (position == 0) std::fprintf(stderr, "\r%*s\r", 80, "");
}

void CliHost::SetTimeUsed(const std::string& text) {
  // The desktop's label; on a terminal it is a figure only someone timing a run asks for.
  if (Quiet || !Verbose) return;
  if (barShown_) std::fputc('\n', stderr);
  barShown_ = false;
  std::fprintf(stderr, "%s\n", text.c_str());
}

}  // namespace pelora
