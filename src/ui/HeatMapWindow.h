// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The "Heat map" window: one coloured cell per map pixel of the active tiles (the
// overview or the probability score of one reference), the cross-hair on the
// selected pixel, the mask preview and the masking, and the absorbance filter.
#include <QWidget>

#include "analysis/HeatMapCells.h"
#include "figures/MapFigures.h"

class QCustomPlot;
class QCPColorMap;
class QCPGraph;
class QCPItemEllipse;
class QCPColorScale;
class QCPTextElement;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace pelora::ui {

class Desktop;
class EqualScaleView;

// The µm one screen pixel spans on a map chart (the larger of its two axes): how far
// beyond a map's edge a click on that edge may land.
double ScreenPixel(const QCustomPlot& chart);

class HeatMapWindow : public QWidget {
  Q_OBJECT
 public:
  explicit HeatMapWindow(Desktop& desktop, QWidget* parent = nullptr);

  // "Show heatmap": the overview over the active tiles.
  void ShowOverview();
  // The overview over the active tiles or the whole mosaic, coloured over the heat map bounds,
  // or, with "Auto range" checked, the band's values as read over their 1st to 99th percentile
  // (the overview map itself is clipped to the bounds, so a %T or weak sample is one colour).
  void DrawOverview(bool wholeMosaic);
  // Replaces the cells; `paletteFromZero` starts the colour range at 0 (probability maps).
  void DrawGrid(const HeatMapGrid& grid, bool paletteFromZero);
  // The probability score of the highlighted reference (after an analysis or a list click).
  void DrawProbMap();
  void DrawCrossHair(const CrossHairLines& lines);
  void SetScore(const std::string& text);
  // New data: the pixel label, the score and the cross-hair of the pixel before go.
  void ForgetPixel();
  // The filter and export controls, shown once a noise analysis exists.
  void ShowNoiseControls(bool visible);

  void HeatMapChartClick(double h, double v);
  void HeatMapChartKeyDown(int key, const QString& text);
  // + and - (also = for +): half and twice the shown span, about its middle.
  void ZoomByKey(double factor);
  void HeatMapChartZoom();
  void Button1Click();
  void Button2Click();
  void FilterAbsBitBtnClick();
  void ExpBestSpectraBitBtnClick();
  void CopyToClipBitBtnClick();
  // The whole map again (the Home key and the button).
  void ResetZoomBitBtnClick();
  // The pixel and value under the mouse, in the status line.
  void HeatMapChartMouseMove(double h, double v);
  void SetTitle(const std::string& text);
  void FormShow();
  void FormClose();

  QCustomPlot* HeatMapChart;
  QCPColorMap* HeatMapSeries;
  QCPGraph* xProbSeries;
  QCPGraph* yProbSeries;
  QCPItemEllipse* MaskSeries;
  QCPColorScale* ColourScale;
  QCPTextElement* Title;
  QLabel* HoverLabel;
  QPushButton* ResetZoomBitBtn;
  QCheckBox* AutoRangeCheckBox;
  QLabel* ProbScoreCaptionLabel;
  QLabel* ProbScoreLabel;
  QLabel* Label1;
  QLineEdit* Edit1;
  QLineEdit* Edit2;
  QLineEdit* Edit3;
  QPushButton* Button1;
  QPushButton* Button2;
  QPushButton* FilterAbsBitBtn;
  QLineEdit* FilterAbsEdit;
  QPushButton* ExpBestSpectraBitBtn;
  QPushButton* CopyToClipBitBtn;
  QPushButton* CloseBitBtn;

  // The map as shown (cells, title, colour scale and its range) as the figure that the
  // command line draws too, and that figure written to a file.
  figures::HeatMapFigure Figure() const;
  void ExportFigure(const std::string& path, figures::FigureFormat format) const;

  // The grid drawn last (tests read it).
  const HeatMapGrid& Grid() const { return grid_; }

 signals:
  // (MapX, MapY) moved here: the MP map marks the same pixel.
  void SelectedPixelMoved();
  // The signal to noise line of the selected pixel, for the main window.
  void NoiseMeasured(const QString& text);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void AfterPixelMove();
  // The axes as shown now kept whole, at one scale for both.
  void KeepAspect();
  // After a wheel or key zoom: the aspect kept, or the whole map once beyond it.
  void AfterScaleZoom();
  void DrawGridInRange(const HeatMapGrid& grid, const figures::ValueRange& range);
  Desktop& desktop_;
  EqualScaleView* view_ = nullptr;
  HeatMapGrid grid_;
  // What a change of "Auto range" redraws: the overview as last drawn, or nothing.
  enum class Shown { Other, ActiveOverview, WholeOverview } shown_ = Shown::Other;
};

}  // namespace pelora::ui
