// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/OptionsWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/DefaultsFile.h"
#include "core/NumberFormat.h"
#include "core/ReportSettings.h"
#include "project/ProjectFile.h"
#include "tiles/Derivatives.h"
#include "ui/Desktop.h"
#include "ui/RadioGroup.h"
#include "ui/SampleFiguresPanel.h"

namespace pelora::ui {

namespace {

QLabel* HeaderPanel(const QString& text, int width, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setAlignment(Qt::AlignCenter);
  l->setFrameShape(QFrame::Panel);
  l->setFrameShadow(QFrame::Raised);
  l->setFixedWidth(width);
  l->setFixedHeight(24);
  return l;
}

void CentreColumns(TStringGrid* g) {
  for (int c = 0; c < g->columnCount(); ++c) g->SetColsDefaultAlignment(c, Alignment::Center);
}

}  // namespace

OptionsWindow::OptionsWindow(Desktop& desktop, QWidget* parent)
    : QDialog(parent), desktop_(desktop) {
  setWindowTitle("User options");
  auto* layout = new QGridLayout(this);
  // The window is as large as its controls: extra height only opened an empty band
  // between the upper controls and the cut-off grid.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  auto* analysis = new QGroupBox("Spectra analysis", this);
  auto* al = new QVBoxLayout(analysis);
  Include2ndCheckBox = new QCheckBox("Include 2nd order derivatives", analysis);
  SuppressNegCorCheckBox = new QCheckBox("Suppress negative correlations ", analysis);
  CO2CheckBox = new QCheckBox("Omit CO2 peak", analysis);
  for (QCheckBox* c : {Include2ndCheckBox, SuppressNegCorCheckBox, CO2CheckBox}) al->addWidget(c);
  layout->addWidget(analysis, 0, 0);

  auto* mp = new QGroupBox("MP identification options", this);
  auto* ml = new QVBoxLayout(mp);
  MakePgroupsCheckBox = new QCheckBox("Join particles from different spectra into groups", mp);
  FillBoundariesCheckBox = new QCheckBox("Fill boundaries around particles", mp);
  ml->addWidget(MakePgroupsCheckBox);
  ml->addWidget(FillBoundariesCheckBox);
  auto* ignore = new QHBoxLayout();
  ignore->addWidget(new QLabel("Ignore MPs smaller than (MP<#)", mp));
  IgnoreSmallMPSpinEdit = new QSpinBox(mp);
  IgnoreSmallMPSpinEdit->setRange(1, 100);
  ignore->addWidget(IgnoreSmallMPSpinEdit);
  ignore->addWidget(new QLabel("pixels", mp));
  ignore->addStretch(1);
  ml->addLayout(ignore);
  layout->addWidget(mp, 0, 1);

  auto* conv = new QGroupBox("Raw data file conversion options", this);
  auto* cl = new QVBoxLayout(conv);
  MakeSP1CheckBox = new QCheckBox("Make .sp1 files while converting raw data", conv);
  MakeSP2CheckBox = new QCheckBox("Make .sp2 files while converting raw data", conv);
  cl->addWidget(MakeSP1CheckBox);
  cl->addWidget(MakeSP2CheckBox);
  layout->addWidget(conv, 0, 2);

  auto* bounds = new QVBoxLayout();
  bounds->addWidget(new QLabel("Set boundaries for heat map", this));
  HeatMapBoundaryStringGrid = new TStringGrid(2, 3, 1, 1, this);
  HeatMapBoundaryStringGrid->SetColWidth(0, 90);
  HeatMapBoundaryStringGrid->SetColWidth(1, 90);
  bounds->addWidget(HeatMapBoundaryStringGrid);
  CO2StringGrid = new TStringGrid(2, 3, 1, 1, this);
  bounds->addWidget(CO2StringGrid);
  bounds->addStretch(1);
  layout->addLayout(bounds, 1, 0);

  auto* noise = new QVBoxLayout();
  NoiseStringGrid = new TStringGrid(3, 3, 1, 1, this);
  noise->addWidget(NoiseStringGrid);
  auto* ratio = new QHBoxLayout();
  ratio->addWidget(new QLabel("Max signal peak to noise ratio", this));
  NoiseToMaxPeakEdit = new QLineEdit(this);
  NoiseToMaxPeakEdit->setFixedWidth(70);
  ratio->addWidget(NoiseToMaxPeakEdit);
  ratio->addStretch(1);
  noise->addLayout(ratio);
  auto* width = new QLabel("Width of the array used to create derivatives", this);
  noise->addWidget(width);
  auto* widthHint = new QLabel(
      "The wider it is, the more smoothing of derivative curves. The value must be an un-even "
      "number",
      this);
  widthHint->setWordWrap(true);
  noise->addWidget(widthHint);
  WidthSpinEdit = new QSpinBox(this);
  WidthSpinEdit->setRange(3, 99);
  WidthSpinEdit->setSingleStep(2);
  WidthSpinEdit->setFixedWidth(70);
  noise->addWidget(WidthSpinEdit);
  noise->addStretch(1);
  layout->addLayout(noise, 1, 1);

  SpectraOrderRadioGroup =
      new RadioGroup("Spectra order:", {"1st derivative", "2nd derivative"}, this);
  layout->addWidget(SpectraOrderRadioGroup, 1, 2, Qt::AlignTop);

  const QString cutHint =
      "Cut off: Correlation on raw spectrum. For r an slope the value must be higher than the cut "
      "of. For "
      "intercept the absolute value must be below the cut of";
  auto* cuts = new QVBoxLayout();
  auto* cutHeads = new QHBoxLayout();
  cutHeads->setSpacing(0);
  for (const char* t :
       {"Cut off: raw spectrum", "Cut off: 1st derivative", "Cut off: 2nd derivative"}) {
    QLabel* h = HeaderPanel(t, 2 * 72, this);
    h->setToolTip(cutHint);
    cutHeads->addWidget(h);
  }
  cutHeads->addStretch(1);
  cuts->addLayout(cutHeads);
  StringGridCorThreshold = new TStringGrid(6, 3, 0, 1, this);
  StringGridCorThreshold->setToolTip(cutHint);
  for (int c = 0; c < 6; ++c) StringGridCorThreshold->SetColWidth(c, 72);
  cuts->addWidget(StringGridCorThreshold);
  layout->addLayout(cuts, 2, 0, 1, 2);

  auto* weights = new QVBoxLayout();
  QLabel* wHead = HeaderPanel("Pearsons correlation weights", 3 * 80, this);
  wHead->setToolTip("Set these weights BEFORE you analyze for spectra fit");
  weights->addWidget(wHead);
  StringGridWeights = new TStringGrid(3, 3, 0, 1, this);
  StringGridWeights->setToolTip("Set these weights BEFORE you analyze for spectra fit");
  for (int c = 0; c < 3; ++c) StringGridWeights->SetColWidth(c, 80);
  weights->addWidget(StringGridWeights);
  layout->addLayout(weights, 2, 2);

  auto* report = new QGroupBox("Sample report", this);
  auto* rl = new QHBoxLayout(report);
  rl->addWidget(new QLabel("Size classes", report));
  SizeEdgesPresetCombo = new QComboBox(report);
  SizeEdgesPresetCombo->addItems({"standard", "california", "custom"});
  SizeEdgesPresetCombo->setToolTip(
      "standard: 10, 20, 50, 100, 200, 500, 1000, 5000 \u00b5m; california: 1, 20, 212, 500 "
      "\u00b5m (California's drinking-water monitoring); custom: the edges typed");
  rl->addWidget(SizeEdgesPresetCombo);
  rl->addWidget(new QLabel("edges (\u00b5m, comma-separated)", report));
  SizeClassEdgesEdit = new QLineEdit(report);
  SizeClassEdgesEdit->setMinimumWidth(260);
  SizeClassEdgesEdit->setToolTip(
      "Particles are counted by their longest dimension in the classes between these edges");
  rl->addWidget(SizeClassEdgesEdit);
  rl->addSpacing(16);
  rl->addWidget(new QLabel("Fibre from length/width ratio", report));
  FibreRatioEdit = new QLineEdit(report);
  FibreRatioEdit->setFixedWidth(70);
  FibreRatioEdit->setToolTip(
      "A particle at least this many times as long as it is wide is a fibre");
  rl->addWidget(FibreRatioEdit);
  rl->addStretch(1);
  layout->addWidget(report, 3, 0, 1, 3);

  SampleFigures = new SampleFiguresPanel(desktop_, this);
  layout->addWidget(SampleFigures, 4, 0, 1, 3);

  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  DefaultBitBtn = new QPushButton("Default", this);
  OKBitBtn = new QPushButton("OK", this);
  OKBitBtn->setDefault(true);
  CancelBitBtn = new QPushButton("Cancel", this);
  buttons->addWidget(DefaultBitBtn);
  buttons->addWidget(OKBitBtn);
  buttons->addWidget(CancelBitBtn);
  layout->addLayout(buttons, 5, 0, 1, 3);

  for (TStringGrid* g : {HeatMapBoundaryStringGrid, CO2StringGrid, NoiseStringGrid,
                         StringGridCorThreshold, StringGridWeights}) {
    g->SetEditable(true);
    CentreColumns(g);
  }
  connect(Include2ndCheckBox, &QCheckBox::clicked, this, [this] { Include2ndCheckBoxMouseUp(); });
  connect(SizeEdgesPresetCombo, &QComboBox::currentIndexChanged, this,
          [this] { SizeEdgesPresetChanged(); });
  connect(DefaultBitBtn, &QPushButton::clicked, this,
          [this] { desktop_.Commands().RunCommand([&] { DefaultBitBtnClick(); }); });
  connect(OKBitBtn, &QPushButton::clicked, this,
          [this] { desktop_.Commands().RunCommand([&] { OKBitBtnClick(); }); });
  // Nothing typed is taken; the next showing fills the fields from the settings again.
  connect(CancelBitBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void OptionsWindow::showEvent(QShowEvent* event) {
  FormShow();
  // The grids took their sizes just now; laid out only at the next pass of the event
  // loop, the first frame would show them over each other with empty bands between.
  layout()->activate();
  QDialog::showEvent(event);
}

void OptionsWindow::FormShow() {
  HeatMapBoundaryStringGrid->SetCell(1, 0, "Value");
  HeatMapBoundaryStringGrid->SetCell(0, 1, "Lower");
  HeatMapBoundaryStringGrid->SetCell(0, 2, "Upper");
  CO2StringGrid->SetColWidth(0, 150);
  CO2StringGrid->SetColWidth(1, 50);
  CO2StringGrid->SetCell(1, 0, "CO2");
  CO2StringGrid->SetCell(0, 1, "Lower wavenumber");
  CO2StringGrid->SetCell(0, 2, "Upper wavenumber");
  NoiseStringGrid->SetColWidth(0, 175);
  NoiseStringGrid->SetColWidth(1, 100);
  NoiseStringGrid->SetColWidth(2, 100);
  NoiseStringGrid->SetCell(1, 0, "Lower wavenumber");
  NoiseStringGrid->SetCell(2, 0, "Upper wavenumber");
  NoiseStringGrid->SetCell(0, 1, "Noise determination range");
  NoiseStringGrid->SetCell(0, 2, "Max peak determination range");
  for (int c = 0; c < 6; ++c)
    StringGridCorThreshold->SetCell(c, 0, c % 2 == 0 ? "Pearson r" : "slope");
  StringGridWeights->SetCell(0, 0, "Weight raw");
  StringGridWeights->SetCell(1, 0, "Weight 1st");
  StringGridWeights->SetCell(2, 0, "Weight 2nd");
  for (TStringGrid* g : {HeatMapBoundaryStringGrid, CO2StringGrid, NoiseStringGrid,
                         StringGridCorThreshold, StringGridWeights})
    g->FitToCells();
  ShowValues();
  SampleFigures->Load(desktop_.ws.Project.ProjectFileName);
}

void OptionsWindow::ShowValues() {
  const Workspace& ws = desktop_.ws;
  const AnalysisSettings& s = ws.User.Settings;
  const char sep = ws.User.Format.DecimalSeparator;
  auto fixed = [&](double v, int d) { return QString::fromStdString(FormatFixed(v, d, sep)); };
  Include2ndCheckBox->setChecked(s.Include2ndDerivative);
  SuppressNegCorCheckBox->setChecked(s.SuppressNegativeCorrelation);
  CO2CheckBox->setChecked(s.ExcludeCO2);
  MakePgroupsCheckBox->setChecked(s.JoinParticlesInGroups);
  FillBoundariesCheckBox->setChecked(s.FillParticleBoundaries);
  MakeSP1CheckBox->setChecked(s.MakeSP1whileConvert);
  MakeSP2CheckBox->setChecked(s.MakeSP2whileConvert);
  MakeSP2CheckBox->setEnabled(s.Include2ndDerivative);
  IgnoreSmallMPSpinEdit->setValue(s.IgnoreSmallMPs + 1);
  HeatMapBoundaryStringGrid->SetCell(1, 1, fixed(s.HeatMapBoundaryMinScore, 2));
  HeatMapBoundaryStringGrid->SetCell(1, 2, fixed(s.HeatMapBoundaryMaxScore, 2));
  CO2StringGrid->SetCell(1, 1, fixed(s.CO2boundaries[0], 0));
  CO2StringGrid->SetCell(1, 2, fixed(s.CO2boundaries[1], 0));
  NoiseStringGrid->SetCell(1, 1, fixed(s.NoiseBoundaries[0], 0));
  NoiseStringGrid->SetCell(2, 1, fixed(s.NoiseBoundaries[1], 0));
  NoiseStringGrid->SetCell(1, 2, fixed(s.MaxSignalRange[0], 0));
  NoiseStringGrid->SetCell(2, 2, fixed(s.MaxSignalRange[1], 0));
  NoiseToMaxPeakEdit->setText(fixed(s.NoiseToMaxSignal, 1));
  WidthSpinEdit->setValue(s.WidthOfArrayToCreateDerivatives);
  SpectraOrderRadioGroup->SetItemIndex(s.SpectraOrderToShow - 1);
  for (int c = 0; c < 6; ++c)
    for (int r = 0; r < 2; ++r)
      StringGridCorThreshold->SetCell(c, r + 1, fixed(s.CorrelationThresholds[c][r], 3));
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 2; ++r)
      StringGridWeights->SetCell(c, r + 1, QString::number(s.PearsonsCorrelationWeights[c][r]));
  SizeClassEdgesEdit->setText(
      QString::fromStdString(FormatSizeClassEdges(ws.User.Report.sizeClassEdgesUm)));
  int preset = SizeEdgesPresetCombo->count() - 1;  // custom unless the edges are a preset's
  for (int k = 0; k + 1 < SizeEdgesPresetCombo->count(); ++k)
    if (SizeEdgePreset(SizeEdgesPresetCombo->itemText(k).toStdString()) ==
        ws.User.Report.sizeClassEdgesUm)
      preset = k;
  SizeEdgesPresetCombo->setCurrentIndex(preset);
  SizeClassEdgesEdit->setEnabled(preset + 1 == SizeEdgesPresetCombo->count());
  FibreRatioEdit->setText(QString::fromStdString(FormatGeneral(ws.User.Report.fibreRatio, sep)));
}

void OptionsWindow::DefaultBitBtnClick() {
  SetDefaults(desktop_.ws.User);
  desktop_.ws.User.Report = ReportSettings{};
  WriteReportSettings(desktop_.ws.User);
  ShowValues();
}

void OptionsWindow::Include2ndCheckBoxMouseUp() {
  if (!Include2ndCheckBox->isChecked()) {
    desktop_.ws.User.Settings.MakeSP2whileConvert = false;
    MakeSP2CheckBox->setChecked(false);
    MakeSP2CheckBox->setEnabled(false);
  } else {
    MakeSP2CheckBox->setEnabled(true);
  }
}

void OptionsWindow::SizeEdgesPresetChanged() {
  const std::vector<double> edges =
      SizeEdgePreset(SizeEdgesPresetCombo->currentText().toStdString());
  SizeClassEdgesEdit->setEnabled(edges.empty());
  if (!edges.empty())
    SizeClassEdgesEdit->setText(QString::fromStdString(FormatSizeClassEdges(edges)));
}

void OptionsWindow::OKBitBtnClick() {
  // The sample's files are read first: a bad one stops "OK" before anything is taken.
  SampleFigures->CheckFiles();
  Workspace& ws = desktop_.ws;
  AnalysisSettings& s = ws.User.Settings;
  const char sep = ws.User.Format.DecimalSeparator;
  // Members are taken one by one: a bad cell ends "OK" with the ones before it taken
  // and nothing written.
  // The spin box steps by two but takes a typed even width: the core's check refuses it
  // here, before anything is taken, rather than at the next derivative.
  CheckDerivativeWidth(WidthSpinEdit->value());
  s.WidthOfArrayToCreateDerivatives = static_cast<std::uint8_t>(WidthSpinEdit->value());
  s.SpectraOrderToShow = static_cast<std::uint8_t>(SpectraOrderRadioGroup->ItemIndex() + 1);
  desktop_.Commands().ShowSpectraOrder();
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 2; ++r)
      s.PearsonsCorrelationWeights[c][r] = static_cast<std::uint8_t>(ParseInt(
          Trim(StringGridWeights->CellText(c, r + 1)), 0, 255, "Pearsons correlation weight"));
  auto number = [&](TStringGrid* g, int c, int r, const char* what) {
    return static_cast<float>(ParseFloatStrict(g->CellText(c, r), sep, what));
  };
  for (int c = 0; c < 6; ++c)
    for (int r = 0; r < 2; ++r)
      s.CorrelationThresholds[c][r] = number(StringGridCorThreshold, c, r + 1, "Cut off");
  s.CO2boundaries[0] = number(CO2StringGrid, 1, 1, "CO2 lower wavenumber");
  s.CO2boundaries[1] = number(CO2StringGrid, 1, 2, "CO2 upper wavenumber");
  s.NoiseBoundaries[0] = number(NoiseStringGrid, 1, 1, "Noise determination range");
  s.NoiseBoundaries[1] = number(NoiseStringGrid, 2, 1, "Noise determination range");
  s.MaxSignalRange[0] = number(NoiseStringGrid, 1, 2, "Max peak determination range");
  s.MaxSignalRange[1] = number(NoiseStringGrid, 2, 2, "Max peak determination range");
  s.NoiseToMaxSignal = static_cast<float>(ParseFloatStrict(NoiseToMaxPeakEdit->text().toStdString(),
                                                           sep, "Max signal peak to noise ratio"));
  s.HeatMapBoundaryMinScore = number(HeatMapBoundaryStringGrid, 1, 1, "Lower heat map boundary");
  s.HeatMapBoundaryMaxScore = number(HeatMapBoundaryStringGrid, 1, 2, "Upper heat map boundary");
  s.Include2ndDerivative = Include2ndCheckBox->isChecked();
  s.SuppressNegativeCorrelation = SuppressNegCorCheckBox->isChecked();
  s.ExcludeCO2 = CO2CheckBox->isChecked();
  s.JoinParticlesInGroups = MakePgroupsCheckBox->isChecked();
  s.FillParticleBoundaries = FillBoundariesCheckBox->isChecked();
  s.MakeSP1whileConvert = MakeSP1CheckBox->isChecked();
  s.MakeSP2whileConvert = MakeSP2CheckBox->isChecked() && s.Include2ndDerivative;
  s.IgnoreSmallMPs = static_cast<std::uint8_t>(IgnoreSmallMPSpinEdit->value() - 1);
  // Both report fields are good, or neither is taken.
  ReportSettings report;
  report.sizeClassEdgesUm = ParseSizeClassEdges(SizeClassEdgesEdit->text().toStdString());
  report.fibreRatio = ParseFibreRatio(FibreRatioEdit->text().toStdString(), sep);
  ws.User.Report = report;
  WriteDefaultsFile(ws.User);
  WriteReportSettings(ws.User);
  desktop_.Commands().SetDefaultsInStrGrid();
  if (!ws.Project.ProjectFileName.empty())
    WriteProjectToIniFile(ws, desktop_.host, SaveOrigin::MainWindow, ws.Project.ProjectFileName);
  SampleFigures->Save();
  accept();
}

}  // namespace pelora::ui
