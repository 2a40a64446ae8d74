// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUrl>

#include "MosaicFixture.h"
#include "QtTestEnvironment.h"
#include "ui/MainWindow.h"

namespace pelora::test {
namespace {

// Each key runs its button's command: the dialog it opens (cancelled here) says which.
TEST(Shortcuts, KeysRunTheirButtons) {
  struct Case {
    QKeyCombination key;
    std::string dialogTitle;  // of the file dialog the command opens first
  };
  const std::vector<Case> cases = {
      {Qt::CTRL | Qt::Key_L, "Load converted Mosaic"},
      {Qt::CTRL | Qt::Key_O, ""},  // the project dialog
      {Qt::CTRL | Qt::Key_R, ""},  // the library dialog
  };
  for (const Case& c : cases) {
    DesktopFixture f;
    ui::MainWindow& w = *f.desktop->Main;
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    f.host.OpenAnswers.push_back({});  // cancelled
    QTest::keyClick(&w, c.key.key(), c.key.keyboardModifiers());
    ASSERT_EQ(f.host.Dialogs.size(), 1u) << c.key.key();
    if (!c.dialogTitle.empty()) {
      EXPECT_EQ(f.host.Dialogs[0].Title, c.dialogTitle);
    }
  }
  DesktopFixture f;
  ui::MainWindow& w = *f.desktop->Main;
  w.show();
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  QTest::keyClick(&w, Qt::Key_Escape);
  EXPECT_TRUE(f.ws.Process.AbortProcess);
  f.host.OpenAnswers.push_back(WriteMosaic(f.dir, 1, 1));
  QTest::keyClick(&w, Qt::Key_L, Qt::ControlModifier);
  f.host.Messages.clear();
  f.host.States.clear();
  QTest::keyClick(&w, Qt::Key_F5);  // no library: the analysis starts and refuses
  ASSERT_FALSE(f.host.States.empty());
  EXPECT_EQ(f.host.States[0], "Starting comparing map data to reference spectra");
  EXPECT_EQ(f.host.Messages.size(), 1u);
}

// Tiles dropped on the main window load as the mosaic button loads them.
TEST(DroppedFiles, TilesLoadAsAMosaic) {
  DesktopFixture f;
  ui::MainWindow& w = *f.desktop->Main;
  const std::vector<std::string> tiles = WriteMosaic(f.dir, 2, 1);
  QMimeData data;
  QList<QUrl> urls;
  for (const std::string& t : tiles) urls << QUrl::fromLocalFile(QString::fromStdString(t));
  data.setUrls(urls);
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&w, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&w, &drop);
  EXPECT_TRUE(f.host.Messages.empty()) << f.host.Messages[0];
  EXPECT_EQ(f.ws.Mosaic.FPAtiles.size(), 2u);
  EXPECT_EQ(f.ws.Mosaic.MosaicMaxM, 32);
}

}  // namespace
}  // namespace pelora::test
