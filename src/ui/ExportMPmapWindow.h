#pragma once
// The MP map export: the map chart to an image file with or without its legend,
// or with its legend to the clipboard.
#include <QWidget>
#include <functional>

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
  // on (true) around an export without legend.
  void SetChart(QCustomPlot* chart, std::function<void(bool)> showCrossHair);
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
};

}  // namespace pelora::ui
