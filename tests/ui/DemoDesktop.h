// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A demo sample written in the test's folder and loaded through the main window's
// buttons, as an analyst starts: the tiles, then the library (modes A to A).
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <string>

#include "QtTestEnvironment.h"
#include "demo/DemoSample.h"
#include "ui/CommandButtonsPanel.h"
#include "ui/MainWindow.h"

namespace pelora::test {

// With PELORA_SHOT_DIR set, the window as the analyst sees it, for a look by eye.
inline void ShotOf(QWidget& w, const char* name) {
  if (const char* dir = std::getenv("PELORA_SHOT_DIR"))
    w.grab().save(QString(dir) + "/" + name + ".png");
}

inline DemoSample LoadDemo(DesktopFixture& f, const std::string& folder, int tilesM, int tilesN,
                           int fpa, int bands, std::uint32_t seed = 1) {
  DemoSampleOptions o;
  o.TilesM = tilesM;
  o.TilesN = tilesN;
  o.FpaSize = fpa;
  o.Bands = bands;
  o.Seed = seed;
  DemoSample sample = WriteDemoSample(f.dir / folder, o);
  ui::MainWindow& w = *f.desktop->Main;
  f.host.OpenAnswers.push_back(sample.TileFiles);
  QTest::mouseClick(w.CommandButtons->LoadConvertedMosaicBitBtn(), Qt::LeftButton);
  f.host.OpenAnswers.push_back({sample.LibraryFile});
  f.host.ReferenceModesAnswers.push_back(ReferenceModesChoice{"A", "A"});
  QTest::mouseClick(w.CommandButtons->LoadRefSpecBitBtn(), Qt::LeftButton);
  return sample;
}

}  // namespace pelora::test
