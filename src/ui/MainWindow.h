// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window: the two spectrum charts, the command panel, the grids, the
// reference list, the progress display and the menu. Its handlers read the
// controls, call the core and show what the command changed.
#include <QMainWindow>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "PeloraVersion.h"
#include "core/Workspace.h"
#include "library/WaveRanges.h"
#include "ui/AlignedStringGrid.h"
#include "ui/DesktopCommands.h"
#include "ui/SpectrumChart.h"

class QPushButton;
class QToolButton;
class QLabel;
class QListWidget;
class QGroupBox;
class QButtonGroup;
class QAction;
class QScrollArea;
class QMenu;
class QMenuBar;
class QUrl;

namespace pelora {
class Host;
struct ProjectLoadResult;
}  // namespace pelora

namespace pelora::ui {

class CommandButtonsPanel;
class Desktop;
class EditHistory;
class PixelInfoPanel;
class ProgressPanel;
class ReferenceListPanel;
class SpectrumChartsPanel;
class UnsavedWork;
class AboutWindow;
class RecentProjects;

inline const char* kMainCaption = "Pelora v. " PELORA_VERSION ".\u03b2";

// A radio group with a caption: the chosen item is ItemIndex().
class RadioGroup;

class MainWindow : public QMainWindow, public DesktopCommands {
  Q_OBJECT
 public:
  ~MainWindow() override;
  explicit MainWindow(Desktop& desktop);

  // Runs one command: an error ends it with a message box and the program goes on.
  bool RunCommand(const std::function<void()>& command) override;

  // Start-up and end.
  void FormCreate();
  void FormClose();

  // Command panel.
  void LoadConvertedMosaicBitBtnClick();
  void LoadRefSpecBitBtnClick();
  void AnalyzeForProbabilityBitBtnClick();
  void ShowHeatmapBitBtnClick() override;
  void CreateProjectBitBtnClick() override;
  void LoadProjectBitBtnClick();
  // Files given on the command line (a double click in a file manager), opened as the
  // buttons open them: a project .ini, the .spe tiles of one mosaic, a library .txt,
  // in that order. False when one of them did not open; its message has been shown.
  bool OpenGivenFiles(const std::vector<std::string>& paths);
  void LimitGraphicsBitBtnClick();
  void PearsonCorrBitBtnClick();
  void AbortBitBtnClick();
  void Options1Click();
  void Filterheatmap1Click();
  // "Run MP detection": the MP map window, not modal.
  void AutoDetectBitBtnClick();
  // The pipeline exchange and the batch window.
  void ScriptBitBtnClick();
  void LoadBRNpipelineBitBtnClick();
  void Batchprocessing1Click();
  void UpdateMapWithNewWaveNumberClick();

  // Spectra, pixel selection and ranges.
  void MapSpectrumUpdate() override;
  void UpdateTileInfos() override;
  void ShowSpectrumSpeedButtonClick();
  void ShowPixelSpectrum(int x, int y) override;
  void ChooseRefSpecCheckListBoxClick() override;
  void SpectrumAreaSelectUpdate();
  void SpecChartsClick();
  void StringGridCorUpdate();
  void CheckwRangeActive() override;
  void NewRangesBitBtnClick();
  void ClearWaveNoRangesBitBtnClick();
  // The order radio group and the lower chart's title from SpectraOrderToShow (at start-up,
  // after a project load and the options' "OK"), without running the click handler.
  void ShowSpectraOrder() override;
  void SpectraOrderRadioGroupClick();
  void ShowOneManyRefSpecRadioGroupClick();
  void ScaleSpecGraphsRadioGroupClick();
  void SpecFitRadioGroupClick();
  void CheckAllBitBtnClick();
  void UncheckBitBtnClick();
  void RestoreChecksSpeedButtonClick();
  void DrawSpectra();
  void SetDefaultsInStrGrid() override;

  // Reference library editing, single spectra, spectrum exports and the noise analysis
  // (MainWindowSpectra.cpp). Their menu items are wired by WireSpectraMenu.
  void WireSpectraMenu();
  void ConvertRefSpectraClick();
  void MatchSingleSpecToDBcsvClick();
  void MatchSingleSpecToDBdxClick();
  void MatchSingleSpecToDBjcmClick();
  void ExportSpectrumToCSVClick();
  void Exporttiletocsv1Click();
  void Modifyloadedparametersforreferencespectra1Click();
  void AddMapSpecToRefSpecClick();
  void CreateNoiseAnalysisClick();
  void ShowNoiseAnalysisResults1Click();
  // The list's item texts after the references' names were edited.
  void RefreshRefSpecNames() override;
  void SpecChartClick(SpectrumChart* chart, double x, double y);
  void SpecChartKeyDown(int key);
  // The probability map of the highlighted reference into the heat map, when that
  // reference was analysed; `show` brings the heat map window up.
  void UpdateProbMap(bool show);
  std::uint32_t SelectedListRow() const override;
  // The list, charts and weights after a library load.
  void AfterLibraryLoad() override;
  void SelectFirstReference();
  // Another window picks a reference in the list; with `show` it becomes the
  // highlighted one as a click on it would make it, else only the selection moves.
  void SelectReferenceRow(int row, bool show) override;
  WeightCells WeightGridCells() const override;
  // The reference list filled from the library (one unchecked item per reference).
  void FillRefSpecList();
  // The check marks of the list, in library order.
  std::vector<bool> ListChecks() const override;
  bool FitWholeRange() const override;
  // "Convert" menu: the instrument conversions and the tile mode conversion
  // (MainWindowConvert.cpp).
  void ConvertDMDtoSPE1Click();
  void ConvertBrukerDXtoSPE1Click();
  void ConvertNicoletDXfilesToSPEfilesClick();
  void ConvertFSMtoSPE1Click();
  void ConvertENVItoSPE1Click();
  void ConvertFPAdata1Click();
  // The driver's end in the window: caption, the converted mosaic shown as after a load.
  void ConvertMosaicsClick(int format);
  QAction* ConvertDMDtoSPE1 = nullptr;
  QAction* ConvertBrukerDXtoSPE1 = nullptr;
  QAction* ConvertNicoletDXfilesToSPEfiles1 = nullptr;
  QAction* ConvertFSMtoSPE1 = nullptr;
  QAction* ConvertENVItoSPE1 = nullptr;
  QAction* ConvertFPAdata1 = nullptr;

  // The caption after a mosaic or project load.
  void SetMosaicCaption(const std::string& folder);
  void SetProjectCaption(const std::string& projectFile);

  // Controls, named as the program names them.
  SpectrumChartsPanel* Charts;
  CommandButtonsPanel* CommandButtons;
  RadioGroup* SpectraOrderRadioGroup;
  RadioGroup* ShowOneManyRefSpecRadioGroup;
  RadioGroup* ScaleSpecGraphsRadioGroup;
  RadioGroup* SpecFitRadioGroup;
  QPushButton* ClearWaveNoRangesBitBtn;
  TStringGrid* ShowSpecForPixelStringGrid;
  QToolButton* ShowSpectrumSpeedButton;
  PixelInfoPanel* PixelInfo;
  QLabel* TileNameLabel;
  QLabel* NoiseLabel;
  QLabel* TimeUseLabel;
  QPushButton* AbortBitBtn;
  QPushButton* NewRangesBitBtn;
  TStringGrid* StringGridRanges;
  TStringGrid* StringGridCorrelations;
  QPushButton* PearsonCorrBitBtn;
  TStringGrid* StringGridWeights;
  ReferenceListPanel* RefList;
  ProgressPanel* Progress;

  // Menu items.
  QAction* OpenProject1 = nullptr;
  QAction* SaveProject1 = nullptr;
  QAction* SaveProjectAs1 = nullptr;
  QMenu* RecentMenu = nullptr;  // the projects opened or saved last, newest first
  QAction* About1 = nullptr;
  QAction* Manual1 = nullptr;
  AboutWindow* About = nullptr;  // made when first asked for
  // How the manual and a written report are opened in the browser; tests look instead.
  std::function<bool(const QUrl&)> OpenUrl;
  QAction* Exit1;
  QAction* LoadSpeFiles1;
  QAction* LoadRefSpec1;
  QAction* CreateProject1;
  QAction* TradeSpaceForTime1;
  QAction* Batchprocessing1;
  QAction* ExportToBRNpipeline1;
  QAction* UpdateMapWithNewWaveNumber1;
  QAction* Options1;
  QAction* Filterheatmap1;
  QAction* CreateNoiseAnalysis1;
  QAction* ShowNoiseAnalysis1;
  QAction* ConvertRefSpectra1 = nullptr;
  QAction* MatchSingleSpecToDBcsv1 = nullptr;
  QAction* MatchSingleSpecToDBdx1 = nullptr;
  QAction* MatchSingleSpecToDBjcm1 = nullptr;
  QAction* ExportSpectrumToCSV1 = nullptr;
  QAction* Exporttiletocsv1 = nullptr;
  QAction* Modifyloadedparametersforreferencespectra1 = nullptr;
  QAction* AddMapSpecToRefSpec1 = nullptr;
  QList<QAction*> LaterCommands;  // visible, disabled until their windows exist

  // The undo stack of the manual particle edits and what is not saved yet.
  EditHistory* Edits = nullptr;
  UnsavedWork* Unsaved = nullptr;
  EditHistory& EditSteps() override { return *Edits; }
  UnsavedWork& UnsavedState() override { return *Unsaved; }

 signals:
  // "Filter heatmap" of the menu: the desktop brings that window up.
  void FilterHeatmapAsked();

 protected:
  void closeEvent(QCloseEvent* event) override;
  // Tiles, a project or a library dropped on the window open as given on the command line.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // The buttons' work after their dialogs; false when nothing was loaded.
  bool LoadMosaicFiles(const std::vector<std::string>& files);
  // After a load or a conversion: pixel (0, 0) of the new mosaic, and nothing left that
  // told of the data before (the wavenumber, the correlation grid, the heat map's pixel
  // label, score and cross-hair, its band title, the progress bar). With
  // `showOverview` the heat map shows the new overview.
  void ShowNewMosaic(bool showOverview);
  bool LoadRefSpecFile(const std::string& file);
  bool LoadProjectFile(const std::string& file);
  bool ShowLoadedProject(const ProjectLoadResult& result);

  QWidget* BuildCommandPanel();
  QWidget* BuildGridPanel();
  void BuildMenu();
  // File and Help (MainWindowMenus.cpp).
  void BuildFileMenu(QMenuBar* bar);
  void BuildHelpMenu(QMenuBar* bar);
  void FillRecentMenu();
  void RememberProject(const std::string& projectFile);
  void OpenRecentProject(const QString& file);
  void SaveProjectAsClick();
  void ManualClick();
  // The commands of the command panel, each one action for its button, its menu item
  // and its key (load, save, analyse, abort: the keys for the commands of every sample).
  void BuildCommands();
  void RedrawMapSeries();
  void ShowPixelLabels(bool tileInfo);
  void DrawMarkers(bool always);
  // A command of the menu built as "later": enabled, wired, no longer waiting.
  QAction* WireLater(const QString& text, void (MainWindow::*handler)());
  void MatchSingleSpectrum(int format);
  // Draws the spectrum charts now, or, inside a command, once when the outermost command
  // ends: a click that changes the pixel, the reference and the wavenumber marker would
  // otherwise draw both charts once per step.
  void ReplotSpectra(bool specA = true, bool specB = true);
  void ReplotPendingSpectra();

  Desktop& desktop_;
  std::unique_ptr<RecentProjects> Recent;
  Workspace& ws_;
  Host& host_;
  int lastScaleChoice_ = 0;  // the remembered scaling choice
  int lastOrderChoice_ = 1;
  bool loadingList_ = false;
  int commandDepth_ = 0;  // RunCommand's nesting
  bool pendingSpecA_ = false, pendingSpecB_ = false;
  // The map pixel whose spectrum the charts show (none: no pixel's, e.g. a single
  // spectrum read from a file). It differs from (MapX, MapY) after a pixel entry whose
  // first cell was read and whose second was not.
  std::optional<std::pair<int, int>> shownPixel_;
  // The charts of `Charts`, which the handlers draw on.
  SpectrumChart* SpecAChart = nullptr;
  SpectrumChart* SpecBChart = nullptr;
};

}  // namespace pelora::ui
