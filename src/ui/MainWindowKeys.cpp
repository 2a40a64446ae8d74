// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's commands, each one action for its button, menu item and key, and
// dropped files: the commands an analyst repeats for every sample, without the dialogs.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

#include "ui/Command.h"
#include "ui/CommandButtonsPanel.h"
#include "ui/MainWindow.h"

namespace pelora::ui {

void MainWindow::BuildCommands() {
  auto command = [this](const QString& text, void (MainWindow::*handler)(),
                        const QKeySequence& key = {}) {
    return NewCommand(
        this, text, [this, handler] { RunCommand([&] { (this->*handler)(); }); }, key);
  };
  LoadSpeFiles1 = command("Load .spe files", &MainWindow::LoadConvertedMosaicBitBtnClick,
                          QKeySequence(Qt::CTRL | Qt::Key_L));
  LoadRefSpec1 = command("Load reference spectra", &MainWindow::LoadRefSpecBitBtnClick,
                         QKeySequence(Qt::CTRL | Qt::Key_R));
  CreateProject1 = command("Create project", &MainWindow::LimitGraphicsBitBtnClick);
  ExportToBRNpipeline1 =
      command("Export to BRN autorecognition pipeline", &MainWindow::ScriptBitBtnClick);
  QAction* analyze =
      command("Analyze for spectra fit", &MainWindow::AnalyzeForProbabilityBitBtnClick, Qt::Key_F5);
  // The button "Save project as" writes the open project under its own name: Save.
  SaveProject1 = command("Save project", &MainWindow::CreateProjectBitBtnClick,
                         QKeySequence(Qt::CTRL | Qt::Key_S));
  OpenProject1 = command("Open project…", &MainWindow::LoadProjectBitBtnClick,
                         QKeySequence(Qt::CTRL | Qt::Key_O));
  // Aborting is no command of its own that could fail: it only raises the flag.
  QAction* abort = NewCommand(
      this, "Abort process", [this] { AbortBitBtnClick(); }, Qt::Key_Escape);
  const CommandButtonsPanel& buttons = *CommandButtons;
  const std::pair<QAction*, QPushButton*> bound[] = {
      {LoadSpeFiles1, buttons.LoadConvertedMosaicBitBtn()},
      {LoadRefSpec1, buttons.LoadRefSpecBitBtn()},
      {analyze, buttons.AnalyzeForProbabilityBitBtn()},
      {command("Show heatmap", &MainWindow::ShowHeatmapBitBtnClick), buttons.ShowHeatmapBitBtn()},
      {SaveProject1, buttons.CreateProjectBitBtn()},
      {OpenProject1, buttons.LoadProjectBitBtn()},
      {CreateProject1, buttons.LimitGraphicsBitBtn()},
      {command("Run MP detection", &MainWindow::AutoDetectBitBtnClick), buttons.AutoDetectBitBtn()},
      {ExportToBRNpipeline1, buttons.ScriptBitBtn()},
      {command("Load KOL results", &MainWindow::LoadBRNpipelineBitBtnClick),
       buttons.LoadBRNpipelineBitBtn()},
      {abort, AbortBitBtn},
  };
  for (const auto& [action, button] : bound) BindButton(action, button);
  setAcceptDrops(true);
}

namespace {
std::vector<std::string> LocalFiles(const QMimeData* data) {
  std::vector<std::string> files;
  if (data == nullptr || !data->hasUrls()) return files;
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) files.push_back(url.toLocalFile().toStdString());
  return files;
}
}  // namespace

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (!LocalFiles(event->mimeData()).empty()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
  const std::vector<std::string> files = LocalFiles(event->mimeData());
  if (files.empty()) return;
  event->acceptProposedAction();
  RunCommand([&] { OpenGivenFiles(files); });
}

}  // namespace pelora::ui
