// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The "Create new directory" window: a folder chosen in the directory list and the
// name of a new directory under it, where the transmission/absorbance conversions
// write. The caller creates the directory.
#include <QDialog>
#include <optional>
#include <string>

class QFileSystemModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace pelora::ui {

class CreateNewDirWindow : public QDialog {
  Q_OBJECT
 public:
  explicit CreateNewDirWindow(QWidget* parent = nullptr);

  // Shows the window modally with the list at `start` (when it names a folder);
  // the new directory's full path, or nullopt when the window is cancelled.
  std::optional<std::string> Choose(const std::string& start);
  // The folder selected in the list, or the one last given to SelectFolder.
  std::string SelectedFolder() const;
  void SelectFolder(const std::string& folder);
  // What "OK" stores: the selected folder, a delimiter and the edit's text.
  std::string OKBitBtnClick() const;

  QLabel* Label1;
  QLineEdit* NewSubDirEdit;
  QTreeView* DirectoryListBox1;
  QPushButton* OKBitBtn;
  QPushButton* CancelBitBtn;

 private:
  QFileSystemModel* model_;
  std::string folder_;
};

}  // namespace pelora::ui
