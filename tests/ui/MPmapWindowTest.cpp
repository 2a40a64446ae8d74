// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <qcustomplot.h>

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "DemoDesktop.h"
#include "ParticleMapFixture.h"
#include "core/BinaryIO.h"
#include "particles/ParticleFile.h"
#include "ui/ExportMPmapWindow.h"
#include "ui/LimitFieldWindow.h"
#include "ui/MPmapWindow.h"
#include "ui/MainWindow.h"
#include "ui/ParticleTableWindow.h"
#include "ui/RadioGroup.h"
#include "ui/ReferenceListPanel.h"
#include "ui/WhichPolymerTypesToShowWindow.h"

namespace pelora::test {
namespace {

// Each step taken too early ends with its message and changes nothing.
TEST(MPmapWindow, StepsTakenTooEarly) {
  const std::string notLoaded =
      "Tiles must be loaded, references spectra must be loaded, regression must be run befor "
      "you can show MP";
  struct Case {
    const char* name;
    std::function<void(ParticleMapFixture&)> state;  // what exists before the click
    std::function<QAbstractButton*(ui::MPmapWindow&)> button;
    std::string message;
  };
  auto nothing = [](ParticleMapFixture& f) {
    f.ws.Mosaic.MosaicMaxM = f.ws.Mosaic.MosaicMaxN = 0;
    f.ws.Particles.MaxFitIndex.Clear();
  };
  auto tilesOnly = [](ParticleMapFixture& f) { f.ws.Particles.MaxFitIndex.Clear(); };
  auto mapWithoutParticles = [](ParticleMapFixture&) {};
  const std::vector<Case> cases = {
      {"vex, no tiles", nothing, [](auto& m) { return m.VEXpipelineCalculateBitBtn; }, notLoaded},
      {"show map, no tiles", nothing, [](auto& m) { return m.ShowMapBitBtn; }, notLoaded},
      {"filter, no tiles", nothing, [](auto& m) { return m.LimitMapSpeedButton; }, notLoaded},
      {"table, no particles", nothing, [](auto& m) { return m.ShowMPtableBitBtn; },
       "MP must have been identified before showing them in a table"},
      {"vex, no analysis", tilesOnly, [](auto& m) { return m.VEXpipelineCalculateBitBtn; },
       "Run analysis for spectra fit (correlation analysis). Then run MP detection"},
      {"show map, not found", tilesOnly, [](auto& m) { return m.ShowMapBitBtn; },
       "Find MP before showing them"},
      {"join, no particle", mapWithoutParticles, [](auto& m) { return m.JoinParticlesSpeedButton; },
       "There is no particle here"},
      {"add, no core", mapWithoutParticles, [](auto& m) { return m.AddThisParticleSpeedButton; },
       "First choose a particle which you want to add to"},
      {"include, alone", mapWithoutParticles, [](auto& m) { return m.IncludePixelSpeedButton; },
       "This pixel is not adjacent to a particle"},
      {"exclude, alone", mapWithoutParticles, [](auto& m) { return m.ExcludePixelSpeedButton; },
       "This pixel is not part of any particle"},
  };
  for (const Case& c : cases) {
    ParticleMapFixture f;
    c.state(f);
    ui::MPmapWindow& m = *f.desktop->MPmap;
    m.show();
    QTest::mouseClick(c.button(m), Qt::LeftButton);
    EXPECT_EQ(f.host.Messages, std::vector<std::string>{c.message}) << c.name;
    EXPECT_TRUE(f.ws.Particles.MPlist.empty()) << c.name;
    EXPECT_FALSE(f.desktop->View.MPmapShown) << c.name;
  }
}

// Double clicks lay a path through pixel centres; Ctrl then C clears it, C alone does not.
TEST(MPmapWindow, MeasuringPath) {
  ParticleMapFixture f;
  f.Add(0, {{5, 5}});
  ui::MPmapWindow& m = *f.desktop->MPmap;
  m.show();
  m.ShowMapBitBtnClick();
  const double r = f.ws.Mosaic.FPAresolution;
  auto dbl = [&](int x, int y) { m.autoMPChartDblClick((x + 0.3) * r, (y + 0.9) * r); };
  dbl(0, 0);
  EXPECT_EQ(m.PlengthLabel->text().toStdString(), "Dimension: 0.0 \u00b5m");
  dbl(3, 4);  // 5 pixels
  EXPECT_EQ(m.PlengthLabel->text().toStdString(), "Dimension: 27.5 \u00b5m");
  dbl(3, 0);  // and 4 more
  EXPECT_EQ(m.PlengthLabel->text().toStdString(), "Dimension: 49.5 \u00b5m");
  ASSERT_EQ(m.Path().Points.size(), 3u);
  EXPECT_DOUBLE_EQ(m.Path().Points[1].first, 3.5 * r);
  EXPECT_EQ(m.MeasureLengthSeries->dataCount(), 3);
  QTest::keyClick(m.autoMPChart, Qt::Key_C);
  EXPECT_EQ(m.Path().Points.size(), 3u);
  QTest::keyClick(m.autoMPChart, Qt::Key_Control);
  QTest::keyClick(m.autoMPChart, Qt::Key_C, Qt::ControlModifier);
  EXPECT_TRUE(m.Path().Points.empty());
  EXPECT_EQ(m.PlengthLabel->text().toStdString(), "Dimension: ");
  EXPECT_EQ(m.MeasureLengthSeries->dataCount(), 0);
  EXPECT_EQ(f.desktop->LimitField->CornerStep(), 0);
  EXPECT_TRUE(f.host.Messages.empty());
}

// A key acts as a shortcut only together with Ctrl, and with no other modifier.
TEST(MPmapWindow, CtrlShortcuts) {
  struct Case {
    const char* name;
    std::vector<QKeyCombination> keys;
    int pixelsAfter;  // of the particle, selected pixel (2, 1) next to it or in it
    bool selectedInParticle;
  };
  const std::vector<Case> cases = {
      {"Ctrl E excludes", {Qt::Key_Control, Qt::CTRL | Qt::Key_E}, 2, true},
      {"E alone does nothing", {Qt::Key_E}, 3, true},
      {"Ctrl then E does nothing", {Qt::Key_Control, Qt::Key_E}, 3, true},
      {"Ctrl Shift E does nothing", {Qt::CTRL | Qt::SHIFT | Qt::Key_E}, 3, true},
      {"Ctrl I includes", {Qt::CTRL | Qt::Key_I}, 4, false},
      {"I alone does nothing", {Qt::Key_I}, 3, false},
  };
  for (const Case& c : cases) {
    ParticleMapFixture f;
    f.Add(0, {{1, 1}, {2, 2}, {3, 3}});
    ui::MPmapWindow& m = *f.desktop->MPmap;
    m.show();
    m.ShowMapBitBtnClick();
    const int x = 2, y = c.selectedInParticle ? 2 : 1;
    m.autoMPChartClick((x + 0.5) * 5.5, (y + 0.5) * 5.5);
    for (QKeyCombination key : c.keys)
      QTest::keyClick(m.autoMPChart, key.key(), key.keyboardModifiers());
    EXPECT_TRUE(f.host.Messages.empty()) << c.name;
    ASSERT_EQ(f.ws.Particles.MPlist.size(), 1u) << c.name;
    EXPECT_EQ((static_cast<std::int32_t>(f.ws.Particles.MPlist[0].x.size()) - 1) + 1, c.pixelsAfter)
        << c.name;
    const bool inParticle = c.pixelsAfter == 4 || (c.pixelsAfter == 3 && c.selectedInParticle);
    EXPECT_EQ(m.CellAt(x, y), inParticle ? 1 : 0) << c.name;
  }
}

// Arrow keys move the selection one pixel and never off the map; the labels follow.
TEST(MPmapWindow, ArrowKeysStayOnTheMap) {
  ParticleMapFixture f;
  f.Add(0, {{0, 1}});
  ui::MPmapWindow& m = *f.desktop->MPmap;
  m.show();
  m.ShowMapBitBtnClick();
  m.autoMPChartClick(0.5 * 5.5, 0.5 * 5.5);
  QTest::keyClick(m.autoMPChart, Qt::Key_Left);
  EXPECT_EQ(f.desktop->View.MapX, 0);
  QTest::keyClick(m.autoMPChart, Qt::Key_Up);
  EXPECT_EQ(f.desktop->View.MapY, 1);
  EXPECT_EQ(m.ijLabel->text().toStdString(), "Pixel: [0, 1]");
  EXPECT_EQ(m.Label1->text().toStdString(), "Particle: MP_1");
  EXPECT_EQ(m.GroupLabel->text().toStdString(), "Group: 1 - pe");
  QTest::keyClick(m.autoMPChart, Qt::Key_Right);
  EXPECT_EQ(m.Label1->text().toStdString(), "Particle: No MP or natural material detected here");
  for (int k = 0; k < 40; ++k) QTest::keyClick(m.autoMPChart, Qt::Key_Up);
  EXPECT_EQ(f.desktop->View.MapY, 31);
  // The pointer over the particle names it; Home brings the whole map back after a zoom.
  m.autoMPChartMouseMove(0.5 * 5.5, 1.5 * 5.5);
  EXPECT_EQ(m.HoverLabel->text().toStdString(), "Pixel [0, 1]: MP_1, Group: 1 - pe");
  const QCPRange whole = m.autoMPChart->xAxis->range();
  m.autoMPChart->xAxis->setRange(10, 20);
  QTest::keyClick(m.autoMPChart, Qt::Key_Home);
  EXPECT_DOUBLE_EQ(m.autoMPChart->xAxis->range().upper, whole.upper);
  m.autoMPChart->xAxis->setRange(10, 20);
  QTest::mouseClick(m.WholeMapSpeedButton, Qt::LeftButton);
  EXPECT_DOUBLE_EQ(m.autoMPChart->xAxis->range().upper, whole.upper);
}

// "What to show" draws natural particles in and out without clearing the map.
TEST(MPmapWindow, WhatToShowAndClosing) {
  ParticleMapFixture f;
  f.Add(0, {{1, 1}});
  f.Add(1, {{5, 5}, {5, 6}});
  ui::MPmapWindow& m = *f.desktop->MPmap;
  m.show();
  m.ShowMapBitBtnClick();  // only MP
  EXPECT_EQ(m.CellAt(1, 1), 1);
  EXPECT_EQ(m.CellAt(5, 6), 0);
  EXPECT_EQ(m.Title->text().toStdString(), "MP map: microplastic particles (1)");
  m.WhatToFindRadioGroup->Item(1)->click();
  EXPECT_EQ(m.CellAt(5, 6), 2);
  EXPECT_EQ(m.Title->text().toStdString(), "MP map: all particles (2)");
  ShotOf(m, "mp_map_all_particles");
  m.WhatToFindRadioGroup->Item(0)->click();
  EXPECT_EQ(m.CellAt(5, 6), 0);
  // Closing clears the picture, not the particles' map: it can be drawn again.
  m.close();
  EXPECT_FALSE(f.desktop->View.MPmapShown);
  EXPECT_EQ(m.CellAt(1, 1), -1);
  m.show();
  QTest::mouseClick(m.ShowMapBitBtn, Qt::LeftButton);
  EXPECT_TRUE(f.host.Messages.empty());
  EXPECT_EQ(m.CellAt(1, 1), 1);
}

// A click on a particle moves the table's selection to its row without the row's own
// zoom; a row click zooms the map to its particle and selects its reference.
TEST(MPmapWindow, MapAndTableFollowEachOtherWithoutALoop) {
  ParticleMapFixture f;
  f.Add(0, {{1, 1}, {1, 2}});
  f.Add(1, {{20, 20}});
  f.Add(0, {{28, 5}, {29, 5}});
  ui::MainWindow& w = *f.desktop->Main;
  w.FillRefSpecList();
  ui::MPmapWindow& m = *f.desktop->MPmap;
  m.show();
  m.WhatToFindRadioGroup->Item(1)->click();
  m.ShowMapBitBtnClick();
  QTest::mouseClick(m.ShowMPtableBitBtn, Qt::LeftButton);
  ui::ParticleTableWindow& t = *f.desktop->ParticleTable;
  ASSERT_TRUE(t.isVisible());
  ASSERT_EQ(t.MPfoundStringGrid->rowCount(), 3);  // only MP: the table's own choice
  EXPECT_EQ(t.MPfoundStringGrid->CellText(0, 2), "MP_2");

  m.autoMPChartClick(28.5 * 5.5, 5.5 * 5.5);
  EXPECT_EQ(t.MPfoundStringGrid->currentRow(), 2);
  EXPECT_TRUE(f.desktop->View.CrossHairOverview);  // no zoom came back from the table
  EXPECT_EQ(m.CellAt(20, 20), 2);
  EXPECT_EQ(w.RefList->List()->currentRow(), 0);

  t.MPfoundStringGrid->setCurrentCell(1, 0);
  EXPECT_FALSE(f.desktop->View.CrossHairOverview);
  EXPECT_EQ(f.desktop->View.MapX, 1);
  EXPECT_EQ(m.CellAt(1, 2), 1);
  EXPECT_EQ(m.CellAt(5, 5), 0);     // inside the box
  EXPECT_EQ(m.CellAt(20, 20), -1);  // outside it
  EXPECT_EQ(f.desktop->View.CrossHairBox, (std::array<std::int32_t, 4>{0, 11, 0, 12}));
  EXPECT_TRUE(f.host.Messages.empty());
}

// The filtered map: the first use shows every particle even when the dialog is
// cancelled; then a group left out and a size class chosen leave only what passes.
TEST(MPmapWindow, FilteredMap) {
  ParticleMapFixture f;
  f.Add(0, {{1, 1}});                              // pe, 1.27 pixels = 7 µm long
  f.Add(0, {{10, 3}, {11, 3}, {12, 3}, {13, 3}});  // pe, 4 pixels = 22 µm
  f.Add(1, {{20, 20}});                            // cellulose
  ui::MPmapWindow& m = *f.desktop->MPmap;
  ui::WhichPolymerTypesToShowWindow& d = *f.desktop->PolymerFilter;
  m.show();
  auto filter = [&](const std::function<void()>& inDialog) {
    QTimer::singleShot(0, &d, inDialog);
    QTest::mouseClick(m.LimitMapSpeedButton, Qt::LeftButton);
  };
  filter([&] { d.CancelBitBtn->click(); });
  EXPECT_TRUE(f.host.Messages.empty());
  EXPECT_EQ(m.CellAt(1, 1), 1);
  EXPECT_EQ(m.CellAt(13, 3), 1);
  EXPECT_EQ(m.CellAt(20, 20), 2);  // natural particles too: the filter knows no "What to show"
  EXPECT_EQ(m.CellAt(5, 5), 0);
  filter([&] {
    d.MaterialTypesCheckListBox->item(1)->setCheckState(Qt::Unchecked);
    d.Size20_50CheckBox->click();  // clears "Show all sizes"
    d.OKBitBtn->click();
  });
  EXPECT_FALSE(f.ws.Library.RefSpecGroup[1].ShowIt);
  EXPECT_FALSE(f.ws.Particles.ShowSizeClass[0]);
  EXPECT_TRUE(f.ws.Particles.ShowSizeClass[4]);
  EXPECT_EQ(m.CellAt(1, 1), 0);
  EXPECT_EQ(m.CellAt(13, 3), 1);
  EXPECT_EQ(m.CellAt(20, 20), 0);
  EXPECT_TRUE(f.desktop->View.MPmapShown);
}

// While the field limit window is open, double clicks fill its corners instead of the
// measuring path; its OK limits the field for the next identification.
TEST(MPmapWindow, FieldLimitFromTheMap) {
  ParticleMapFixture f;
  f.Add(0, {{1, 1}});
  ui::MPmapWindow& m = *f.desktop->MPmap;
  ui::LimitFieldWindow& l = *f.desktop->LimitField;
  m.show();
  m.ShowMapBitBtnClick();
  ASSERT_TRUE(m.LimitFieldSpeedButton->isVisibleTo(&m));
  QTest::mouseClick(m.LimitFieldSpeedButton, Qt::LeftButton);
  ASSERT_TRUE(l.isVisible());
  EXPECT_EQ(f.desktop->LimitField->CornerStep(), 1);
  m.autoMPChartDblClick(10.5 * 5.5, 80.5 * 5.5);
  m.autoMPChartDblClick(50.5 * 5.5, 20.5 * 5.5);
  EXPECT_TRUE(m.Path().Points.empty());
  const FieldCornerTable t = l.Table();
  EXPECT_EQ(t[0], (std::array<std::string, 2>{"55", "110"}));
  EXPECT_EQ(t[3], (std::array<std::string, 2>{"275", "440"}));
  l.LimitedFieldRadioGroup->Item(1)->click();
  QTest::mouseClick(l.OKBitBtn, Qt::LeftButton);
  EXPECT_TRUE(f.ws.Particles.FieldLimited);
  EXPECT_FLOAT_EQ(f.ws.Particles.FieldCornerX[1], 50);
  EXPECT_FLOAT_EQ(f.ws.Particles.FieldCornerY[2], 80);
  EXPECT_FALSE(l.isVisible());
  EXPECT_EQ(f.desktop->LimitField->CornerStep(), 0);
  m.autoMPChartDblClick(10.5 * 5.5, 80.5 * 5.5);
  EXPECT_EQ(m.Path().Points.size(), 1u);
  EXPECT_TRUE(f.host.Messages.empty());
}

// The picture without legend holds the map alone, edge to edge, whatever the window's
// shape, and the window's view comes back afterwards.
TEST(MPmapWindow, ExportWithoutLegendShowsOnlyTheMap) {
  ParticleMapFixture f;
  f.Add(0, {{0, 31}});
  ui::MPmapWindow& m = *f.desktop->MPmap;
  m.resize(1180, 500);  // a wide window: the map alone would leave bands beside it
  m.show();
  m.ShowMapBitBtnClick();
  const QCPRange before = m.autoMPChart->yAxis->range();
  ui::ExportMPmapWindow& e = *f.desktop->ExportMPmap;
  e.RadioGroup1->Item(4)->click();  // png
  const std::string path = f.dir / "bare.png";
  f.host.SaveAnswers.push_back(path);
  QTest::mouseClick(e.ExportMapBitBtn, Qt::LeftButton);
  ASSERT_TRUE(f.host.Messages.empty()) << f.host.Messages[0];
  QImage image(QString::fromStdString(path));
  ASSERT_EQ(image.size(), QSize(1000, 1000));
  const Rgb pe = f.ws.Library.RefSpecGroup[0].c;
  EXPECT_EQ(image.pixelColor(15, 15), QColor(pe[0], pe[1], pe[2]));  // pixel (0, 31)
  for (QPoint p : {QPoint(985, 15), QPoint(15, 985), QPoint(985, 985)})
    EXPECT_EQ(image.pixelColor(p), QColor(Qt::white)) << p.x() << "," << p.y();
  EXPECT_EQ(m.autoMPChart->yAxis->range(), before);
  EXPECT_TRUE(m.xProbSeries->visible());
}

// A particle file made for another mosaic or library is refused whole, naming the file.
TEST(MPmapWindow, ParticleFileThatDoesNotFitChangesNothing) {
  ParticleMapFixture f;
  f.Add(0, {{1, 1}, {1, 2}});
  ui::MPmapWindow& m = *f.desktop->MPmap;
  m.show();
  m.ShowMapBitBtnClick();
  struct Case {
    const char* name;
    std::function<void(aMPtype&)> spoil;
  };
  const std::vector<Case> cases = {
      {"pixel off the map", [](aMPtype& p) { p.x[0] = 40; }},
      {"reference not in the library", [](aMPtype& p) { p.RefIndex = 7; }},
  };
  for (const Case& c : cases) {
    std::vector<aMPtype> list = f.ws.Particles.MPlist;
    c.spoil(list[0]);
    const std::string path = f.dir / (std::string(c.name) + ".pmp");
    WriteFileAtomic(path, EncodeParticles(list));
    const std::vector<std::uint8_t> before = EncodeParticles(f.ws.Particles.MPlist);
    f.host.Messages.clear();
    f.host.OpenAnswers.push_back({path});
    QTest::mouseClick(m.LoadMPSpeedButton, Qt::LeftButton);
    ASSERT_EQ(f.host.Messages.size(), 1u) << c.name;
    EXPECT_NE(f.host.Messages[0].find(path), std::string::npos) << f.host.Messages[0];
    EXPECT_EQ(EncodeParticles(f.ws.Particles.MPlist), before) << c.name;
    EXPECT_EQ(m.CellAt(1, 2), 1) << c.name;  // the map as it was
  }
}

}  // namespace
}  // namespace pelora::test
