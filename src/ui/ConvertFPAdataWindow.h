// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The "Convert FPA data transmission - absorption" window: the spectroscopy mode of
// the chosen tiles and the mode they are converted into. Its "OK" asks for the new
// directory and writes the converted tiles there; the source files stay untouched.
#include <QDialog>
#include <string>
#include <vector>

class QPushButton;

namespace pelora::ui {

class Desktop;
class RadioGroup;

class ConvertFPAdataWindow : public QDialog {
  Q_OBJECT
 public:
  explicit ConvertFPAdataWindow(Desktop& desktop, QWidget* parent = nullptr);

  // Reads the machine data file beside the first tile (IoError when it is missing, and
  // the window does not open), shows the window modally and, on "OK", converts.
  // Returns the written .spe files (none when the window or the new directory is cancelled).
  std::vector<std::string> Run(const std::vector<std::string>& tiles);
  void FormShow(const std::string& firstTile);
  std::vector<std::string> OKBitBtnClick();

  RadioGroup* LoadedFPAdataFormatRadioGroup;
  RadioGroup* ConvertToFPAdataFormatRadioGroup;
  QPushButton* OKBitBtn;
  QPushButton* BitBtn2;

 private:
  Desktop& desktop_;
  std::vector<std::string> tiles_;
};

}  // namespace pelora::ui
