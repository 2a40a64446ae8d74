// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Command.h"

#include <QAbstractButton>
#include <QAction>
#include <QWidget>

namespace pelora::ui {

QAction* NewCommand(QWidget* window, const QString& text, std::function<void()> run,
                    const QKeySequence& key) {
  auto* action = new QAction(text, window);
  action->setShortcut(key);
  action->setShortcutContext(Qt::WindowShortcut);
  window->addAction(action);
  QObject::connect(action, &QAction::triggered, window, [run = std::move(run)] { run(); });
  return action;
}

void BindButton(QAction* command, QAbstractButton* button) {
  QObject::connect(button, &QAbstractButton::clicked, command, &QAction::trigger);
  QObject::connect(command, &QAction::changed, button,
                   [command, button] { button->setEnabled(command->isEnabled()); });
  button->setEnabled(command->isEnabled());
  if (command->shortcut().isEmpty()) return;
  const QString key = command->shortcut().toString(QKeySequence::NativeText);
  button->setToolTip(button->toolTip().isEmpty() ? key : button->toolTip() + " (" + key + ")");
}

}  // namespace pelora::ui
