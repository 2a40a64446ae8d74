// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The MP map export: the map chart to an image file with or without its legend,
// or with its legend to the clipboard.
#include <QWidget>
#include <functional>

#include "figures/MapFigures.h"
#include "ui/ChartExport.h"

class QCustomPlot;
class QPushButton;

namespace pelora::ui {

class Desktop;
class RadioGroup;

class ExportMPmapWindow : public QWidget {
  Q_OBJECT
 public:
  explicit ExportMPmapWindow(Desktop& desktop, QWidget* parent = nullptr);

  // The chart to export, and how its cross-hair is switched off (false) and back
  // on (true) around an export without legend. With `figure`, the map with its legend
  // is that figure (the one the command line writes), not the chart's picture.
  void SetChart(QCustomPlot* chart, std::function<void(bool)> showCrossHair,
                std::function<figures::MPmapFigure()> figure = {});
  // The image type of RadioGroup1.
  ChartImageType ImageType() const;

  void CopyToClipBitBtnClick();
  void BitBtn1Click();
  void ExportMapBitBtnClick();

  RadioGroup* RadioGroup1;
  QPushButton* CopyToClipBitBtn;
  QPushButton* BitBtn1;
  QPushButton* ExportMapBitBtn;
  QPushButton* BitBtn2;

 private:
  Desktop& desktop_;
  QCustomPlot* chart_ = nullptr;
  std::function<void(bool)> showCrossHair_;
  std::function<figures::MPmapFigure()> figure_;
};

}  // namespace pelora::ui
