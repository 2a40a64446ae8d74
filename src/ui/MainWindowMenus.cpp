// SPDX-License-Identifier: GPL-3.0-or-later
// The File and Help menus: opening and saving projects, the projects opened last, About
// and the user manual.
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QUrl>

#include "core/Errors.h"
#include "core/Host.h"
#include "project/ProjectFile.h"
#include "ui/AboutWindow.h"
#include "ui/Command.h"
#include "ui/HelpCommands.h"
#include "ui/MainWindow.h"
#include "ui/RecentProjects.h"
#include "ui/UnsavedWork.h"

namespace pelora::ui {

void MainWindow::BuildFileMenu(QMenuBar* bar) {
  QMenu* file = bar->addMenu("&File");
  file->addAction(OpenProject1);
  file->addAction(SaveProject1);
  SaveProjectAs1 = NewCommand(
      this, "Save project as…", [this] { RunCommand([&] { SaveProjectAsClick(); }); },
      QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  file->addAction(SaveProjectAs1);
  file->addSeparator();
  RecentMenu = file->addMenu("Recent projects");
  FillRecentMenu();
  file->addSeparator();
  Exit1 = file->addAction("Exit");
  Exit1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
  connect(Exit1, &QAction::triggered, this, &QWidget::close);
}

void MainWindow::BuildHelpMenu(QMenuBar* bar) {
  QMenu* help = bar->addMenu("&Help");
  Manual1 = NewCommand(
      this, "User manual", [this] { RunCommand([&] { ManualClick(); }); },
      QKeySequence::HelpContents);
  help->addAction(Manual1);
  help->addSeparator();
  About1 = help->addAction("About Pelora");
  connect(About1, &QAction::triggered, this, [this] {
    if (About == nullptr) About = new AboutWindow(this);
    About->show();
    About->raise();
  });
}

void MainWindow::FillRecentMenu() {
  RecentMenu->clear();
  const QStringList& files = Recent->Files();
  for (int k = 0; k < files.size(); ++k) {
    // "&1 sample.ini" with the folder in the hint: the names are what an analyst knows.
    QAction* a =
        RecentMenu->addAction(QString("&%1 %2").arg(k + 1).arg(QFileInfo(files[k]).fileName()));
    a->setToolTip(files[k]);
    a->setStatusTip(files[k]);
    const QString path = files[k];
    connect(a, &QAction::triggered, this, [this, path] { OpenRecentProject(path); });
  }
  RecentMenu->setToolTipsVisible(true);
  RecentMenu->setEnabled(!files.isEmpty());
}

void MainWindow::RememberProject(const std::string& projectFile) {
  if (projectFile.empty()) return;
  Recent->Add(QString::fromStdString(projectFile));
  FillRecentMenu();
}

void MainWindow::OpenRecentProject(const QString& file) {
  if (!QFileInfo(file).isFile()) {
    Recent->Remove(file);
    FillRecentMenu();
    host_.Message("The project " + file.toStdString() +
                  " is missing; it is taken off the recent projects");
    return;
  }
  if (!Unsaved->MayLeave()) return;
  RunCommand([&] { LoadProjectFile(file.toStdString()); });
}

void MainWindow::SaveProjectAsClick() {
  if (ws_.Project.ProjectFileName.empty())
    throw RefusedError(
        "There is no project to save yet: analyse a mosaic for spectra fit or open a project "
        "first");
  ws_.Project.SaveProjectMode = SaveAsNew;
  CreateProjectBitBtnClick();
}

void MainWindow::ManualClick() {
  const QStringList places = ManualPlaces();
  const std::optional<QString> manual = FindManual(places);
  if (!manual) {
    host_.Message(ManualMissingText(places).toStdString());
    return;
  }
  if (!OpenUrl(QUrl::fromLocalFile(*manual)))
    host_.Message("The user manual " + manual->toStdString() +
                  " could not be opened: no web browser answered; open it by hand");
}

}  // namespace pelora::ui
