// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Convert ref. spectra transmission - absorption": the mode of the chosen reference
// spectra file and the mode its copy is written in; "OK" asks for the new folder.
#include <QDialog>
#include <optional>
#include <string>

class QPushButton;

namespace pelora::ui {

class Desktop;
class RadioGroup;

class ConvertRefSpecWindow : public QDialog {
  Q_OBJECT
 public:
  explicit ConvertRefSpecWindow(Desktop& desktop, QWidget* parent = nullptr);

  // Shows the window modally for the file chosen in the conversion open dialog
  // (empty when that dialog was cancelled: "OK" then has nothing to copy).
  void Run(const std::string& sourceFile);
  void FormShow();
  // The new folder, then the copy. Returns the written file; nullopt when nothing was
  // written (no file chosen, the folder dialog cancelled or the folder not created).
  std::optional<std::string> OKBitBtnClick();

  RadioGroup* LoadedRefSpecFormatRadioGroup;
  RadioGroup* ConvertToRefSpecFormatRadioGroup;
  QPushButton* CancelBitBtn;
  QPushButton* OKBitBtn;
  std::string SourceFile;

 private:
  Desktop& desktop_;
};

}  // namespace pelora::ui
