// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "BRN pipeline results": the rows the external recognition pipeline returned, a
// slider that grades them, and the link that shows a row's pixel and reference in
// the main window.
#include <QWidget>

#include "project/PipelineResults.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSlider;

namespace pelora::ui {

class Desktop;

class BRNpipelineResultsWindow : public QWidget {
  Q_OBJECT
 public:
  explicit BRNpipelineResultsWindow(Desktop& desktop, QWidget* parent = nullptr);

  // The list from the review after an import.
  void ShowReview();
  void TrackBar1Change();
  void EvaluateBitBtnClick();
  void ShowSpecBitBtnClick();
  void SaveBitBtnClick();
  PipelineReview& Review() { return review_; }

  QListWidget* BRNresultsListBox;
  QSlider* TrackBar1;
  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* Label4;
  QLabel* Label5;
  QPushButton* EvaluateBitBtn;
  QPushButton* ShowSpecBitBtn;
  QCheckBox* CheckBox1;
  QPushButton* SaveBitBtn;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FillList();
  Desktop& desktop_;
  PipelineReview review_;
  bool filling_ = false;
};

}  // namespace pelora::ui
