// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The "MP map" window: the particles on a colour grid of the mosaic, the pipeline
// buttons, the pixel information and ranking, the measuring path and the manual
// edits of the particle list. Its handlers call the particle core and draw the
// cells it returns; a one-pixel edit redraws one cell.
#include <QKeySequence>
#include <QStringList>
#include <QWidget>
#include <optional>
#include <utility>
#include <vector>

#include "core/Map2D.h"
#include "figures/MapFigures.h"
#include "particles/MPmapView.h"
#include "particles/MapCells.h"
#include "particles/ParticleChoice.h"

class QCustomPlot;
class QCPColorMap;
class QCPGraph;
class QCPCurve;
class QCPTextElement;
class QLabel;
class QListWidget;
class QCheckBox;
class QPushButton;
class QToolButton;
class QGroupBox;

namespace pelora {
struct TableRowZoom;
}

namespace pelora::ui {

class Desktop;
class EqualScaleView;
class RadioGroup;

class MPmapWindow : public QWidget {
  Q_OBJECT
 public:
  explicit MPmapWindow(Desktop& desktop, QWidget* parent = nullptr);

  // Pipelines, maps and files.
  void VEXpipelineCalculateBitBtnClick();
  void KOLpipelineCalculateBitBtnClick();
  void ShowMapBitBtnClick();
  void ShowMPtableBitBtnClick();
  void ClearMapSpeedButtonClick();
  void LimitMapSpeedButtonClick();
  void LimitFieldSpeedButtonClick();
  void WhatToFindRadioGroupClick();
  void ExportMapSpeedButtonClick();
  void SaveMPSpeedButtonClick();
  void LoadMPSpeedButtonClick();
  // Manual editing.
  void JoinParticlesSpeedButtonClick();
  void AddThisParticleSpeedButtonClick();
  void RemoveMPSpeedButtonClick();
  void IncludePixelSpeedButtonClick();
  void ExcludePixelSpeedButtonClick();
  // The chart and the lists.
  void autoMPChartClick(double h, double v);
  void autoMPChartDblClick(double h, double v);
  // Ctrl+C, Ctrl+E and Ctrl+I as the buttons' hints name them; the arrows and Home move.
  void autoMPChartKeyDown(QKeyCombination pressed);
  // + and - (also = for +): half and twice the shown span, about its middle.
  void ZoomByKey(double factor);
  void autoMPChartZoom();
  void ClearPathSpeedButtonClick();
  // The whole area of active tiles again (the Home key).
  void ShowWholeMap();
  // The pixel under the mouse and its particle, in the status line.
  void autoMPChartMouseMove(double h, double v);
  void RankSpectraListBoxClick(int row);
  void UpdateTileInfos();

  // The particle table's row click: the box around the particle, its pixels, the
  // cross-hair through its best pixel.
  void ZoomToParticle(const TableRowZoom& zoom);
  // The map export without legend: false hides the cross-hair and shows just the visible
  // part of the map, square, so that its 1000 x 1000 picture keeps the pixels square;
  // true brings the cross-hair and the view back.
  void PrepareBareExport(bool bare);
  // The heat map's click moved the selected pixel: the cross-hair follows.
  void FollowSelectedPixel();
  // The particle list was put back by an undo or redo: the drawn map (in its zoom, with
  // its filter), the pixel information and the table show it.
  void ShowParticlesAgain();

  ParticleChoice WhatToShow() const;
  // The value drawn at a map pixel, -1 where no cell is drawn (tests and benchmarks).
  int CellAt(int x, int y) const;
  const std::vector<PaletteEntry>& Palette() const { return palette_; }
  // The whole map as drawn, with its legend, as the figure the command line draws too.
  figures::MPmapFigure Figure() const;
  const MeasuringPath& Path() const { return path_; }

  QCustomPlot* autoMPChart;
  QCPColorMap* AutoMPmapSeries;
  QCPGraph* xProbSeries;
  QCPGraph* yProbSeries;
  QCPCurve* MeasureLengthSeries;
  QPushButton* VEXpipelineCalculateBitBtn;
  QPushButton* KOLpipelineCalculateBitBtn;
  QPushButton* ShowMapBitBtn;
  QPushButton* ShowMPtableBitBtn;
  QToolButton* ClearMapSpeedButton;
  QToolButton* LimitMapSpeedButton;
  QToolButton* WholeMapSpeedButton;
  QToolButton* LimitFieldSpeedButton;
  RadioGroup* WhatToFindRadioGroup;
  QToolButton* JoinParticlesSpeedButton;
  QToolButton* AddThisParticleSpeedButton;
  QToolButton* RemoveMPSpeedButton;
  QToolButton* IncludePixelSpeedButton;
  QToolButton* ExcludePixelSpeedButton;
  QToolButton* ExportMapSpeedButton;
  QToolButton* SaveMPSpeedButton;
  QToolButton* LoadMPSpeedButton;
  QToolButton* ClearPathSpeedButton;
  QGroupBox* MeasurePanel;
  QLabel* PlengthLabel;
  QGroupBox* JoinParticlesPanel;
  QLabel* CoreParticleLabel;
  QListWidget* RankSpectraListBox;
  QCheckBox* UpdateSpectraMapsCheckBox;
  QLabel* Label1;
  QLabel* GroupLabel;
  QLabel* ijLabel;
  QLabel* Label4;
  QLabel* HoverLabel;
  QCPTextElement* Title;

 signals:
  // What the map tells the other windows; the desktop wires them.
  void Opened();
  void TableAsked();
  // The particle list changed by a hand edit: a shown table follows.
  void ParticlesEdited();
  // The selected pixel belongs to this particle.
  void ParticleAtPixel(int particle);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  QWidget* BuildPanel();
  void FormShow();
  void FormClose();
  // The palette and the legend from the library; empties the grid.
  void ClearGrid();
  // The grid and the chart's data sized to the area of active tiles, no cell drawn;
  // false when there is no area.
  bool CoverActiveArea();
  // Sizes the grid to the area of active tiles and draws the cells, later ones winning.
  void DrawFullMap(const std::vector<MapCell>& cells);
  // Draws cells into the grid as it is (the edits).
  void DrawCells(const std::vector<MapCell>& cells);
  void SetCell(int x, int y, int value);
  void FitAxes(int x0, int x1, int y0, int y1);
  void KeepAspect();
  // After a wheel or key zoom: the aspect kept, or the whole map once beyond it.
  void AfterScaleZoom();
  void DrawCrossHair();
  void CrossHairAlongEdges();
  void AfterPixelMove(bool fromClick);
  void AfterEdit(bool refillTable);
  void RefillTable();
  void DrawPath();
  // The title of the full or filtered map: what it shows, the filter spelled out.
  QStringList ShownTitle() const;
  // The chart's title, its lines joined; the exported figure puts each on its own line.
  void SetTitleLines(const QStringList& lines);
  // The pixels of area_ inside the chart's axes (area_ itself when none are).
  MapArea ShownBox() const;

  Desktop& desktop_;
  EqualScaleView* view_ = nullptr;
  std::vector<PaletteEntry> palette_;
  std::vector<QCPGraph*> legendEntries_;
  bool filtered_ = false;  // the map shows the "Filter map" choice
  QStringList titleLines_{"MP map"};
  std::optional<std::pair<double, double>> lastHover_;  // the pointer's last chart position
  MapArea area_;                                        // the area the grid covers
  Map2D<int> cells_;  // the value drawn per pixel of area_, -1 for none
  MeasuringPath path_;
  double savedView_[4] = {0, 0, 0, 0};
};

}  // namespace pelora::ui
