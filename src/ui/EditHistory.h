// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Undo and redo of the manual particle edits (include, exclude, join, remove, the
// particle table's "Delete Particle" and the field limit): each edit is one step of a
// QUndoStack, kept as the core's own before and after (ParticleEdit), so that taking
// every step back gives the particle list exactly as it was. A new identification or
// load replaces the list and empties the stack.
#include <QObject>
#include <functional>
#include <optional>
#include <string>

#include "core/Workspace.h"
#include "particles/EditRecord.h"

class QAction;
class QMenu;
class QMenuBar;
class QUndoStack;

namespace pelora::ui {

class Desktop;

class EditHistory : public QObject {
  Q_OBJECT
 public:
  EditHistory(Desktop& desktop, QObject* parent);

  // The "Edit" menu: Undo (Ctrl+Z) and Redo (Ctrl+Shift+Z, Ctrl+Y), named after the step.
  QMenu* AddMenu(QMenuBar* bar);
  QUndoStack* Stack() const { return stack_; }
  QAction* UndoAction = nullptr;
  QAction* RedoAction = nullptr;

  // The particle list was replaced (identification, particle file, project or mosaic):
  // no step of the old one can be taken back.
  void Clear();

  // The edit of the next step: taken when the command starts, pushed by Done once the
  // command has changed something. A command that returns or throws before Done
  // leaves no step.
  class Step {
   public:
    Step(EditHistory& history, std::string name);
    // `name` replaces the name given at the start (an include knows its particle only
    // after the choice).
    void Done(const std::optional<std::string>& name = std::nullopt);

   private:
    EditHistory& history_;
    std::string name_;
    ParticleEditBefore before_;
  };
  Step Begin(std::string name) { return Step(*this, std::move(name)); }

  // Step names.
  static std::string ParticleName(const Workspace& ws, int index);
  // The name of the particle owning (x, y), "no particle" when none does.
  static std::string ParticleNameAt(const Workspace& ws, int x, int y);
  static std::string IncludeName(const Workspace& ws, int x, int y);
  static std::string ExcludeName(const Workspace& ws, int x, int y);
  static std::string JoinName(const Workspace& ws, int x, int y);
  static std::string RemoveName(const Workspace& ws, int x, int y);
  static std::string FieldLimitName(bool limited);

 private:
  friend class ParticleEditCommand;
  // Undo or redo of one step, then the windows that show the particles.
  void Apply(const std::function<void()>& change);

  Desktop& desktop_;
  QUndoStack* stack_;
};

}  // namespace pelora::ui
