// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <qcustomplot.h>
#include <QCheckBox>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "QtTestEnvironment.h"
#include "core/Errors.h"
#include "ui/ExportMPmapWindow.h"
#include "ui/LimitFieldWindow.h"
#include "ui/QtHost.h"
#include "ui/RadioGroup.h"
#include "ui/WhichParticleToAddPixelWindow.h"
#include "ui/WhichPolymerTypesToShowWindow.h"

namespace pelora::test {
namespace {

using Boxes = std::array<bool, 9>;

// ---- Display filter ----

void ThreeGroups(Workspace& ws) {
  ws.Library.RefSpecGroup.resize(3);
  const char* names[] = {"PE", "PP", "PET"};
  for (int g = 0; g < 3; ++g) ws.Library.RefSpecGroup[g].Group = names[g];
  ws.Library.RefSpecGroup[1].ShowIt = false;
}

TEST(PolymerFilter, SizeBoxClicksFollowEachOther) {
  struct Case {
    Boxes start;
    std::vector<int> clicks;  // 0: "Show all sizes", 1..8: the classes
    Boxes expected;
  };
  const Boxes allOnly{true, false, false, false, false, false, false, false, false};
  const Case cases[] = {
      // A class clicked clears "Show all sizes".
      {allOnly, {3}, {false, false, false, true, false, false, false, false, false}},
      // Checking "Show all sizes" clears every class, and stays checked itself.
      {allOnly, {2, 5, 0}, allOnly},
      // Unchecking "Show all sizes" leaves the classes as they are: none at all.
      {allOnly, {0}, Boxes{}},
      // Unchecking a class clears "Show all sizes" as well.
      {{true, true, false, false, false, false, false, false, true},
       {1},
       {false, false, false, false, false, false, false, false, true}},
      {Boxes{}, {8, 1, 8}, {false, true, false, false, false, false, false, false, false}},
  };
  DesktopFixture f;
  ui::WhichPolymerTypesToShowWindow w(*f.desktop);
  QCheckBox* boxes[9] = {w.SizeAllCheckBox,     w.Size0_5CheckBox,     w.Size5_10CheckBox,
                         w.Size10_20CheckBox,   w.Size20_50CheckBox,   w.Size50_100CheckBox,
                         w.Size100_150CheckBox, w.Size150_200CheckBox, w.Size200_9999CheckBox};
  for (const Case& c : cases) {
    w.SetSizeBoxes(c.start);
    for (int k : c.clicks) boxes[k]->click();
    EXPECT_EQ(w.SizeBoxes(), c.expected) << "clicks starting with " << c.clicks.front();
  }
}

TEST(PolymerFilter, OkStoresGroupsAndSizesCancelStoresNothing) {
  DesktopFixture f;
  ThreeGroups(f.ws);
  ui::WhichPolymerTypesToShowWindow w(*f.desktop);
  EXPECT_EQ(w.windowTitle(), "Which polymer types to show");
  EXPECT_TRUE(w.SizeAllCheckBox->isChecked());
  struct Case {
    bool ok;
    std::array<bool, 3> showIt;
    Boxes sizes;
  };
  const Boxes before = f.ws.Particles.ShowSizeClass;
  const Boxes twoClasses{false, false, true, false, false, false, false, true, false};
  const Case cases[] = {{false, {true, false, true}, before},
                        {true, {false, true, true}, twoClasses}};
  for (const Case& c : cases) {
    QTimer::singleShot(0, &w, [&] {
      EXPECT_EQ(w.MaterialTypesCheckListBox->count(), 3);
      EXPECT_EQ(w.MaterialTypesCheckListBox->item(2)->text(), "PET");
      // Both ways of leaving start from the marks of the workspace.
      EXPECT_EQ(w.MaterialTypesCheckListBox->item(1)->checkState(), Qt::Unchecked);
      w.MaterialTypesCheckListBox->item(0)->setCheckState(Qt::Unchecked);
      w.MaterialTypesCheckListBox->item(1)->setCheckState(Qt::Checked);
      w.Size5_10CheckBox->click();
      w.Size150_200CheckBox->click();
      QTest::mouseClick(c.ok ? w.OKBitBtn : w.CancelBitBtn, Qt::LeftButton);
    });
    EXPECT_EQ(w.Choose(), c.ok);
    for (int g = 0; g < 3; ++g) EXPECT_EQ(f.ws.Library.RefSpecGroup[g].ShowIt, c.showIt[g]) << g;
    EXPECT_EQ(f.ws.Particles.ShowSizeClass, c.sizes);
    // After Cancel the next showing offers the filter in force again.
    w.FormShow();
    EXPECT_EQ(w.SizeBoxes(), f.ws.Particles.ShowSizeClass);
  }
  QTest::mouseClick(w.BitBtn2, Qt::LeftButton);
  for (int g = 0; g < 3; ++g)
    EXPECT_EQ(w.MaterialTypesCheckListBox->item(g)->checkState(), Qt::Unchecked);
  QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
  w.OKBitBtnClick();
  for (int g = 0; g < 3; ++g) EXPECT_TRUE(f.ws.Library.RefSpecGroup[g].ShowIt);
}

// ---- Field limit ----

TEST(LimitField, DoubleClicksFillTheCornersAndOkLimitsTheField) {
  DesktopFixture f;
  f.ws.Mosaic.FPAresolution = 5.5f;
  ui::LimitFieldWindow w(*f.desktop);
  EXPECT_EQ(w.LimitFieldStringGrid->Cell(0, 3), "Upper left corner coordinate [\u00b5m]");
  EXPECT_EQ(w.LimitedFieldRadioGroup->ItemIndex(), 0);
  w.show();
  EXPECT_EQ(w.CornerStep(), 1);
  w.MapDoubleClick(10, 80);
  EXPECT_EQ(w.CornerStep(), 2);
  w.MapDoubleClick(50, 20);
  EXPECT_EQ(w.CornerStep(), 1);
  const FieldCornerTable expected{{{"55", "110"}, {"275", "110"}, {"55", "440"}, {"275", "440"}}};
  EXPECT_EQ(w.Table(), expected);
  EXPECT_EQ(w.LimitFieldStringGrid->Cell(2, 4), "440");  // upper right y

  w.LimitedFieldRadioGroup->Item(1)->click();
  QTest::mouseClick(w.OKBitBtn, Qt::LeftButton);
  EXPECT_TRUE(f.host.Messages.empty());
  EXPECT_TRUE(f.ws.Particles.FieldLimited);
  const std::array<float, 4> x{10, 50, 10, 50}, y{20, 20, 80, 80};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(f.ws.Particles.FieldCornerX[i], x[i], 1e-4) << i;
    EXPECT_NEAR(f.ws.Particles.FieldCornerY[i], y[i], 1e-4) << i;
  }
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(w.CornerStep(), 0);
  // Closed, the dialog takes no double clicks; shown again it keeps its table.
  w.MapDoubleClick(1, 1);
  EXPECT_EQ(w.Table(), expected);
  w.show();
  EXPECT_EQ(w.CornerStep(), 1);
  EXPECT_EQ(w.LimitedFieldRadioGroup->ItemIndex(), 1);
  w.LimitedFieldRadioGroup->Item(0)->click();
  w.OKBitBtnClick();
  EXPECT_FALSE(f.ws.Particles.FieldLimited);
}

TEST(LimitField, ACellThatIsNoNumberStopsOkAndKeepsTheDialog) {
  DesktopFixture f;
  f.ws.Mosaic.FPAresolution = 5.5f;
  ui::LimitFieldWindow w(*f.desktop);
  w.show();
  w.MapDoubleClick(10, 80);
  w.MapDoubleClick(50, 20);
  w.LimitFieldStringGrid->SetCell(1, 2, "2x5");  // lower right x
  w.LimitedFieldRadioGroup->Item(1)->click();
  EXPECT_THROW(w.OKBitBtnClick(), ConvertError);
  QTest::mouseClick(w.OKBitBtn, Qt::LeftButton);
  ASSERT_EQ(f.host.Messages.size(), 1u);
  EXPECT_NE(f.host.Messages[0].find("'2x5'"), std::string::npos) << f.host.Messages[0];
  EXPECT_NE(f.host.Messages[0].find("Lower right"), std::string::npos) << f.host.Messages[0];
  EXPECT_FALSE(f.ws.Particles.FieldLimited);
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(w.CornerStep(), 1);
}

// ---- Map export ----

// A 2 x 2 map of red and blue cells filling its axes exactly, with a title, axis
// labels and a legend inside the plot area or in a column of its own beside it.
struct MapChart {
  explicit MapChart(bool legendBeside) {
    chart.resize(500, 400);
    chart.setBackground(Qt::white);
    auto* map = new QCPColorMap(chart.xAxis, chart.yAxis);
    map->setName("PE");
    map->data()->setSize(2, 2);
    map->data()->setRange(QCPRange(0.5, 1.5), QCPRange(0.5, 1.5));
    map->data()->setCell(0, 0, 0);
    map->data()->setCell(1, 0, 1);
    map->data()->setCell(0, 1, 1);
    map->data()->setCell(1, 1, 0);
    QCPColorGradient g;
    g.setColorStopAt(0, Qt::red);
    g.setColorStopAt(1, Qt::blue);
    g.setLevelCount(2);
    map->setGradient(g);
    map->setDataRange(QCPRange(0, 1));
    map->setInterpolate(false);
    chart.xAxis->setRange(0, 2);
    chart.yAxis->setRange(0, 2);
    chart.xAxis->setLabel("x [\u00b5m]");
    chart.yAxis->setLabel("y [\u00b5m]");
    chart.plotLayout()->insertRow(0);
    chart.plotLayout()->addElement(0, 0, new QCPTextElement(&chart, "MP map"));
    chart.legend->setVisible(true);
    if (legendBeside) {
      chart.axisRect()->insetLayout()->take(chart.legend);
      chart.plotLayout()->addElement(1, 1, chart.legend);
      chart.plotLayout()->setColumnStretchFactor(1, 0.01);
    }
    chart.replot();
  }
  // What the export must put back.
  struct State {
    bool legend, title, xTicks, yTicks;
    QString xLabel;
    QRect plotArea;
    QMargins margins;
    bool operator==(const State&) const = default;
  };
  State Now() {
    chart.replot();
    return {chart.legend->visible(),    chart.plotLayout()->elementAt(0)->visible(),
            chart.xAxis->tickLabels(),  chart.yAxis->tickLabels(),
            chart.xAxis->label(),       chart.axisRect()->outerRect(),
            chart.axisRect()->margins()};
  }
  QCustomPlot chart;
};

std::string Head(const std::string& path, std::size_t n) {
  std::ifstream in(path, std::ios::binary);
  std::string s(n, '\0');
  in.read(s.data(), static_cast<std::streamsize>(n));
  s.resize(static_cast<std::size_t>(in.gcount()));
  return s;
}

bool IsMapColour(QColor c) {
  return c.green() < 40 && ((c.red() > 215 && c.blue() < 40) || (c.blue() > 215 && c.red() < 40));
}

std::vector<std::string> FilesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    names.push_back(e.path().filename().string());
  return names;
}

TEST(ExportMPmap, EveryTypeIsWrittenWithAndWithoutLegend) {
  struct Case {
    int item;
    const char* ext;
    std::string magic;
  };
  const Case cases[] = {{0, "bmp", "BM"},
                        {1, "svg", "<?xml"},
                        {2, "jpg", "\xff\xd8\xff"},
                        {3, "pdf", "%PDF-"},
                        {4, "png", "\x89PNG"}};
  DesktopFixture f;
  ui::ExportMPmapWindow w(*f.desktop);
  EXPECT_EQ(w.RadioGroup1->ItemIndex(), 0);
  for (bool beside : {false, true}) {
    MapChart m(beside);
    std::vector<bool> crossHair;
    w.SetChart(&m.chart, [&](bool on) { crossHair.push_back(on); });
    const MapChart::State before = m.Now();
    for (const Case& c : cases) {
      w.RadioGroup1->Item(c.item)->click();
      const std::string with = f.dir / (std::string("with.") + c.ext);
      const std::string without = f.dir / (std::string("without.") + c.ext);
      f.host.SaveAnswers = {with, without};
      QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
      QTest::mouseClick(w.ExportMapBitBtn, Qt::LeftButton);
      EXPECT_TRUE(f.host.Messages.empty()) << f.host.Messages.front();
      ASSERT_GE(f.host.Dialogs.size(), 2u);
      const FileDialog& dw = f.host.Dialogs[f.host.Dialogs.size() - 2];
      const FileDialog& dn = f.host.Dialogs.back();
      EXPECT_EQ(dw.DefaultExt, c.ext);
      EXPECT_EQ(dw.Filter, std::string("MP map with legend (*.") + c.ext + ")|*." + c.ext);
      EXPECT_EQ(dn.Filter, std::string("MP map without legend (*.") + c.ext + ")|*." + c.ext);
      for (const std::string& file : {with, without})
        EXPECT_EQ(Head(file, c.magic.size()), c.magic) << file;
      EXPECT_EQ(m.Now(), before) << c.ext << (beside ? " legend beside" : " legend inside");
    }
    EXPECT_EQ(crossHair.size(), 2 * std::size(cases));
    for (std::size_t k = 0; k < crossHair.size(); ++k) EXPECT_EQ(crossHair[k], k % 2 == 1) << k;

    // The map alone fills the picture to its corners; with the legend it does not.
    const QImage bare(QString::fromStdString(f.dir / "without.png"));
    ASSERT_EQ(bare.size(), QSize(1000, 1000));
    for (QPoint p : {QPoint(10, 10), QPoint(990, 10), QPoint(10, 990), QPoint(990, 990)})
      EXPECT_TRUE(IsMapColour(bare.pixelColor(p))) << p.x() << "," << p.y() << " beside " << beside;
    const QImage full(QString::fromStdString(f.dir / "with.png"));
    EXPECT_EQ(full.size(), m.chart.size());
    EXPECT_FALSE(IsMapColour(full.pixelColor(5, 5)));
  }
  // Only the chosen files: no temporaries are left beside them.
  for (const std::string& name : FilesIn(f.dir.Path()))
    EXPECT_EQ(name.find(".part"), std::string::npos) << name;
}

TEST(ExportMPmap, AFailedOrCancelledExportWritesNothingAndRestoresTheChart) {
  DesktopFixture f;
  ui::ExportMPmapWindow w(*f.desktop);
  MapChart m(false);
  std::vector<bool> crossHair;
  w.SetChart(&m.chart, [&](bool on) { crossHair.push_back(on); });
  const MapChart::State before = m.Now();
  const std::string missing = f.dir.Path() + "no such folder/map.png";
  for (int item : {0, 4}) {  // a bitmap saver and the png saver
    w.RadioGroup1->Item(item)->click();
    for (bool withLegend : {true, false}) {
      f.host.SaveAnswers = {missing};
      try {
        withLegend ? w.BitBtn1Click() : w.ExportMapBitBtnClick();
        ADD_FAILURE() << "no error for " << missing;
      } catch (const IoError& e) {
        EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
      }
      EXPECT_EQ(m.Now(), before);
    }
  }
  EXPECT_EQ(crossHair, (std::vector<bool>{false, true, false, true}));
  // Through the button the error is shown and the program goes on.
  w.RadioGroup1->Item(1)->click();
  f.host.SaveAnswers = {missing};
  QTest::mouseClick(w.ExportMapBitBtn, Qt::LeftButton);
  ASSERT_EQ(f.host.Messages.size(), 1u);
  EXPECT_NE(f.host.Messages[0].find(missing), std::string::npos) << f.host.Messages[0];
  EXPECT_EQ(m.Now(), before);
  f.host.SaveAnswers = {std::nullopt, std::nullopt};
  QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
  QTest::mouseClick(w.ExportMapBitBtn, Qt::LeftButton);
  EXPECT_TRUE(f.host.SaveAnswers.empty());
  EXPECT_EQ(crossHair.size(), 6u);
  EXPECT_EQ(m.Now(), before);
  // The desktop's defaults file is the folder's only content.
  for (const std::string& name : FilesIn(f.dir.Path()))
    EXPECT_TRUE(name.find(".part") == std::string::npos && name.find("map") == std::string::npos)
        << name;
}

TEST(ExportMPmap, CopyPutsTheChartOnTheClipboard) {
  DesktopFixture f;
  ui::ExportMPmapWindow w(*f.desktop);
  MapChart m(false);
  w.SetChart(&m.chart, {});
  QGuiApplication::clipboard()->clear();
  QTest::mouseClick(w.CopyToClipBitBtn, Qt::LeftButton);
  EXPECT_EQ(QGuiApplication::clipboard()->image().size(), m.chart.size());
}

// ---- Pixel-to-particle chooser ----

TEST(ParticleChooser, OkGivesTheSelectedLineAnythingElseNone) {
  Application();
  ui::WhichParticleToAddPixelWindow w;
  const std::vector<std::string> lines{"Particle number: 3 Spectrum: PE",
                                       "Particle number: 7 Spectrum: PP",
                                       "Particle number: 9 Spectrum: PS"};
  struct Case {
    int select;  // -1: leave the preselection
    bool ok;
    std::optional<int> expected;
  };
  const Case cases[] = {{-1, true, 0}, {2, true, 2}, {1, false, std::nullopt}};
  for (const Case& c : cases) {
    QTimer::singleShot(0, &w, [&] {
      EXPECT_EQ(w.PosPartListBox->count(), 3);
      EXPECT_EQ(w.PosPartListBox->currentRow(), 0);
      if (c.select >= 0) w.PosPartListBox->setCurrentRow(c.select);
      if (c.ok)
        QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
      else
        w.reject();
    });
    EXPECT_EQ(w.Choose(lines), c.expected) << c.select;
  }
  EXPECT_EQ(w.Choose({}), std::nullopt);

  ui::QtHost host;
  EXPECT_THROW(host.ChooseParticleForPixel(lines), Error);
  std::vector<std::string> shown;
  host.SetParticleChoiceDialog([&](const std::vector<std::string>& l) {
    shown = l;
    return std::optional<int>(1);
  });
  EXPECT_EQ(host.ChooseParticleForPixel(lines), 1);
  EXPECT_EQ(shown, lines);
}

}  // namespace
}  // namespace pelora::test
