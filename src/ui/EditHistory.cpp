// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/EditHistory.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QUndoCommand>
#include <QUndoStack>

#include "particles/ManualEdit.h"
#include "ui/Desktop.h"
#include "ui/MPmapWindow.h"

namespace pelora::ui {

class ParticleEditCommand : public QUndoCommand {
 public:
  ParticleEditCommand(EditHistory& history, ParticleEdit edit, const QString& text)
      : QUndoCommand(text), history_(history), edit_(std::move(edit)) {}
  void undo() override {
    history_.Apply([this] { edit_.Undo(history_.desktop_.ws.Particles); });
  }
  // The push runs redo once: the edit has already been made by its command.
  void redo() override {
    if (pushed_) {
      pushed_ = false;
      return;
    }
    history_.Apply([this] { edit_.Redo(history_.desktop_.ws.Particles); });
  }

 private:
  EditHistory& history_;
  ParticleEdit edit_;
  bool pushed_ = true;
};

EditHistory::EditHistory(Desktop& desktop, QObject* parent)
    : QObject(parent), desktop_(desktop), stack_(new QUndoStack(this)) {
  // Each step keeps the particle list twice; a long session keeps the latest steps.
  stack_->setUndoLimit(200);
  UndoAction = stack_->createUndoAction(this, "Undo");
  RedoAction = stack_->createRedoAction(this, "Redo");
  UndoAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Z)});
  RedoAction->setShortcuts(
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
  // The edits are made on the MP map, a window of its own: the keys act in every window.
  for (QAction* a : {UndoAction, RedoAction}) a->setShortcutContext(Qt::ApplicationShortcut);
}

QMenu* EditHistory::AddMenu(QMenuBar* bar) {
  QMenu* menu = bar->addMenu("&Edit");
  menu->addAction(UndoAction);
  menu->addAction(RedoAction);
  return menu;
}

void EditHistory::Clear() {
  stack_->clear();
}

EditHistory::Step::Step(EditHistory& history, std::string name)
    : history_(history),
      name_(std::move(name)),
      before_(BeforeEdit(history.desktop_.ws.Particles)) {}

void EditHistory::Step::Done(const std::optional<std::string>& name) {
  ParticleEdit edit(std::move(before_), history_.desktop_.ws.Particles);
  if (edit.Empty()) return;
  history_.stack_->push(new ParticleEditCommand(history_, std::move(edit),
                                                QString::fromStdString(name.value_or(name_))));
}

void EditHistory::Apply(const std::function<void()>& change) {
  const bool done = desktop_.Commands().RunCommand([&] {
    change();
    if (desktop_.MPmap) desktop_.MPmap->ShowParticlesAgain();
  });
  // A list that no longer fits the steps (replaced without the stack being told) keeps
  // none of them; the stack is not to be emptied from inside its own undo.
  if (!done) QTimer::singleShot(0, this, [this] { stack_->clear(); });
}

std::string EditHistory::ParticleName(const Workspace& ws, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= ws.Particles.MPlist.size())
    return "no particle";
  const aMPtype& mp = ws.Particles.MPlist[static_cast<std::size_t>(index)];
  int rank = 0;
  for (int j = 0; j <= index; ++j)
    if (ws.Particles.MPlist[static_cast<std::size_t>(j)].MP == mp.MP) ++rank;
  return (mp.MP ? "MP_" : "Natural_") + std::to_string(rank);
}

std::string EditHistory::ParticleNameAt(const Workspace& ws, int x, int y) {
  const auto info = PixelInfo(ws.User.Format, ws.Library, ws.Particles, x, y);
  const std::string prefix = "Particle: ";
  if (!info || info->NumberLabel.empty() || info->ParticleLabel.rfind(prefix, 0) != 0)
    return "no particle";
  return info->ParticleLabel.substr(prefix.size());
}

namespace {
std::string PixelText(int x, int y) {
  return "pixel [" + std::to_string(x) + ", " + std::to_string(y) + "]";
}
}  // namespace

std::string EditHistory::IncludeName(const Workspace& ws, int x, int y) {
  return "include " + PixelText(x, y) + " in " + ParticleNameAt(ws, x, y);
}

std::string EditHistory::ExcludeName(const Workspace& ws, int x, int y) {
  return "exclude " + PixelText(x, y) + " from " + ParticleNameAt(ws, x, y);
}

std::string EditHistory::JoinName(const Workspace& ws, int x, int y) {
  return "join " + ParticleNameAt(ws, x, y) + " into " + ParticleName(ws, ws.Particles.CurrentMP);
}

std::string EditHistory::RemoveName(const Workspace& ws, int x, int y) {
  return "remove " + ParticleNameAt(ws, x, y);
}

std::string EditHistory::FieldLimitName(bool limited) {
  return limited ? "limit the field" : "remove the field limit";
}

}  // namespace pelora::ui
