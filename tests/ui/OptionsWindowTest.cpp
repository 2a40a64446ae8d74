// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include "DemoDesktop.h"
#include "QtTestEnvironment.h"
#include "core/Errors.h"
#include "core/ReportSettings.h"
#include "core/Settings.h"
#include "tiles/Derivatives.h"
#include "ui/MainWindow.h"
#include "ui/OptionsWindow.h"
#include "ui/RadioGroup.h"
#include "ui/SpectrumChart.h"
#include "ui/SpectrumChartsPanel.h"

namespace pelora::test {
namespace {

TEST(OptionsWindow, OkWritesTheRecordAndTheMainWindowFollows) {
  DesktopFixture f;
  ui::OptionsWindow& o = *f.desktop->Options;
  o.FormShow();
  EXPECT_EQ(o.IgnoreSmallMPSpinEdit->value(), 3);  // IgnoreSmallMPs 2, shown plus 1
  EXPECT_EQ(o.CO2StringGrid->Cell(1, 1), "2250");
  EXPECT_EQ(o.HeatMapBoundaryStringGrid->Cell(1, 2), "1.00");
  EXPECT_EQ(o.StringGridCorThreshold->Cell(0, 1), "0.100");
  EXPECT_EQ(o.StringGridWeights->Cell(1, 2), "1");
  o.WidthSpinEdit->setValue(11);
  o.IgnoreSmallMPSpinEdit->setValue(5);
  o.SpectraOrderRadioGroup->SetItemIndex(0);
  o.CO2StringGrid->SetCell(1, 2, "2460");
  o.StringGridWeights->SetCell(0, 1, "3");
  QTest::mouseClick(o.OKBitBtn, Qt::LeftButton);
  ASSERT_TRUE(f.host.Messages.empty()) << f.host.Messages[0];
  const std::string bytes = ReadBytes(f.dir / "UserDefault.usd");
  ASSERT_EQ(bytes.size(), 100u);
  AnalysisSettings s =
      SettingsFromBytes(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), "usd");
  EXPECT_EQ(s.WidthOfArrayToCreateDerivatives, 11);
  EXPECT_EQ(s.IgnoreSmallMPs, 4);
  EXPECT_EQ(s.SpectraOrderToShow, 1);
  EXPECT_FLOAT_EQ(s.CO2boundaries[1], 2460.f);
  EXPECT_EQ(s.PearsonsCorrelationWeights[0][0], 3);
  EXPECT_EQ(f.desktop->Main->SpectraOrderRadioGroup->ItemIndex(), 0);
  EXPECT_EQ(f.desktop->Main->Charts->SpecBChart()->Title().toStdString(),
            "1st derivative of the spectrum");
  EXPECT_EQ(f.desktop->Main->StringGridWeights->Cell(0, 1), "3");
}

TEST(OptionsWindow, ABadCellEndsOkWithoutWriting) {
  DesktopFixture f;
  ui::OptionsWindow& o = *f.desktop->Options;
  o.FormShow();
  const std::string before = ReadBytes(f.dir / "UserDefault.usd");
  o.WidthSpinEdit->setValue(21);
  o.NoiseStringGrid->SetCell(1, 1, "abc");
  QTest::mouseClick(o.OKBitBtn, Qt::LeftButton);
  ASSERT_EQ(f.host.Messages.size(), 1u);
  EXPECT_NE(f.host.Messages[0].find("abc"), std::string::npos);
  EXPECT_EQ(ReadBytes(f.dir / "UserDefault.usd"), before);
  EXPECT_EQ(f.ws.User.Settings.WidthOfArrayToCreateDerivatives, 21);  // taken before the bad cell
  f.ws.User.Settings.WidthOfArrayToCreateDerivatives = 9;
  o.StringGridWeights->SetCell(2, 1, "256");
  o.NoiseStringGrid->SetCell(1, 1, "2100");
  QTest::mouseClick(o.OKBitBtn, Qt::LeftButton);
  EXPECT_EQ(f.host.Messages.size(), 2u);
  EXPECT_EQ(ReadBytes(f.dir / "UserDefault.usd"), before);
}

// The width label asks for an odd number: an even one typed into the spin box is refused
// with the core's message, before anything is taken; "Cancel" takes nothing.
TEST(OptionsWindow, AnEvenDerivativeWidthIsRefusedAndCancelTakesNothing) {
  DesktopFixture f;
  ui::OptionsWindow& o = *f.desktop->Options;
  o.FormShow();
  const std::string before = ReadBytes(f.dir / "UserDefault.usd");
  const AnalysisSettings settings = f.ws.User.Settings;
  o.WidthSpinEdit->selectAll();
  QTest::keyClicks(o.WidthSpinEdit, "10");  // typed, not stepped
  ASSERT_EQ(o.WidthSpinEdit->value(), 10);
  o.SpectraOrderRadioGroup->SetItemIndex(0);
  QTest::mouseClick(o.OKBitBtn, Qt::LeftButton);
  std::string expected;
  try {
    CheckDerivativeWidth(10);
  } catch (const Error& e) {
    expected = e.what();
  }
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(f.host.Messages, std::vector<std::string>{expected});
  EXPECT_EQ(f.ws.User.Settings, settings);
  EXPECT_EQ(ReadBytes(f.dir / "UserDefault.usd"), before);

  f.host.Messages.clear();
  QTimer::singleShot(0, &o, [&] {
    o.WidthSpinEdit->setValue(13);
    o.CO2StringGrid->SetCell(1, 2, "2470");
    QTest::mouseClick(o.CancelBitBtn, Qt::LeftButton);
  });
  EXPECT_EQ(o.exec(), QDialog::Rejected);
  EXPECT_TRUE(f.host.Messages.empty());
  EXPECT_EQ(f.ws.User.Settings, settings);
  EXPECT_EQ(ReadBytes(f.dir / "UserDefault.usd"), before);
  o.FormShow();
  EXPECT_EQ(o.WidthSpinEdit->value(), settings.WidthOfArrayToCreateDerivatives);
}

TEST(OptionsWindow, UncheckingSecondDerivativesClearsAndDisablesSp2AtOnce) {
  DesktopFixture f;
  ui::OptionsWindow& o = *f.desktop->Options;
  f.ws.User.Settings.MakeSP2whileConvert = true;
  o.FormShow();
  EXPECT_TRUE(o.MakeSP2CheckBox->isEnabled());
  EXPECT_TRUE(o.MakeSP2CheckBox->isChecked());
  o.show();
  QTest::mouseClick(o.Include2ndCheckBox, Qt::LeftButton, {},
                    QPoint(5, o.Include2ndCheckBox->height() / 2));
  EXPECT_FALSE(o.Include2ndCheckBox->isChecked());
  EXPECT_FALSE(o.MakeSP2CheckBox->isChecked());
  EXPECT_FALSE(o.MakeSP2CheckBox->isEnabled());
  EXPECT_FALSE(f.ws.User.Settings.MakeSP2whileConvert);
  QTest::mouseClick(o.Include2ndCheckBox, Qt::LeftButton, {},
                    QPoint(5, o.Include2ndCheckBox->height() / 2));
  EXPECT_TRUE(o.MakeSP2CheckBox->isEnabled());
  o.hide();
}

TEST(OptionsWindow, DefaultRestoresAndWritesTheDefaults) {
  DesktopFixture f;
  ui::OptionsWindow& o = *f.desktop->Options;
  f.ws.User.Settings.WidthOfArrayToCreateDerivatives = 31;
  f.ws.User.Settings.HeatMapBoundaryMaxScore = 100;
  o.FormShow();
  EXPECT_EQ(o.WidthSpinEdit->value(), 31);
  QTest::mouseClick(o.DefaultBitBtn, Qt::LeftButton);
  EXPECT_EQ(o.WidthSpinEdit->value(), 9);
  EXPECT_EQ(f.ws.User.Settings, AnalysisSettings{});
  const std::string bytes = ReadBytes(f.dir / "UserDefault.usd");
  ASSERT_EQ(bytes.size(), 100u);
  float upper;
  std::memcpy(&upper, bytes.data() + 96, 4);
  EXPECT_FLOAT_EQ(upper, 1.f);
}

// The first frame of the first showing already has the grids' own sizes: before, the
// wide noise grid lay over "Spectra order" with empty bands left below the narrow ones.
TEST(OptionsWindow, FirstShowingIsLaidOutAtOnce) {
  DesktopFixture f;
  ui::OptionsWindow& o = *f.desktop->Options;
  o.show();  // as the menu item does, no event processed before the grab
  ShotOf(o, "options_first_showing");
  EXPECT_FALSE(o.NoiseStringGrid->geometry().intersects(o.SpectraOrderRadioGroup->geometry()));
  o.hide();
}

// The report's size classes and fibre ratio: a bad field is named and nothing of the
// report is taken or written; good ones go to their file beside the defaults.
TEST(OptionsWindow, ReportSettingsAreCheckedThenWrittenBesideTheDefaults) {
  DesktopFixture f;
  ui::OptionsWindow& o = *f.desktop->Options;
  o.FormShow();
  EXPECT_EQ(o.SizeClassEdgesEdit->text().toStdString(), "10,20,50,100,200,500,1000,5000");
  EXPECT_EQ(o.FibreRatioEdit->text().toStdString(), "3");
  const std::string file = f.dir / "UserReport.ini";
  struct Bad {
    const char* edges;
    const char* ratio;
    const char* named;
  };
  for (const Bad& c : {Bad{"10,50,20", "3", "20 follows 50"}, Bad{"10,2O", "3", "'2O'"},
                       Bad{"10,20", "0.5", "not above 1"}, Bad{"10,20", "x", "Fibre ratio"}}) {
    f.host.Messages.clear();
    o.SizeClassEdgesEdit->setText(c.edges);
    o.FibreRatioEdit->setText(c.ratio);
    QTest::mouseClick(o.OKBitBtn, Qt::LeftButton);
    ASSERT_EQ(f.host.Messages.size(), 1u) << c.edges;
    EXPECT_NE(f.host.Messages[0].find(c.named), std::string::npos) << f.host.Messages[0];
    EXPECT_FALSE(std::filesystem::exists(file)) << c.edges;
    EXPECT_EQ(f.ws.User.Report, ReportSettings{}) << c.edges;
  }
  f.host.Messages.clear();
  o.SizeClassEdgesEdit->setText(" 20, 60 ,300");
  o.FibreRatioEdit->setText("2.5");
  QTest::mouseClick(o.OKBitBtn, Qt::LeftButton);
  ASSERT_TRUE(f.host.Messages.empty()) << f.host.Messages[0];
  EXPECT_EQ(f.ws.User.Report.sizeClassEdgesUm, (std::vector<double>{20, 60, 300}));
  EXPECT_DOUBLE_EQ(f.ws.User.Report.fibreRatio, 2.5);
  EXPECT_EQ(ReadBytes(file), "SizeClassEdgesUm=20,60,300\r\nFibreRatio=2.5\r\n");
  o.FormShow();
  EXPECT_EQ(o.SizeClassEdgesEdit->text().toStdString(), "20,60,300");
}

}  // namespace
}  // namespace pelora::test
