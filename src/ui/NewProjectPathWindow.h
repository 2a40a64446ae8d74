#pragma once
// The window that repairs the paths of a project whose tile files or reference
// library have moved: one tile file in the new tile folder, and the library file.
#include <QDialog>
#include <string>
#include <vector>

#include "core/Host.h"

class QLabel;
class QPushButton;

namespace pelora::ui {

class Desktop;

class NewProjectPathWindow : public QDialog {
  Q_OBJECT
 public:
  explicit NewProjectPathWindow(Desktop& desktop, QWidget* parent = nullptr);

  // The lines the project load writes about what is missing.
  void SetTileLines(const std::vector<std::string>& lines);
  void SetLibraryLines(const std::vector<std::string>& lines);
  void FormShow();
  void BitBtn1Click();
  void BitBtn2Click();

  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QPushButton* BitBtn1;
  QLabel* Label4;
  QLabel* Label5;
  QLabel* Label6;
  QLabel* Label7;
  QPushButton* BitBtn2;
  QLabel* Label8;
  QLabel* Label9;
  QPushButton* OKBitBtn;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  Desktop& desktop_;
};

}  // namespace pelora::ui
