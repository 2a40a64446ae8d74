// The main window's keyboard shortcuts: the commands an analyst repeats for every
// sample, without the mouse.
#include <QPushButton>
#include <QShortcut>

#include "ui/MainWindow.h"

namespace pelora::ui {

void MainWindow::InstallShortcuts() {
  struct Key {
    QKeySequence sequence;
    QPushButton* button;
  };
  const Key keys[] = {
      {QKeySequence(Qt::CTRL | Qt::Key_O), LoadProjectBitBtn},
      {QKeySequence(Qt::CTRL | Qt::Key_S), CreateProjectBitBtn},
      {QKeySequence(Qt::CTRL | Qt::Key_L), LoadConvertedMosaicBitBtn},
      {QKeySequence(Qt::CTRL | Qt::Key_R), LoadRefSpecBitBtn},
      {QKeySequence(Qt::Key_F5), AnalyzeForProbabilityBitBtn},
      {QKeySequence(Qt::Key_Escape), AbortBitBtn},
  };
  for (const Key& k : keys) {
    auto* s = new QShortcut(k.sequence, this);
    // The button's own click: the same handler, and nothing when it is disabled.
    connect(s, &QShortcut::activated, k.button, &QPushButton::click);
    k.button->setToolTip(k.button->toolTip().isEmpty()
                             ? k.sequence.toString(QKeySequence::NativeText)
                             : k.button->toolTip() + " (" +
                                   k.sequence.toString(QKeySequence::NativeText) + ")");
  }
}

}  // namespace pelora::ui
