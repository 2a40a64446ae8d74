// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What of the open work is not saved yet: the project (an analysis without a project
// file, a library edit) and the particle list (an identification, a particle file
// loaded, a manual edit that was not taken back). The main window's caption carries a
// "*" while anything is unsaved, and the commands that would leave the work (exit,
// closing the window, loading another project or mosaic, a batch) ask first.
#include <QObject>
#include <string>

class QWidget;

namespace pelora::ui {

class Desktop;
class EditHistory;

class UnsavedWork : public QObject {
  Q_OBJECT
 public:
  // `window`'s caption shows the state; `edits` tells whether manual edits were made.
  UnsavedWork(Desktop& desktop, QWidget* window, EditHistory& edits);

  void ProjectChanged();
  void ProjectSaved();
  // The particle list was replaced; its edits are counted by the edit history.
  void ParticlesChanged();
  // An identification or a particle file replaced the list: its steps go too.
  void ParticlesReplaced();
  void ParticlesSaved();
  // Another project or mosaic is open: nothing of it is unsaved.
  void Clear();

  bool Any() const;
  bool Project() const { return project_; }
  bool Particles() const;
  // "Save changes to '<project>'?"
  std::string Question() const;

  // Before the open work is left: true when the command may go on (nothing unsaved,
  // saved, or discarded), false when the user cancelled or the save was cancelled.
  // A failing save throws, and the command ends with its message.
  bool MayLeave();

  // The caption again (after a command set a new one).
  void ShowInCaption();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool Save();

  Desktop& desktop_;
  QWidget* window_;
  EditHistory& edits_;
  bool project_ = false;
  bool particles_ = false;
  bool starred_ = false;  // the caption ends with the "*" this object added
  bool captioning_ = false;
};

}  // namespace pelora::ui
