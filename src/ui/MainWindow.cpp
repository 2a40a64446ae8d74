// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <filesystem>

#include "analysis/AnalysisMask.h"
#include "analysis/AnalysisWarnings.h"
#include "analysis/CorrelationAnalysis.h"
#include "analysis/HeatMapCells.h"
#include "analysis/ProbabilityMap.h"
#include "analysis/SpectrumView.h"
#include "analysis/WeightsUpdate.h"
#include "core/BinaryIO.h"
#include "core/DefaultsFile.h"
#include "core/Errors.h"
#include "core/Host.h"
#include "core/NumberFormat.h"
#include "core/Paths.h"
#include "library/RefSpecLoader.h"
#include "library/WaveRanges.h"
#include "project/PipelineExport.h"
#include "project/PipelineResults.h"
#include "project/ProjectFile.h"
#include "project/ProjectLoad.h"
#include "tiles/Derivatives.h"
#include "tiles/Mosaic.h"
#include "ui/AboutWindow.h"
#include "ui/BRNpipelineResultsWindow.h"
#include "ui/BatchWindow.h"
#include "ui/CommandButtonsPanel.h"
#include "ui/Desktop.h"
#include "ui/EditHistory.h"
#include "ui/HeatMapWindow.h"
#include "ui/MPmapWindow.h"
#include "ui/OptionsWindow.h"
#include "ui/PixelInfoPanel.h"
#include "ui/ProgressPanel.h"
#include "ui/RadioGroup.h"
#include "ui/RecentProjects.h"
#include "ui/ReferenceListPanel.h"
#include "ui/SpectrumChartsPanel.h"
#include "ui/TileChooserWindow.h"
#include "ui/UnsavedWork.h"

namespace pelora::ui {

namespace {
// (MapX, MapY) set to a pixel for as long as it lives, then put back.
class PixelShown {
 public:
  PixelShown(ViewState& view, const std::optional<std::pair<int, int>>& pixel)
      : view_(view), x_(view.MapX), y_(view.MapY) {
    if (!pixel) return;
    view_.MapX = pixel->first;
    view_.MapY = pixel->second;
  }
  ~PixelShown() {
    view_.MapX = x_;
    view_.MapY = y_;
  }
  PixelShown(const PixelShown&) = delete;
  PixelShown& operator=(const PixelShown&) = delete;

 private:
  ViewState& view_;
  int x_, y_;
};

QPushButton* Button(const QString& caption, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  b->setMinimumHeight(26);
  return b;
}

QLabel* InfoLabel(const QString& text, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setFixedWidth(290);
  return l;
}

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

}  // namespace

MainWindow::MainWindow(Desktop& desktop)
    : desktop_(desktop),
      Recent(std::make_unique<RecentProjects>(desktop.RemembersSettings())),
      ws_(desktop.ws),
      host_(desktop.host) {
  OpenUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
  setWindowTitle(kMainCaption);
  QFont f("Tahoma");
  f.setPointSize(8);
  setFont(f);

  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  auto* content = new QWidget(scroll);
  content->setMinimumSize(1734, 908);
  auto* layout = new QVBoxLayout(content);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(4);
  Charts = new SpectrumChartsPanel(content);
  SpecAChart = Charts->SpecAChart();
  SpecBChart = Charts->SpecBChart();
  layout->addWidget(Charts);
  connect(Charts, &SpectrumChartsPanel::ChartClicked, this,
          [this](SpectrumChart* c, double x, double y) {
            RunCommand([&] { SpecChartClick(c, x, y); });
          });
  connect(Charts, &SpectrumChartsPanel::ArrowKey, this,
          [this](int key) { RunCommand([&] { SpecChartKeyDown(key); }); });
  auto* lower = new QHBoxLayout();
  lower->addWidget(BuildCommandPanel(), 0);
  lower->addWidget(BuildGridPanel(), 1);
  layout->addLayout(lower, 1);
  scroll->setWidget(content);
  setCentralWidget(scroll);
  BuildCommands();
  BuildMenu();
  Unsaved = new UnsavedWork(desktop_, this, *Edits);
  resize(1734 + 24, 908 + menuBar()->sizeHint().height() + 24);
}

MainWindow::~MainWindow() = default;

QWidget* MainWindow::BuildCommandPanel() {
  auto* panel = new QWidget(this);
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(3);

  CommandButtons = new CommandButtonsPanel(panel);
  grid->addWidget(CommandButtons, 0, 0, 3, 1);

  auto* radios = new QVBoxLayout();
  radios->setSpacing(3);
  SpectraOrderRadioGroup =
      new RadioGroup("Spectra order:", {"1st derivative", "2nd derivative"}, panel);
  ShowOneManyRefSpecRadioGroup =
      new RadioGroup("Reference spectra",
                     {"Show highlighted reference spec", "Show all checked reference spec"}, panel);
  ScaleSpecGraphsRadioGroup =
      new RadioGroup("Scaling of spectra", {"Individual scale", "Same scale"}, panel);
  SpecFitRadioGroup = new RadioGroup(
      "Ranges for spectral fitting",
      {"Use whole spectral range for fitting", "Use selected intervals for fitting"}, panel);
  for (RadioGroup* r : {SpectraOrderRadioGroup, ShowOneManyRefSpecRadioGroup,
                        ScaleSpecGraphsRadioGroup, SpecFitRadioGroup}) {
    r->setFixedWidth(235);
    radios->addWidget(r);
  }
  ClearWaveNoRangesBitBtn = Button("Clear ranges  ", panel);
  ClearWaveNoRangesBitBtn->hide();
  radios->addWidget(ClearWaveNoRangesBitBtn);
  radios->addStretch(1);
  grid->addLayout(radios, 0, 1);
  connect(SpectraOrderRadioGroup, &RadioGroup::Clicked, this,
          [this] { RunCommand([&] { SpectraOrderRadioGroupClick(); }); });
  connect(ShowOneManyRefSpecRadioGroup, &RadioGroup::Clicked, this,
          [this] { RunCommand([&] { ShowOneManyRefSpecRadioGroupClick(); }); });
  connect(ScaleSpecGraphsRadioGroup, &RadioGroup::Clicked, this,
          [this] { RunCommand([&] { ScaleSpecGraphsRadioGroupClick(); }); });
  connect(SpecFitRadioGroup, &RadioGroup::Clicked, this,
          [this] { RunCommand([&] { SpecFitRadioGroupClick(); }); });
  connect(ClearWaveNoRangesBitBtn, &QPushButton::clicked, this,
          [this] { RunCommand([&] { ClearWaveNoRangesBitBtnClick(); }); });

  auto* info = new QVBoxLayout();
  info->setSpacing(3);
  auto* pixelRow = new QHBoxLayout();
  pixelRow->addWidget(new QLabel("Show spectrum for pixel:", panel));
  ShowSpecForPixelStringGrid = new TStringGrid(2, 1, 0, 0, panel);
  ShowSpecForPixelStringGrid->SetEditable(true);
  ShowSpecForPixelStringGrid->SetColsDefaultAlignment(0, Alignment::Center);
  ShowSpecForPixelStringGrid->SetColsDefaultAlignment(1, Alignment::Center);
  ShowSpecForPixelStringGrid->SetColWidth(0, 60);
  ShowSpecForPixelStringGrid->SetColWidth(1, 60);
  ShowSpecForPixelStringGrid->FitToCells();
  pixelRow->addWidget(ShowSpecForPixelStringGrid);
  ShowSpectrumSpeedButton = new QToolButton(panel);
  ShowSpectrumSpeedButton->setText("Show");
  ShowSpectrumSpeedButton->setToolTip("Show the spectrum of the pixel typed in the two cells");
  pixelRow->addWidget(ShowSpectrumSpeedButton);
  pixelRow->addStretch(1);
  info->addLayout(pixelRow);
  connect(ShowSpectrumSpeedButton, &QToolButton::clicked, this,
          [this] { RunCommand([&] { ShowSpectrumSpeedButtonClick(); }); });

  PixelInfo = new PixelInfoPanel(panel);
  info->addWidget(PixelInfo);
  TileNameLabel = InfoLabel("Tile name:", panel);
  TileNameLabel->setFixedWidth(480);
  NoiseLabel = InfoLabel("Noise:", panel);
  NoiseLabel->setFixedWidth(480);
  TimeUseLabel = InfoLabel("Time used for this process:", panel);
  for (QLabel* l : {TileNameLabel, NoiseLabel, TimeUseLabel}) info->addWidget(l);
  AbortBitBtn = Button("Abort process", panel);
  AbortBitBtn->setFixedWidth(190);
  info->addWidget(AbortBitBtn);
  info->addStretch(1);
  grid->addLayout(info, 0, 2);
  // The two long labels run under the radio groups and the other labels.
  grid->addWidget(TileNameLabel, 1, 1, 1, 2);
  grid->addWidget(NoiseLabel, 2, 1, 1, 2);

  return panel;
}

QWidget* MainWindow::BuildGridPanel() {
  auto* panel = new QWidget(this);
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(10);
  grid->setVerticalSpacing(3);

  auto* ranges = new QVBoxLayout();
  NewRangesBitBtn = Button("Override wavenumber ranges", panel);
  ranges->addWidget(NewRangesBitBtn);
  StringGridRanges = new TStringGrid(3, 3, 1, 1, panel);
  StringGridRanges->SetEditable(true);
  StringGridRanges->SetColWidth(0, 80);
  StringGridRanges->SetColWidth(1, 80);
  StringGridRanges->SetColWidth(2, 80);
  StringGridRanges->FitToCells();
  ranges->addWidget(StringGridRanges);
  ranges->addStretch(1);
  grid->addLayout(ranges, 0, 0);
  connect(NewRangesBitBtn, &QPushButton::clicked, this,
          [this] { RunCommand([&] { NewRangesBitBtnClick(); }); });

  auto* cor = new QVBoxLayout();
  auto* heads = new QHBoxLayout();
  heads->setSpacing(0);
  const char* headTexts[] = {"Correlation raw", "Correlation 1st", "Correlation 2nd"};
  const char* headHints[] = {
      "Shows how well the raw spectrum correlates to reference spectrum",
      "Shows how well the 1st derivative of the spectrum correlates to reference spectrum",
      "Shows how well the 2nd derivative of the spectrum correlates to reference spectrum"};
  for (int k = 0; k < 3; ++k) {
    auto* h = new QLabel(headTexts[k], panel);
    h->setAlignment(Qt::AlignCenter);
    h->setFrameShape(QFrame::Panel);
    h->setFrameShadow(QFrame::Raised);
    h->setFixedWidth(2 * 68);
    h->setToolTip(headHints[k]);
    heads->addWidget(h);
  }
  heads->addStretch(1);
  cor->addLayout(heads);
  StringGridCorrelations = new TStringGrid(6, 3, 0, 1, panel);
  StringGridCorrelations->setToolTip(
      "Shows how well the spectrum correlates to the reference spectrum");
  for (int c = 0; c < 6; ++c) StringGridCorrelations->SetColWidth(c, 68);
  StringGridCorrelations->FitToCells();
  cor->addWidget(StringGridCorrelations);
  PearsonCorrBitBtn = Button("Pearsons correlation weights (update)", panel);
  cor->addWidget(PearsonCorrBitBtn);
  StringGridWeights = new TStringGrid(3, 3, 0, 1, panel);
  StringGridWeights->SetEditable(true);
  StringGridWeights->setToolTip("Set these weights BEFORE you analyze for spectra fit");
  for (int c = 0; c < 3; ++c) StringGridWeights->SetColWidth(c, 80);
  StringGridWeights->FitToCells();
  cor->addWidget(StringGridWeights);
  cor->addStretch(1);
  grid->addLayout(cor, 0, 1);
  connect(PearsonCorrBitBtn, &QPushButton::clicked, this,
          [this] { RunCommand([&] { PearsonCorrBitBtnClick(); }); });

  RefList = new ReferenceListPanel(panel);
  grid->addWidget(RefList, 0, 2);
  grid->setColumnStretch(2, 1);
  connect(RefList, &ReferenceListPanel::CheckAllClicked, this,
          [this] { RunCommand([&] { CheckAllBitBtnClick(); }); });
  connect(RefList, &ReferenceListPanel::UncheckAllClicked, this,
          [this] { RunCommand([&] { UncheckBitBtnClick(); }); });
  connect(RefList, &ReferenceListPanel::RestoreChecksClicked, this,
          [this] { RunCommand([&] { RestoreChecksSpeedButtonClick(); }); });
  connect(RefList, &ReferenceListPanel::ReferenceChosen, this, [this] {
    if (!loadingList_) RunCommand([&] { ChooseRefSpecCheckListBoxClick(); });
  });

  Progress = new ProgressPanel(panel);
  grid->addWidget(Progress, 1, 0, 1, 3);
  return panel;
}

void MainWindow::BuildMenu() {
  QMenuBar* bar = menuBar();
  auto later = [&](QMenu* m, const QString& text) {
    QAction* a = m->addAction(text);
    a->setEnabled(false);
    LaterCommands << a;
    return a;
  };
  BuildFileMenu(bar);
  Edits = new EditHistory(desktop_, this);
  Edits->AddMenu(bar);

  QMenu* convert = bar->addMenu("&Convert");
  ConvertDMDtoSPE1 = convert->addAction("Convert .dmd tiles to .spe files");
  ConvertBrukerDXtoSPE1 = convert->addAction("Convert Bruker .dx files to .spe files");
  ConvertNicoletDXfilesToSPEfiles1 =
      convert->addAction("Convert Nicolet single spectrum .jdx files to .dx tile files");
  ConvertFSMtoSPE1 = convert->addAction("Convert PerkinElmer .fsm files to .spe files");
  ConvertENVItoSPE1 = convert->addAction("Convert ENVI files to .spe files");
  convert->addSeparator();
  later(convert, "Convert reference spectra between transmission and absorbance");
  ConvertFPAdata1 = convert->addAction("Convert FPA data between transmission and absorbance");
  const std::pair<QAction*, void (MainWindow::*)()> conversions[] = {
      {ConvertDMDtoSPE1, &MainWindow::ConvertDMDtoSPE1Click},
      {ConvertBrukerDXtoSPE1, &MainWindow::ConvertBrukerDXtoSPE1Click},
      {ConvertNicoletDXfilesToSPEfiles1, &MainWindow::ConvertNicoletDXfilesToSPEfilesClick},
      {ConvertFSMtoSPE1, &MainWindow::ConvertFSMtoSPE1Click},
      {ConvertENVItoSPE1, &MainWindow::ConvertENVItoSPE1Click},
      {ConvertFPAdata1, &MainWindow::ConvertFPAdata1Click}};
  for (const auto& [action, handler] : conversions)
    connect(action, &QAction::triggered, this,
            [this, h = handler] { RunCommand([&] { (this->*h)(); }); });

  QMenu* load = bar->addMenu("&Load");
  load->addAction(LoadSpeFiles1);
  load->addAction(LoadRefSpec1);
  load->addAction(CreateProject1);
  load->addSeparator();
  TradeSpaceForTime1 = load->addAction("Create sp1 and sp2 from spe files");
  load->addSeparator();
  Batchprocessing1 = load->addAction("Batch processing");
  connect(Batchprocessing1, &QAction::triggered, this,
          [this] { RunCommand([&] { Batchprocessing1Click(); }); });
  connect(TradeSpaceForTime1, &QAction::triggered, this, [this] {
    RunCommand([&] {
      BusyScope busy(host_);
      WriteDerivativeFiles(ws_.User.Settings, ws_.Mosaic, ws_.Tile, host_);
      host_.SetState("Finished");
    });
  });

  QMenu* single = bar->addMenu("&Single spectra");
  later(single, "Match a single spectrum to database, .csv files");
  later(single, "Match a single spectrum to database, .dx files");
  later(single, "Match a single spectrum to database, .jcm files");

  QMenu* exportMenu = bar->addMenu("&Export");
  exportMenu->addAction(ExportToBRNpipeline1);
  exportMenu->addSeparator();
  later(exportMenu, "Export selected single spectrum to *.csv");
  later(exportMenu, "Export one tile to *.csv");

  QMenu* modify = bar->addMenu("&Modify");
  later(modify, "Modify loaded parameters for reference spectra");
  modify->addSeparator();
  UpdateMapWithNewWaveNumber1 = modify->addAction("Update map with new wave number");
  modify->addSeparator();
  later(modify, "Add map spectrum to list of reference spectra");
  connect(UpdateMapWithNewWaveNumber1, &QAction::triggered, this,
          [this] { RunCommand([&] { UpdateMapWithNewWaveNumberClick(); }); });

  QMenu* setup = bar->addMenu("&User setup");
  Options1 = setup->addAction("Options");
  connect(Options1, &QAction::triggered, this, [this] { RunCommand([&] { Options1Click(); }); });

  QMenu* tools = bar->addMenu("&Tools");
  Filterheatmap1 = tools->addAction("Filter heatmap");
  tools->addSeparator();
  CreateNoiseAnalysis1 = later(tools, "Create noise analysis");
  ShowNoiseAnalysis1 = later(tools, "Show noise analysis (power transformed #^0.5)");
  ShowNoiseAnalysis1->setVisible(false);  // until a noise analysis exists
  connect(Filterheatmap1, &QAction::triggered, this,
          [this] { RunCommand([&] { Filterheatmap1Click(); }); });
  WireSpectraMenu();
  BuildHelpMenu(bar);
}

bool MainWindow::RunCommand(const std::function<void()>& command) {
  struct Depth {
    MainWindow& w;
    explicit Depth(MainWindow& window) : w(window) { ++w.commandDepth_; }
    ~Depth() {
      if (--w.commandDepth_ == 0) w.ReplotPendingSpectra();
    }
  } depth(*this);
  try {
    command();
    return true;
  } catch (const std::exception& e) {
    // The command ends; whatever it changed stays, and the program goes on.
    host_.SetBusy(false);
    host_.Message(e.what());
    return false;
  }
}

void MainWindow::ReplotSpectra(bool specA, bool specB) {
  pendingSpecA_ = pendingSpecA_ || specA;
  pendingSpecB_ = pendingSpecB_ || specB;
  if (commandDepth_ == 0) ReplotPendingSpectra();
}

void MainWindow::ReplotPendingSpectra() {
  if (pendingSpecA_) SpecAChart->replot();
  if (pendingSpecB_) SpecBChart->replot();
  pendingSpecA_ = pendingSpecB_ = false;
}

// ---- Start-up and end ----

void MainWindow::FormCreate() {
  StringGridRanges->SetCell(0, 1, "1st range");
  StringGridRanges->SetCell(0, 2, "2nd range");
  StringGridRanges->SetCell(1, 0, "High bound");
  StringGridRanges->SetCell(2, 0, "Low bound");
  for (int c = 0; c < 6; ++c)
    StringGridCorrelations->SetCell(c, 0, c % 2 == 0 ? "Pearson r\u00b2" : "slope");
  StringGridWeights->SetCell(0, 0, "Weight raw");
  StringGridWeights->SetCell(1, 0, "Weight 1st");
  StringGridWeights->SetCell(2, 0, "Weight 2nd");
  desktop_.View.HeatMapShown = desktop_.View.MPmapShown = ws_.Analysis.ProbMapLoaded =
      ws_.Library.RefSpecLoaded = false;
  ws_.Project.SaveProjectMode = 0;
  lastScaleChoice_ = 0;
  StringGridRanges->SetColsDefaultAlignment(1, Alignment::Center);
  StringGridRanges->SetColsDefaultAlignment(2, Alignment::Center);
  for (int c = 0; c < 6; ++c) StringGridCorrelations->SetColsDefaultAlignment(c, Alignment::Center);
  for (int c = 0; c < 3; ++c) StringGridWeights->SetColsDefaultAlignment(c, Alignment::Center);
  ws_.User.DefaultsFileName = DesktopDefaultsFileName();
  ReadDefaultsAtStart(ws_.User);
  ShowSpectraOrder();
  lastOrderChoice_ = SpectraOrderRadioGroup->ItemIndex();
  for (TStringGrid* g : {StringGridRanges, StringGridCorrelations, StringGridWeights})
    g->FitToCells();
  Progress->ClearState();
  desktop_.View.SingleSpecShown = false;
  setWindowTitle(kMainCaption);
}

void MainWindow::FormClose() {
  // Without a project the probability files of an analysis are temporary.
  DeleteUnsavedProbFiles(ws_.Analysis, ws_.Project);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  bool leave = false;
  if (!RunCommand([&] { leave = Unsaved->MayLeave(); }) || !leave) {
    event->ignore();
    return;
  }
  FormClose();
  event->accept();
  QApplication::closeAllWindows();
}

void MainWindow::SetMosaicCaption(const std::string& folder) {
  setWindowTitle(QString(kMainCaption) + " - Mosaic loaded: " + Q(folder));
}

void MainWindow::SetProjectCaption(const std::string& projectFile) {
  setWindowTitle(QString(kMainCaption) + " - Active project: " + Q(StemOf(projectFile)));
  RememberProject(projectFile);
}

// ---- Commands ----

void MainWindow::AbortBitBtnClick() {
  ws_.Process.AbortProcess = true;
}

void MainWindow::LimitGraphicsBitBtnClick() {
  if (ws_.Mosaic.FPAtiles.empty()) {
    host_.Message(
        "You must first load a project before selecting the tiles active in the graphical "
        "overview");
    return;
  }
  desktop_.TileChooser->exec();
}

void MainWindow::Options1Click() {
  desktop_.Options->exec();
}

void MainWindow::Filterheatmap1Click() {
  emit FilterHeatmapAsked();
}

void MainWindow::ShowHeatmapBitBtnClick() {
  desktop_.HeatMap->ShowOverview();
}

void MainWindow::LoadConvertedMosaicBitBtnClick() {
  if (!Unsaved->MayLeave()) return;
  FileDialog d;
  d.Filter = "Converted FTIR image files (*.spe)|*.spe|Any file (*.*)|*.*";
  d.FilterIndex = 1;
  d.MultiSelect = true;
  d.Title = "Load converted Mosaic";
  std::vector<std::string> files = host_.OpenFiles(d);
  if (files.empty()) return;
  LoadMosaicFiles(files);
}

bool MainWindow::LoadMosaicFiles(const std::vector<std::string>& files) {
  SetMosaicCaption(FolderOf(files.front()));
  if (!LoadConvertedMosaic(ws_.User, ws_.Mosaic, ws_.Tile, ws_.Analysis, ws_.Process, host_, files))
    return false;
  desktop_.View.SingleSpecShown = false;  // the new mosaic is shown, not a single spectrum
  Unsaved->Clear();
  ShowNewMosaic(desktop_.View.HeatMapShown);
  return true;
}

void MainWindow::ShowNewMosaic(bool showOverview) {
  desktop_.View.MapX = desktop_.View.MapY = 0;
  // A wavenumber of the new grid: the band the overview shows.
  desktop_.View.SelectedWaveNo = 0;
  if (!ws_.Mosaic.WaveNo.empty()) {
    const std::size_t last = ws_.Mosaic.WaveNo.size() - 1;
    const std::size_t band =
        ws_.Mosaic.OverviewBand >= 0
            ? std::min<std::size_t>(static_cast<std::size_t>(ws_.Mosaic.OverviewBand), last)
            : std::min<std::size_t>(200, last);
    desktop_.View.SelectedWaveNo = ws_.Mosaic.WaveNo[band];
  }
  for (int q = 1; q <= 2; ++q)
    for (int c = 0; c < 6; ++c) StringGridCorrelations->SetCellText(c, q, "");
  host_.SetProgress(0);
  desktop_.HeatMap->ForgetPixel();
  MapSpectrumUpdate();
  UpdateTileInfos();
  PixelInfo->SetWaveNumber(WaveNumberText(ws_.User.Format, desktop_.View.SelectedWaveNo));
  if (showOverview) {
    desktop_.HeatMap->ShowOverview();
    desktop_.View.MapOffset = ws_.Mosaic.FPAresolution * 0.5f;
    desktop_.HeatMap->DrawCrossHair(HeatMapCrossHair(ws_.Mosaic, desktop_.View.MapX,
                                                     desktop_.View.MapY, desktop_.View.MapOffset));
  }
}

void MainWindow::LoadRefSpecBitBtnClick() {
  ws_.Library.UseAllSpectraRange = SpecFitRadioGroup->ItemIndex() == 0;
  if (!pelora::ChooseAndLoadRefSpectra(ws_.User.Settings, ws_.Library, ws_.Analysis, host_,
                                       RefSpecLoadOrigin::MainWindow))
    return;
  AfterLibraryLoad();
}

bool MainWindow::LoadRefSpecFile(const std::string& file) {
  ws_.Library.UseAllSpectraRange = SpecFitRadioGroup->ItemIndex() == 0;
  if (!pelora::LoadRefSpecFromFile(ws_.User.Settings, ws_.Library, ws_.Analysis, host_, file,
                                   RefSpecLoadOrigin::MainWindow))
    return false;
  AfterLibraryLoad();
  return true;
}

// Highlights the first reference without the list's click handler, which the callers run
// themselves once the rest of the window is up to date.
void MainWindow::SelectFirstReference() {
  if (RefList->List()->count() == 0) return;
  loadingList_ = true;
  RefList->List()->setCurrentRow(0);
  loadingList_ = false;
}

void MainWindow::AfterLibraryLoad() {
  desktop_.View.SelRefSpec = 0;  // a new library is shown from its first reference
  FillRefSpecList();
  SpectraOrderRadioGroupClick();
  SelectFirstReference();
  ChooseRefSpecCheckListBoxClick();
  SetDefaultsInStrGrid();
  CheckAllBitBtnClick();
}
void MainWindow::AnalyzeForProbabilityBitBtnClick() {
  AnalysisRequest request;
  request.Origin = AnalysisOrigin::MainWindow;
  request.Weights = WeightGridCells();
  request.Checked = ListChecks();
  request.UseWholeRange = SpecFitRadioGroup->ItemIndex() == 0;
  request.SelectedRef = SelectedListRow();
  request.LoadTile = LoadAnalysisTile;
  request.SaveProject = [](Workspace& ws, Host& host) { pelora::SaveActiveProject(ws, host); };
  AnalysisResult result = pelora::AnalyzeTiles(ws_, host_, request);
  // The caption names a project only once its file is written.
  const bool saved = result.Completed && !ws_.Project.ProjectFileName.empty() &&
                     FileExists(ws_.Project.ProjectFileName);
  if (saved) SetProjectCaption(ws_.Project.ProjectFileName);
  if (saved)
    Unsaved->ProjectSaved();
  else if (result.Completed || result.TilesDone > 0)
    Unsaved->ProjectChanged();
  if (result.Aborted) {
    host_.SetState("Analysis aborted after " + std::to_string(result.TilesDone) + " of " +
                   std::to_string(ws_.Mosaic.FPAtiles.size()) +
                   " tiles; the earlier results are kept");
    return;
  }
  if (!result.Completed) return;
  // What the overview mask left out, where the analyst looks after a run.
  const AnalysisMaskCount mask = CountAnalysisMask(ws_.Mosaic);
  std::vector<std::string> warnings =
      AnalysisWarnings(ws_.User.Settings, ws_.Mosaic, ws_.Library, result);
  if (auto warning = AnalysisMaskWarning(ws_.Mosaic, mask))
    warnings.insert(warnings.begin(), *warning);
  std::string state = warnings.empty() ? AnalysisMaskText(ws_.Mosaic, mask) : std::string();
  for (const std::string& w : warnings) state += (state.empty() ? "Warning: " : " Warning: ") + w;
  host_.SetState(state);
  UpdateProbMap(true);
  StringGridCorUpdate();
  desktop_.HeatMap->SetScore(
      ProbScoreText(ws_.User.Format, ws_.Analysis, desktop_.View.MapX, desktop_.View.MapY));
}

void MainWindow::UpdateProbMap(bool show) {
  const std::uint32_t k = SelectedListRow();
  if (k >= ws_.Library.RefSpecChecked.size() || !ws_.Library.RefSpecChecked[k])
    return;  // the map shows what it showed
  desktop_.HeatMap->DrawProbMap();
  if (show) {
    desktop_.HeatMap->show();
    desktop_.HeatMap->raise();
    desktop_.View.HeatMapShown = true;
  }
}

std::uint32_t MainWindow::SelectedListRow() const {
  const int row = RefList->List()->currentRow();
  return row < 0 ? 0 : static_cast<std::uint32_t>(row);
}

void MainWindow::CreateProjectBitBtnClick() {
  pelora::SaveActiveProject(ws_, host_);
  if (!ws_.Project.ProjectFileName.empty()) SetProjectCaption(ws_.Project.ProjectFileName);
  if (!ws_.Project.ProjectFileName.empty() && ws_.Project.SaveProjectMode != SaveCancelled)
    Unsaved->ProjectSaved();
}

void MainWindow::LoadProjectBitBtnClick() {
  if (!Unsaved->MayLeave()) return;
  ShowLoadedProject(pelora::ChooseAndLoadProject(ws_, host_));
}

bool MainWindow::LoadProjectFile(const std::string& file) {
  return ShowLoadedProject(pelora::LoadProject(ws_, host_, file));
}

bool MainWindow::ShowLoadedProject(const ProjectLoadResult& result) {
  if (!result.Loaded) return false;
  desktop_.View.SelRefSpec = 0;           // the project's library is shown from its first reference
  desktop_.View.SingleSpecShown = false;  // the spectrum matched before belongs to another sample
  Unsaved->Clear();
  SetProjectCaption(ws_.Project.ProjectFileName);
  FillRefSpecList();
  for (int k = 0; k < RefList->List()->count(); ++k) {
    const bool on = static_cast<std::size_t>(k) < ws_.Library.RefSpecChecked.size() &&
                    ws_.Library.RefSpecChecked[k];
    RefList->List()->item(k)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
  }
  SpecFitRadioGroup->SetItemIndex(ws_.Library.UseAllSpectraRange ? 0 : 1);
  ShowSpectraOrder();
  SetDefaultsInStrGrid();
  SelectFirstReference();
  desktop_.View.MapX = desktop_.View.MapY = 0;
  MapSpectrumUpdate();
  UpdateTileInfos();
  ChooseRefSpecCheckListBoxClick();
  return true;
}

void MainWindow::PearsonCorrBitBtnClick() {
  ChooseSaveOrSaveAs(ws_.Project, host_);
  if (ws_.Project.SaveProjectMode == SaveCancelled) return;
  const bool done =
      pelora::UpdateWeights(ws_, host_, WeightGridCells(), [](Workspace& ws, Host& host) {
        pelora::SaveActiveProject(ws, host);
        return ws.Project.SaveProjectMode != SaveCancelled;
      });
  if (!ws_.Project.ProjectFileName.empty()) SetProjectCaption(ws_.Project.ProjectFileName);
  if (done && ws_.Analysis.ProbMapLoaded) ChooseRefSpecCheckListBoxClick();
}

void MainWindow::UpdateMapWithNewWaveNumberClick() {
  if (ws_.Mosaic.WaveNo.empty()) return;
  int k = -1;
  for (std::size_t b = 0; b < ws_.Mosaic.WaveNo.size(); ++b)
    if (ws_.Mosaic.WaveNo[b] > desktop_.View.SelectedWaveNo) {
      k = static_cast<int>(b);
      break;
    }
  if (k < 0)
    throw RangeError(
        "no band lies above the wavenumber " +
        FormatFixed(desktop_.View.SelectedWaveNo, 0, ws_.User.Format.DecimalSeparator));
  ReloadAllTiles(ws_.User.Settings, ws_.Mosaic, ws_.Tile, ws_.Process, host_, k);
  desktop_.HeatMap->DrawOverview(true);
  desktop_.HeatMap->show();
  desktop_.View.HeatMapShown = true;
  PixelInfo->SetWaveNumber(WaveNumberText(ws_.User.Format, desktop_.View.SelectedWaveNo));
}

// ---- Spectra and pixel selection ----

void MainWindow::RedrawMapSeries() {
  EnsureDerivatives(ws_.User.Settings, ws_.Mosaic,
                    ws_.Tile);  // the mosaic load leaves the last tile's for this view
  const SeriesPoints upper = MapSpectrumPoints(ws_.User.Settings, ws_.Mosaic, ws_.Tile, false);
  SpectrumChart::SetPoints(SpecAChart->MapSpec, upper);
  SpectrumChart::SetPoints(SpecBChart->MapSpec,
                           MapSpectrumPoints(ws_.User.Settings, ws_.Mosaic, ws_.Tile, true));
  shownPixel_.reset();
  if (!upper.x.empty() && ws_.Mosaic.nFPAtile < ws_.Mosaic.FPAtiles.size()) {
    const auto& tile = ws_.Mosaic.FPAtiles[ws_.Mosaic.nFPAtile];
    shownPixel_ = std::pair{static_cast<int>(tile.iZero) + ws_.Tile.TileI,
                            static_cast<int>(tile.jZero) + ws_.Tile.TileJ};
  }
}

void MainWindow::MapSpectrumUpdate() {
  if (ws_.Mosaic.FPAtiles.empty()) return;
  FindTheTile(ws_.User.Settings, ws_.Mosaic, ws_.Tile, host_, desktop_.View.MapX,
              desktop_.View.MapY);
  if (ws_.Mosaic.TileNotFound) return;
  if (ws_.Tile.TileI < 0) ws_.Tile.TileI = 0;
  if (ws_.Tile.TileJ < 0) ws_.Tile.TileJ = 0;
  if (desktop_.View.MapX < 0) desktop_.View.MapX = 0;
  if (desktop_.View.MapY < 0) desktop_.View.MapY = 0;
  RedrawMapSeries();
  SpectrumAreaSelectUpdate();
  SpecChartsClick();
  StringGridCorUpdate();
}

void MainWindow::ShowPixelLabels(bool tileInfo) {
  PixelLabelTexts t = PixelLabels(ws_.User.Format, ws_.Mosaic, ws_.Tile, desktop_.View.MapX,
                                  desktop_.View.MapY, tileInfo);
  PixelInfo->SetCoordinates(t);
}

void MainWindow::UpdateTileInfos() {
  if (desktop_.View.MapX < 0 || desktop_.View.MapX >= ws_.Mosaic.MosaicMaxM) return;
  if (ws_.Analysis.ProbMapLoaded)
    desktop_.HeatMap->SetScore(
        ProbScoreText(ws_.User.Format, ws_.Analysis, desktop_.View.MapX, desktop_.View.MapY));
  ShowPixelLabels(true);
  if (ws_.Mosaic.nFPAtile < ws_.Mosaic.FPAtiles.size())
    TileNameLabel->setText(Q(FileNameOf(ws_.Mosaic.FPAtiles[ws_.Mosaic.nFPAtile].FPAfileName)));
}

void MainWindow::ShowSpectrumSpeedButtonClick() {
  std::optional<long long> x = TryParseInt(ShowSpecForPixelStringGrid->CellText(0, 0));
  if (x) desktop_.View.MapX = static_cast<int>(*x);
  std::optional<long long> y = TryParseInt(ShowSpecForPixelStringGrid->CellText(1, 0));
  if (!x || !y) {
    host_.Message("The values in the grid must be integer numbers");
    return;
  }
  desktop_.View.MapY = static_cast<int>(*y);
  MapSpectrumUpdate();
  // A pixel in no tile leaves the chart on the pixel shown before: the selection goes
  // back to it, and the cross-hair and the labels keep telling of it.
  if (ws_.Mosaic.TileNotFound && !ws_.Mosaic.FPAtiles.empty()) {
    if (const auto pixel = PixelInMemory(ws_.Mosaic, ws_.Tile)) {
      desktop_.View.MapX = pixel->X;
      desktop_.View.MapY = pixel->Y;
    }
    return;
  }
  if (desktop_.View.HeatMapShown)
    desktop_.HeatMap->DrawCrossHair(MosaicCrossHair(ws_.Mosaic, desktop_.View.MapX,
                                                    desktop_.View.MapY, desktop_.View.MapOffset));
  if (desktop_.View.MPmapShown && desktop_.MPmap) desktop_.MPmap->FollowSelectedPixel();
  if (ws_.Analysis.ProbMapLoaded)
    desktop_.HeatMap->SetScore(
        ProbScoreText(ws_.User.Format, ws_.Analysis, desktop_.View.MapX, desktop_.View.MapY));
  ShowPixelLabels(false);
  if (ws_.Mosaic.nFPAtile < ws_.Mosaic.FPAtiles.size())
    TileNameLabel->setText(Q(FileNameOf(ws_.Mosaic.FPAtiles[ws_.Mosaic.nFPAtile].FPAfileName)));
}

void MainWindow::FillRefSpecList() {
  loadingList_ = true;
  RefList->List()->clear();
  for (const RefSpecType& r : ws_.Library.RefSpec) {
    auto* item = new QListWidgetItem(Q(r.Heading), RefList->List());
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  loadingList_ = false;
  for (QCPGraph* g :
       {SpecAChart->RefOne, SpecAChart->RefAll, SpecBChart->RefOne, SpecBChart->RefAll})
    g->data()->clear();
}

std::vector<bool> MainWindow::ListChecks() const {
  std::vector<bool> checks;
  for (int k = 0; k < RefList->List()->count(); ++k)
    checks.push_back(RefList->List()->item(k)->checkState() == Qt::Checked);
  return checks;
}

bool MainWindow::FitWholeRange() const {
  return SpecFitRadioGroup->ItemIndex() == 0;
}

void MainWindow::ShowPixelSpectrum(int x, int y) {
  ShowSpecForPixelStringGrid->SetCellText(0, 0, std::to_string(x));
  ShowSpecForPixelStringGrid->SetCellText(1, 0, std::to_string(y));
  ShowSpectrumSpeedButtonClick();
}

void MainWindow::ChooseRefSpecCheckListBoxClick() {
  const int row = RefList->List()->currentRow();
  desktop_.View.SelRefSpec = row < 0 ? 0 : static_cast<std::uint32_t>(row);
  if (desktop_.View.SelRefSpec < ws_.Library.RefSpec.size()) {
    auto cells = RangeCellsOf(ws_.Library.RefSpec[desktop_.View.SelRefSpec]);
    for (int i = 0; i < 2; ++i) {
      StringGridRanges->SetCellText(1, i + 1, cells[i][0]);
      StringGridRanges->SetCellText(2, i + 1, cells[i][1]);
    }
  }
  SpectrumAreaSelectUpdate();
  if (ws_.Analysis.ProbMapLoaded) {
    LoadProb(ws_.Mosaic, ws_.Library, ws_.Analysis, desktop_.View.SelRefSpec,
             static_cast<std::size_t>(RefList->List()->count()));
    UpdateProbMap(false);
    {
      // The grid and the score tell of the pixel the charts show; the selection stays
      // as it is (a half-read pixel entry keeps its new x).
      PixelShown shown(desktop_.View, shownPixel_);
      StringGridCorUpdate();
      desktop_.HeatMap->SetScore(
          ProbScoreText(ws_.User.Format, ws_.Analysis, desktop_.View.MapX, desktop_.View.MapY));
    }
    RefList->List()->setFocus();
  }
  if (!ws_.Library.RefSpec.empty())
    desktop_.View.SelectedWaveNo =
        PickedWaveNo(ws_.Library, ws_.Analysis, desktop_.View.SelectedWaveNo, 1);
  SpecChartsClick();
}

void MainWindow::SelectReferenceRow(int row, bool show) {
  if (row < 0 || row >= RefList->List()->count()) return;
  if (show) {
    if (RefList->List()->currentRow() == row)
      ChooseRefSpecCheckListBoxClick();
    else
      RefList->List()->setCurrentRow(row);  // its handler shows the reference
    return;
  }
  loadingList_ = true;
  RefList->List()->setCurrentRow(row);
  loadingList_ = false;
}

void MainWindow::ScriptBitBtnClick() {
  pelora::ChooseAndWritePipelineExport(ws_.Mosaic, ws_.Library, ws_.Analysis, ws_.Project,
                                       ws_.Process, host_);
}

void MainWindow::LoadBRNpipelineBitBtnClick() {
  if (!pelora::ChooseAndLoadPipelineResults(ws_.Particles, host_, desktop_.BRNresults->Review()))
    return;
  desktop_.BRNresults->ShowReview();
}

void MainWindow::Batchprocessing1Click() {
  desktop_.Batch->show();
  desktop_.Batch->raise();
}

void MainWindow::AutoDetectBitBtnClick() {
  desktop_.MPmap->show();
  desktop_.MPmap->raise();
  desktop_.MPmap->activateWindow();
}

void MainWindow::SpectrumAreaSelectUpdate() {
  if (desktop_.View.HeatMapShown) {
    ws_.User.Settings.SpectraOrderToShow =
        static_cast<std::uint8_t>(SpectraOrderRadioGroup->ItemIndex() + 1);
    RedrawMapSeries();
  }
  const bool showAll = ShowOneManyRefSpecRadioGroup->ItemIndex() == 1;
  const bool sameScale = ScaleSpecGraphsRadioGroup->ItemIndex() == 1;
  SeriesPoints allA, allB;  // every checked reference's points: the height of the shading
  if (ws_.Library.RefSpecLoaded) {
    if (showAll) {
      const std::vector<bool> checks = ListChecks();
      allA = CheckedRefPoints(ws_.User.Settings, ws_.Library, checks, false);
      allB = CheckedRefPoints(ws_.User.Settings, ws_.Library, checks, true);
    }
    // Each checked reference is a curve of its own: merged into one series, the
    // references' points zig-zag between them at every wavenumber. The highlighted one
    // is the thick curve already; a twin in its library colour would name it twice.
    std::vector<SpectrumChart::ReferenceCurve> curvesA, curvesB;
    if (showAll) {
      const std::vector<bool> checks = ListChecks();
      for (std::size_t r = 0; r < ws_.Library.RefSpec.size() && r < checks.size(); ++r) {
        if (!checks[r] || r == desktop_.View.SelRefSpec) continue;
        const auto& c = ws_.Library.RefSpec[r].c;
        const QColor colour(c[0], c[1], c[2]);
        const QString name = Q(ws_.Library.RefSpec[r].Heading);
        curvesA.push_back({RefSpectrumPoints(ws_.User.Settings, ws_.Library,
                                             static_cast<std::uint32_t>(r), false),
                           colour, name});
        curvesB.push_back(
            {RefSpectrumPoints(ws_.User.Settings, ws_.Library, static_cast<std::uint32_t>(r), true),
             colour, name});
      }
    }
    SpectrumChart::SetPoints(SpecAChart->RefAll, SeriesPoints{});
    SpectrumChart::SetPoints(SpecBChart->RefAll, SeriesPoints{});
    SpecAChart->SetReferenceCurves(curvesA);
    SpecBChart->SetReferenceCurves(curvesB);
    SpectrumChart::SetPoints(
        SpecAChart->RefOne,
        RefSpectrumPoints(ws_.User.Settings, ws_.Library, desktop_.View.SelRefSpec, false));
    SpectrumChart::SetPoints(SpecBChart->RefOne, RefSpectrumPoints(ws_.User.Settings, ws_.Library,
                                                                   desktop_.View.SelRefSpec, true));
    const QString selected = desktop_.View.SelRefSpec < ws_.Library.RefSpec.size()
                                 ? Q(ws_.Library.RefSpec[desktop_.View.SelRefSpec].Heading)
                                 : "Reference";
    SpecAChart->SetCurveNames("Map spectrum", selected);
    SpecBChart->SetCurveNames("Map spectrum", selected);
  }
  CheckwRangeActive();
  for (SpectrumChart* c : {SpecAChart, SpecBChart})
    for (QCPGraph* g : {c->Area0, c->Area1}) {
      g->data()->clear();
      g->setVisible(!ws_.Library.UseAllSpectraRange);
    }
  if (!ws_.Library.RefSpec.empty() && !ws_.Library.UseAllSpectraRange) {
    auto shade = RangeShading(ws_.Library, desktop_.View.SelRefSpec);
    auto height = [&](bool lower, const SeriesPoints& all) {
      std::optional<double> h = SeriesMax(
          RefSpectrumPoints(ws_.User.Settings, ws_.Library, desktop_.View.SelRefSpec, lower));
      auto widen = [&](std::optional<double> v) {
        if (v && (!h || *v > *h)) h = v;
      };
      widen(SeriesMax(MapSpectrumPoints(ws_.User.Settings, ws_.Mosaic, ws_.Tile, lower)));
      if (sameScale && showAll) widen(SeriesMax(all));
      return h.value_or(1.0);
    };
    const double hA = height(false, allA), hB = height(true, allB);
    for (int i = 0; i < 2; ++i) {
      if (!shade[i].active) continue;
      SpecAChart->SetArea(i == 0 ? SpecAChart->Area0 : SpecAChart->Area1, shade[i].high,
                          shade[i].low, hA);
      SpecBChart->SetArea(i == 0 ? SpecBChart->Area0 : SpecBChart->Area1, shade[i].high,
                          shade[i].low, hB);
    }
  }
  if (desktop_.View.SelectedWaveNo == 0 && ws_.Mosaic.WaveNo.size() > 200)
    desktop_.View.SelectedWaveNo = ws_.Mosaic.WaveNo[200];
  SpecAChart->Rescale(sameScale);
  SpecBChart->Rescale(sameScale);
  ReplotSpectra();
}

void MainWindow::DrawMarkers(bool always) {
  const bool showAll = ShowOneManyRefSpecRadioGroup->ItemIndex() == 1;
  std::vector<bool> checks = showAll ? ListChecks() : std::vector<bool>{};
  for (SpectrumChart* c : {SpecAChart, SpecBChart}) {
    const bool lower = c == SpecBChart;
    // With each spectrum on its own scale the marker still shows the wavenumber: it
    // runs along the map spectrum, whose axis it shares, and leaves the reference
    // axis to the references.
    const bool mapOnly = !always && ScaleSpecGraphsRadioGroup->ItemIndex() == 0;
    std::optional<double> lo, hi;
    auto widen = [&](const SeriesPoints& s) {
      if (auto m = SeriesMin(s); m && (!lo || *m < *lo)) lo = m;
      if (auto m = SeriesMax(s); m && (!hi || *m > *hi)) hi = m;
    };
    widen(MapSpectrumPoints(ws_.User.Settings, ws_.Mosaic, ws_.Tile, lower));
    if (!mapOnly) {
      widen(RefSpectrumPoints(ws_.User.Settings, ws_.Library, desktop_.View.SelRefSpec, lower));
      if (showAll) widen(CheckedRefPoints(ws_.User.Settings, ws_.Library, checks, lower));
    }
    if (lo && hi)
      c->SetMarker(desktop_.View.SelectedWaveNo, *lo, *hi);
    else
      c->WaveNoMarker->data()->clear();
  }
}

void MainWindow::SpecChartsClick() {
  const bool same = ScaleSpecGraphsRadioGroup->ItemIndex() == 1;
  for (SpectrumChart* c : {SpecAChart, SpecBChart}) {
    c->yAxis2->setVisible(!same);
    c->yAxis->setLabel(same ? "Map+ref spectrum" : "Map spectrum");
    c->yAxis2->setLabel("Ref spectrum");
  }
  DrawMarkers(false);
  PixelInfo->SetWaveNumber(WaveNumberText(ws_.User.Format, desktop_.View.SelectedWaveNo));
  SpecAChart->Rescale(same);
  SpecBChart->Rescale(same);
  ReplotSpectra();
}

void MainWindow::SpecChartClick(SpectrumChart* chart, double x, double y) {
  if (ws_.Library.RefSpec.empty()) return;
  (void)chart;
  desktop_.View.SelectedWaveNo = PickedWaveNo(ws_.Library, ws_.Analysis, x, y);
  SpecChartsClick();
}

void MainWindow::SpecChartKeyDown(int key) {
  if (key == Qt::Key_Left)
    desktop_.View.SelectedWaveNo += ws_.Mosaic.WaveNoStep;
  else if (key == Qt::Key_Right)
    desktop_.View.SelectedWaveNo -= ws_.Mosaic.WaveNoStep;
  else
    return;
  DrawMarkers(true);
  PixelInfo->SetWaveNumber(WaveNumberText(ws_.User.Format, desktop_.View.SelectedWaveNo));
  ReplotSpectra();
}

void MainWindow::StringGridCorUpdate() {
  auto cells = CorrelationCells(ws_.User.Format, ws_.Library, ws_.Analysis,
                                desktop_.View.SelRefSpec, desktop_.View.MapX, desktop_.View.MapY,
                                static_cast<std::size_t>(RefList->List()->count()));
  if (!cells) return;
  for (int q = 0; q < 2; ++q)
    for (int c = 0; c < 6; ++c) StringGridCorrelations->SetCellText(c, q + 1, (*cells)[q][c]);
}

WeightCells MainWindow::WeightGridCells() const {
  WeightCells cells;
  for (int p = 0; p < 2; ++p)
    for (int c = 0; c < 3; ++c) cells[p][c] = StringGridWeights->CellText(c, p + 1);
  return cells;
}

void MainWindow::CheckwRangeActive() {
  pelora::CheckwRangeActive(ws_.User, ws_.Library, WeightGridCells());
}

void MainWindow::NewRangesBitBtnClick() {
  RangeCells cells;
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) cells[i][j] = StringGridRanges->CellText(j + 1, i + 1);
  pelora::ApplyWaveRanges(ws_.Library, cells);
  SpectrumAreaSelectUpdate();
}

void MainWindow::ClearWaveNoRangesBitBtnClick() {
  for (SpectrumChart* c : {SpecAChart, SpecBChart})
    for (QCPGraph* g : {c->Area0, c->Area1}) g->data()->clear();
  for (int i = 1; i <= 2; ++i)
    for (int j = 1; j <= 2; ++j) StringGridRanges->SetCell(j, i, "");
  ReplotSpectra();
}

void MainWindow::ShowSpectraOrder() {
  SpectraOrderRadioGroup->SetItemIndex(ws_.User.Settings.SpectraOrderToShow - 1);
  SpecBChart->SetTitle(ws_.User.Settings.SpectraOrderToShow == 1
                           ? "1st derivative of the spectrum"
                           : "2nd derivative of the spectrum");
}

void MainWindow::SpectraOrderRadioGroupClick() {
  const int before = ws_.User.Settings.SpectraOrderToShow;
  ws_.User.Settings.SpectraOrderToShow =
      static_cast<std::uint8_t>(SpectraOrderRadioGroup->ItemIndex() + 1);
  ShowSpectraOrder();
  if (before != ws_.User.Settings.SpectraOrderToShow && RefList->List()->count() > 0) {
    if (desktop_.View.HeatMapShown || desktop_.View.MPmapShown)
      MapSpectrumUpdate();
    else
      SpectrumAreaSelectUpdate();
  }
  if (!ws_.Mosaic.FPAtiles.empty() && !desktop_.View.HeatMapShown) {
    RedrawMapSeries();
    SpecBChart->Rescale(ScaleSpecGraphsRadioGroup->ItemIndex() == 1);
    ReplotSpectra(false, true);
  }
  if (desktop_.View.SingleSpecShown) DrawSpectra();
}

void MainWindow::ShowOneManyRefSpecRadioGroupClick() {
  ChooseRefSpecCheckListBoxClick();
}

void MainWindow::ScaleSpecGraphsRadioGroupClick() {
  const int choice = ScaleSpecGraphsRadioGroup->ItemIndex();
  if (choice == lastScaleChoice_) return;
  lastScaleChoice_ = choice;
  if (!ws_.Library.RefSpec.empty())
    SpecChartsClick();
  else {
    SpecAChart->Rescale(choice == 1);
    SpecBChart->Rescale(choice == 1);
    ReplotSpectra();
  }
}

void MainWindow::SpecFitRadioGroupClick() {
  ws_.Library.UseAllSpectraRange = SpecFitRadioGroup->ItemIndex() == 0;
  SpectrumAreaSelectUpdate();
}

void MainWindow::CheckAllBitBtnClick() {
  for (int k = 0; k < RefList->List()->count(); ++k)
    RefList->List()->item(k)->setCheckState(Qt::Checked);
}

void MainWindow::UncheckBitBtnClick() {
  for (int k = 0; k < RefList->List()->count(); ++k)
    RefList->List()->item(k)->setCheckState(Qt::Unchecked);
}

void MainWindow::RestoreChecksSpeedButtonClick() {
  if (ws_.Analysis.AnalysedRefCount == 0) return;
  for (int k = 0; k < RefList->List()->count(); ++k) {
    const bool on = static_cast<std::size_t>(k) < ws_.Library.RefSpecChecked.size() &&
                    ws_.Library.RefSpecChecked[k];
    RefList->List()->item(k)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
  }
}

void MainWindow::SetDefaultsInStrGrid() {
  WeightCells cells = pelora::DefaultWeightCells(ws_.User.Settings);
  for (int p = 0; p < 2; ++p)
    for (int c = 0; c < 3; ++c) StringGridWeights->SetCellText(c, p + 1, cells[p][c]);
}

}  // namespace pelora::ui
