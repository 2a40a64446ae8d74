#pragma once
// "Single spectrum correlation": the ranking of the references against one spectrum
// read from a file. A click on a line shows that reference against the spectrum in
// the main window's charts; "Export results" writes the ranking as .csv.
#include <QWidget>
#include <string>

class QListWidget;
class QPushButton;

namespace pelora::ui {

class Desktop;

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

  QListWidget* RefSpecListBox;
  QPushButton* BitBtn1;
  QPushButton* CloseBitBtn;
  std::string SpectrumPath;

 private:
  Desktop& desktop_;
};

}  // namespace pelora::ui
