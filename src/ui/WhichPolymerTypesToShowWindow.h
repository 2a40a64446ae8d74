// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The display filter of the MP map: which material groups and which size classes
// (by major dimension) the filtered map shows.
#include <QDialog>
#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace pelora::ui {

class Desktop;

// The nine size boxes ("Show all sizes", then the eight classes) after the analyst
// clicked box `clicked`, whose new mark is already in `boxes`: checking "Show all
// sizes" clears the classes, and any click on a class clears "Show all sizes".
std::array<bool, 9> SizeBoxesAfterClick(std::array<bool, 9> boxes, int clicked);

// "Show all sizes" and the eight classes as the dialog names them ("Show 5-10 µm").
const std::array<const char*, 9>& SizeBoxCaptions();

class WhichPolymerTypesToShowWindow : public QDialog {
  Q_OBJECT
 public:
  explicit WhichPolymerTypesToShowWindow(Desktop& desktop, QWidget* parent = nullptr);

  // Shows the dialog modally after refilling it; true when it ended with OK.
  bool Choose();
  void FormShow();
  void BitBtn1Click();
  void BitBtn2Click();
  void OKBitBtnClick();
  // The marks of "Show all sizes" and the eight class boxes, in ShowSizeClass order.
  std::array<bool, 9> SizeBoxes() const;
  void SetSizeBoxes(const std::array<bool, 9>& boxes);

  QLabel* Label1;
  QListWidget* MaterialTypesCheckListBox;
  QPushButton* BitBtn1;
  QPushButton* BitBtn2;
  QGroupBox* SizeGroupBox;
  QCheckBox* SizeAllCheckBox;
  QCheckBox* Size0_5CheckBox;
  QCheckBox* Size5_10CheckBox;
  QCheckBox* Size10_20CheckBox;
  QCheckBox* Size20_50CheckBox;
  QCheckBox* Size50_100CheckBox;
  QCheckBox* Size100_150CheckBox;
  QCheckBox* Size150_200CheckBox;
  QCheckBox* Size200_9999CheckBox;
  QPushButton* OKBitBtn;
  QPushButton* CancelBitBtn;

 private:
  void SizeBoxClick(int clicked);
  std::array<QCheckBox*, 9> sizeBoxes_;
  Desktop& desktop_;
};

}  // namespace pelora::ui
