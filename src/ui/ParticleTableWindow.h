// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Show automatically detected MP particles": the particle list as a table, a row
// click that zooms the MP map to its particle, the report files, and the sample's report
// for publication.
#include <QWidget>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "particles/ParticleChoice.h"
#include "particles/ParticleReport.h"
#include "ui/AlignedStringGrid.h"

class QCheckBox;
class QPushButton;

namespace pelora::ui {

class Desktop;
class RadioGroup;

class ParticleTableWindow : public QWidget {
  Q_OBJECT
 public:
  ParticleTableWindow(Desktop& desktop, ParticleChoice initial, QWidget* parent = nullptr);

  // Fills the table from MPlist.
  void ShowParticles();
  void AllOrMPRadioGroupClick();
  void MPfoundStringGridSelectCell(int row);
  void MakeCSVBitBtnClick();
  void DeleteMPBitBtnClick();
  void SaveMPtableBitBtnClick();
  void MaxFitSpecOutBitBtnClick();
  void ExportXYallParticlesBitBtnClick();
  // The sample's report of the loaded project into a folder the user chooses, as the command
  // line's `report` writes it, with the user's size classes and fibre ratio; then its page
  // in the browser.
  void SampleReportBitBtnClick();
  // The MP map moves the selection to a particle's row without the row's own handling.
  void SelectRowQuietly(int row);  // a row of the table as ShowParticles numbers it
  // A shown table moves its selection, quietly, to the row of this particle.
  void FollowParticle(int particle);
  // A shown table is filled again.
  void Refill();
  ParticleChoice Choice() const;
  // Filled since the window last opened: the MP map's edits and moves then reach it.
  bool Shown() const { return shown_; }
  // The MP map opening: the table counts as shown only while its window is up.
  void MapOpened() { shown_ = isVisible(); }

  TStringGrid* MPfoundStringGrid;
  RadioGroup* AllOrMPRadioGroup;
  QPushButton* MakeCSVBitBtn;
  QPushButton* DeleteMPBitBtn;
  QPushButton* SaveMPtableBitBtn;
  QPushButton* MaxFitSpecOutBitBtn;
  QPushButton* ExportXYallParticlesBitBtn;
  QPushButton* SampleReportBitBtn;
  // The rows by their identification's margin, the closest calls first.
  QCheckBox* SortByMarginCheckBox;
  // Shows a written page in the system's browser; false when none could be started. Tests
  // put their own here so that no browser starts.
  std::function<bool(const std::string& page)> OpenPage;

 signals:
  // What the table asks of the other windows; the desktop wires them.
  // A row was chosen and (MapX, MapY) set to its particle: the map zooms to it, the
  // spectra, the pixel labels and the reference list follow.
  void ParticleChosen(const TableRowZoom& zoom);
  // The chosen pixel belongs to a particle identified as this reference.
  void ReferenceAtPixel(int reference);
  void RemoveParticleAsked();
  void SaveParticlesAsked();
  // Files were written that the pixel's spectrum display names.
  void PixelSpectrumChanged();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void FormShow();
  Desktop& desktop_;
  bool shown_ = false;
  int shownChoice_ = 0;  // the radio group's index the table was last filled for
  int lastRow_ = 0;
  // Both must be set for a row selection to act: [0] cleared while the MP map moves the
  // selection, [1] while the table is being filled.
  std::array<bool, 2> selectEnabled_{true, true};
  // The table row (ShowParticles's numbering, from 1) shown at each grid row; the identity
  // unless the rows are sorted by margin.
  std::vector<int> tableRowAt_;
  int TableRowOfGridRow(int gridRow) const;
  int GridRowOfTableRow(int tableRow) const;
};

}  // namespace pelora::ui
