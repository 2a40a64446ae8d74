// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The host of the desktop program: message and question boxes, the file dialogs,
// the busy cursor and the main window's progress display, and the processing of
// pending events that lets "Abort process" be pressed during a long operation.
#include <QPointer>
#include <functional>
#include <memory>

#include "core/Host.h"

class QWidget;
class QLabel;
class QProgressBar;
class QMessageBox;

namespace pelora::ui {

// "Name (*.ext)|*.ext|Any file (*.*)|*.*" as a Qt filter list ("Name (*.ext *.EXT);;…").
// The program matched file names without regard to case, so each pattern is
// offered in both cases; a caption's own "(…)" is replaced by the pattern list.
QString QtFilter(const std::string& filter);
// The filter entry with a 1-based index, for preselection.
QString QtFilterEntry(const std::string& filter, int index);

// "Save changes to '…'?" with Save (the default), Discard and Cancel; Escape cancels.
std::unique_ptr<QMessageBox> SaveChangesBox(QWidget* parent, const std::string& text);

class QtHost : public Host {
 public:
  explicit QtHost(QWidget* parent = nullptr);
  void SetParent(QWidget* parent) { parent_ = parent; }
  // The open project's folder (empty without one): a file dialog whose command names no
  // folder starts there, before the folder last used for that kind of file.
  void SetProjectFolder(std::function<std::string()> f) { projectFolder_ = std::move(f); }
  void AttachProgress(QLabel* state, QProgressBar* bar, QLabel* time);
  // The reference modes window, shown by ChooseReferenceModes.
  void SetReferenceModesDialog(
      std::function<std::optional<ReferenceModesChoice>(const ReferenceModesChoice&)> f) {
    referenceModes_ = std::move(f);
  }

  // The machine data window, shown by ChooseMachineData.
  void SetMachineDataDialog(
      std::function<std::optional<MachineDataChoice>(const MachineDataChoice&)> f) {
    machineData_ = std::move(f);
  }
  // The new-directory window, shown by ChooseNewDirectory.
  void SetNewDirectoryDialog(std::function<std::optional<std::string>(const std::string&)> f) {
    newDirectory_ = std::move(f);
  }

  void SetPathRepairDialog(std::function<PathRepairAnswer(const PathRepairQuestion&)> f) {
    pathRepair_ = std::move(f);
  }
  void SetSaveChoiceDialog(std::function<std::optional<SaveChoice>()> f) {
    saveChoice_ = std::move(f);
  }
  // The pixel-to-particle chooser, shown by ChooseParticleForPixel.
  void SetParticleChoiceDialog(
      std::function<std::optional<int>(const std::vector<std::string>&)> f) {
    particleChoice_ = std::move(f);
  }

  void SetBusy(bool busy) override;
  void SetState(const std::string& text) override;
  void SetProgressMax(int max) override;
  void SetProgress(int position) override;
  void SetTimeUsed(const std::string& text) override;
  void ProcessEvents() override;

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
  std::optional<std::string> DoChooseNewDirectory(const std::string& start) override;
  PathRepairAnswer DoRepairProjectPaths(const PathRepairQuestion& question) override;
  std::optional<SaveChoice> DoChooseSaveOrSaveAs(const std::string& text) override;
  SaveChangesAnswer DoAskSaveChanges(const std::string& text) override;
  std::optional<int> DoChooseParticleForPixel(const std::vector<std::string>& lines) override;

 private:
  std::function<std::string()> projectFolder_;
  QPointer<QWidget> parent_;
  QPointer<QLabel> state_;
  QPointer<QProgressBar> bar_;
  QPointer<QLabel> time_;
  bool busy_ = false;
  std::function<std::optional<MachineDataChoice>(const MachineDataChoice&)> machineData_;
  std::function<std::optional<std::string>(const std::string&)> newDirectory_;
  std::function<std::optional<ReferenceModesChoice>(const ReferenceModesChoice&)> referenceModes_;
  std::function<PathRepairAnswer(const PathRepairQuestion&)> pathRepair_;
  std::function<std::optional<SaveChoice>()> saveChoice_;
  std::function<std::optional<int>(const std::vector<std::string>&)> particleChoice_;
};

}  // namespace pelora::ui
