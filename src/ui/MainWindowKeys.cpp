// The main window's keyboard shortcuts and dropped files: the commands an analyst
// repeats for every sample, without the dialogs.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QShortcut>
#include <QUrl>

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
  setAcceptDrops(true);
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
