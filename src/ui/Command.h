// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A command a window offers: one QAction that its menu item, its button and its key
// all trigger, so that the three cannot drift apart (a disabled command is off in all).
#include <QKeySequence>
#include <QString>
#include <functional>

class QAction;
class QAbstractButton;
class QWidget;

namespace pelora::ui {

// The command lives in `window` and its key acts anywhere in that window.
QAction* NewCommand(QWidget* window, const QString& text, std::function<void()> run,
                    const QKeySequence& key = {});

// The button runs the command, follows its enabled state and names its key in the hint.
void BindButton(QAction* command, QAbstractButton* button);

}  // namespace pelora::ui
