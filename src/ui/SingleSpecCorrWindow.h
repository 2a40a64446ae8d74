// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Single spectrum correlation": the ranking of the references against one spectrum
// read from a file. A click on a line shows that reference against the spectrum in
// the window's own two charts (the spectrum above, its derivative below), on the
// spectrum's own axis, so the main window keeps the mosaic's; "Export results"
// writes the ranking as .csv.
#include <QWidget>
#include <string>

class QListWidget;
class QPushButton;

namespace pelora::ui {

class Desktop;
class SpectrumChart;

class SingleSpecCorrWindow : public QWidget {
  Q_OBJECT
 public:
  explicit SingleSpecCorrWindow(Desktop& desktop, QWidget* parent = nullptr);

  // After a match of the spectrum in `spectrumPath`: the lines, the first one
  // selected, the caption the file's name; the window is shown.
  void ShowResults(const std::string& spectrumPath);
  void FormShow();
  void RefSpecListBoxClick();
  void BitBtn1Click();
  void CloseBitBtnClick();
  // The spectrum and the reference of the selected line in both charts; also after
  // the derivative order to show changed.
  void DrawCharts();

  QListWidget* RefSpecListBox;
  QPushButton* BitBtn1;
  QPushButton* CloseBitBtn;
  SpectrumChart* SpecAChart;
  SpectrumChart* SpecBChart;
  std::string SpectrumPath;

 private:
  Desktop& desktop_;
};

}  // namespace pelora::ui
