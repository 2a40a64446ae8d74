// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The "Machine data format" window: FPA size, pixel size and the spectroscopy modes
// of the raw and the converted data, confirmed by the user before a conversion.
// What its lists hold and what its OK stores are decided in import/MachineDataPrompt.
#include <QDialog>
#include <optional>

#include "core/Host.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace pelora::ui {

class Desktop;
class RadioGroup;

class MachineDataWindow : public QDialog {
  Q_OBJECT
 public:
  explicit MachineDataWindow(Desktop& desktop, QWidget* parent = nullptr);

  // Shows the window modally with the converter's values; nullopt when it is closed
  // without "OK".
  std::optional<MachineDataChoice> Choose(const MachineDataChoice& initial);
  void FormShow(const MachineDataChoice& initial);
  // What "OK" stores. A pixel size that is not a number is reported and leaves every
  // value as the window was shown with.
  MachineDataChoice OKBitBtnClick() const;

  RadioGroup* FPAsizeRadioGroup;
  QLabel* PixelSizeLabel;
  QLineEdit* PixelSizeEdit;
  RadioGroup* SpectRawModeRadioGroup;
  RadioGroup* SpectConvModeRadioGroup;
  QPushButton* OKBitBtn;

 private:
  Desktop& desktop_;
  MachineDataChoice shown_;
};

}  // namespace pelora::ui
