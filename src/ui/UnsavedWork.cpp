// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/UnsavedWork.h"

#include <QEvent>
#include <QUndoStack>
#include <QWidget>

#include "core/Host.h"
#include "core/Paths.h"
#include "core/ProjectDialogs.h"
#include "particles/ParticleFile.h"
#include "project/ProjectFile.h"
#include "ui/Desktop.h"
#include "ui/EditHistory.h"

namespace pelora::ui {

UnsavedWork::UnsavedWork(Desktop& desktop, QWidget* window, EditHistory& edits)
    : QObject(window), desktop_(desktop), window_(window), edits_(edits) {
  window_->installEventFilter(this);
  connect(edits_.Stack(), &QUndoStack::cleanChanged, this, [this] { ShowInCaption(); });
}

void UnsavedWork::ProjectChanged() {
  project_ = true;
  ShowInCaption();
}

void UnsavedWork::ProjectSaved() {
  project_ = false;
  ShowInCaption();
}

void UnsavedWork::ParticlesChanged() {
  particles_ = true;
  ShowInCaption();
}

void UnsavedWork::ParticlesReplaced() {
  edits_.Clear();
  ParticlesChanged();
}

void UnsavedWork::ParticlesSaved() {
  particles_ = false;
  edits_.Stack()->setClean();
  ShowInCaption();
}

void UnsavedWork::Clear() {
  project_ = particles_ = false;
  edits_.Clear();
  ShowInCaption();
}

bool UnsavedWork::Particles() const {
  return particles_ || !edits_.Stack()->isClean();
}

bool UnsavedWork::Any() const {
  return project_ || Particles();
}

std::string UnsavedWork::Question() const {
  const std::string& file = desktop_.ws.Project.ProjectFileName;
  return "Save changes to '" + (file.empty() ? std::string("Untitled") : StemOf(file)) + "'?";
}

bool UnsavedWork::MayLeave() {
  if (!Any()) return true;
  switch (desktop_.host.AskSaveChanges(Question())) {
    case SaveChangesAnswer::Save:
      return Save();
    case SaveChangesAnswer::Discard:
      return true;
    case SaveChangesAnswer::Cancel:
      break;
  }
  return false;
}

// Through the commands' own saves: the project's, then the particle file's.
bool UnsavedWork::Save() {
  Workspace& ws = desktop_.ws;
  Host& host = desktop_.host;
  if (project_) {
    if (ws.Project.ProjectFileName.empty()) {
      // An analysis whose project dialog was cancelled: its results get a project now.
      const FileDialog dialog = DialogForNewProject(ws.Mosaic, "Save project as");
      const auto chosen = host.SaveFile(dialog);
      if (!chosen) return false;
      ws.Project.ProjectFileName = *chosen;
    }
    desktop_.Commands().CreateProjectBitBtnClick();
    if (ws.Project.SaveProjectMode == SaveCancelled) {
      ws.Project.SaveProjectMode = SaveNormal;
      return false;
    }
    ProjectSaved();
  }
  if (Particles()) {
    if (!SaveMPSpeedButtonClick(ws.Particles, ws.Project, host)) return false;
    ParticlesSaved();
  }
  return true;
}

void UnsavedWork::ShowInCaption() {
  const bool any = Any();
  if (any == starred_) return;
  QString title = window_->windowTitle();
  if (starred_ && title.endsWith('*')) title.chop(1);
  if (any) title += '*';
  starred_ = any;
  captioning_ = true;
  window_->setWindowTitle(title);
  captioning_ = false;
}

bool UnsavedWork::eventFilter(QObject* watched, QEvent* event) {
  // A command set a caption of its own: the mark goes on it again.
  if (watched == window_ && event->type() == QEvent::WindowTitleChange && !captioning_) {
    starred_ = false;
    ShowInCaption();
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace pelora::ui
