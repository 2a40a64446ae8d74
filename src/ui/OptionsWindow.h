// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The "User options" window: every analysis and display setting, "Default" and
// "OK" (which write the user defaults file and, with an active project, the project and
// the sample's lab figures in its sidecar), and "Cancel", which takes nothing.
#include <QDialog>

#include "ui/AlignedStringGrid.h"

class QCheckBox;
class QComboBox;
class QSpinBox;
class QLineEdit;
class QPushButton;

namespace pelora::ui {

class Desktop;
class RadioGroup;
class SampleFiguresPanel;

class OptionsWindow : public QDialog {
  Q_OBJECT
 public:
  explicit OptionsWindow(Desktop& desktop, QWidget* parent = nullptr);

  void FormShow();
  void ShowValues();
  void DefaultBitBtnClick();
  void OKBitBtnClick();
  void Include2ndCheckBoxMouseUp();
  // A preset fills the edges and keeps them as they are; "custom" lets them be typed.
  void SizeEdgesPresetChanged();

  QCheckBox* Include2ndCheckBox;
  QCheckBox* SuppressNegCorCheckBox;
  QCheckBox* CO2CheckBox;
  QCheckBox* MakePgroupsCheckBox;
  QCheckBox* FillBoundariesCheckBox;
  QCheckBox* MakeSP1CheckBox;
  QCheckBox* MakeSP2CheckBox;
  QSpinBox* IgnoreSmallMPSpinEdit;
  TStringGrid* HeatMapBoundaryStringGrid;
  TStringGrid* CO2StringGrid;
  TStringGrid* NoiseStringGrid;
  QLineEdit* NoiseToMaxPeakEdit;
  QSpinBox* WidthSpinEdit;
  RadioGroup* SpectraOrderRadioGroup;
  TStringGrid* StringGridCorThreshold;
  TStringGrid* StringGridWeights;
  QComboBox* SizeEdgesPresetCombo;
  QLineEdit* SizeClassEdgesEdit;
  QLineEdit* FibreRatioEdit;
  SampleFiguresPanel* SampleFigures;
  QPushButton* DefaultBitBtn;
  QPushButton* OKBitBtn;
  QPushButton* CancelBitBtn;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  Desktop& desktop_;
};

}  // namespace pelora::ui
