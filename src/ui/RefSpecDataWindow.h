// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The "Reference spectra data format" window: the spectroscopy mode of the
// reference file's values and the mode the library is held in.
#include <QDialog>
#include <optional>

#include "core/Host.h"

namespace pelora::ui {

class RadioGroup;

class RefSpecDataWindow : public QDialog {
  Q_OBJECT
 public:
  explicit RefSpecDataWindow(QWidget* parent = nullptr);

  // Shows the window modally for a file whose mode is `initial.RawMode`; nullopt
  // when it is closed without "OK".
  std::optional<ReferenceModesChoice> Choose(const ReferenceModesChoice& initial);
  void FormShow(const std::string& rawMode);
  ReferenceModesChoice OKBitBtnClick() const;

  RadioGroup* SpectRawModeRadioGroup;
  RadioGroup* SpectConvModeRadioGroup;
  QPushButton* OKBitBtn;
};

// "A", "T", "%T" for the items 0, 1, 2 and back (-1 for any other mode).
std::string ModeOfItem(int item);
int ItemOfMode(const std::string& mode);

}  // namespace pelora::ui
