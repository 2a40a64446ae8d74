// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's column of command buttons, from loading a mosaic to loading the
// pipeline's results. Each button is bound to its command's action by the window;
// tests press them through the accessors.
#include <QWidget>

class QPushButton;

namespace pelora::ui {

class CommandButtonsPanel : public QWidget {
  Q_OBJECT
 public:
  explicit CommandButtonsPanel(QWidget* parent = nullptr);

  QPushButton* LoadConvertedMosaicBitBtn() const { return loadMosaic_; }
  QPushButton* LoadRefSpecBitBtn() const { return loadRefSpec_; }
  QPushButton* AnalyzeForProbabilityBitBtn() const { return analyze_; }
  QPushButton* ShowHeatmapBitBtn() const { return showHeatmap_; }
  QPushButton* CreateProjectBitBtn() const { return saveProject_; }
  QPushButton* LoadProjectBitBtn() const { return loadProject_; }
  QPushButton* LimitGraphicsBitBtn() const { return limitGraphics_; }
  QPushButton* AutoDetectBitBtn() const { return autoDetect_; }
  QPushButton* ScriptBitBtn() const { return script_; }
  QPushButton* LoadBRNpipelineBitBtn() const { return loadPipeline_; }

 private:
  QPushButton* loadMosaic_;
  QPushButton* loadRefSpec_;
  QPushButton* analyze_;
  QPushButton* showHeatmap_;
  QPushButton* saveProject_;
  QPushButton* loadProject_;
  QPushButton* limitGraphics_;
  QPushButton* autoDetect_;
  QPushButton* script_;
  QPushButton* loadPipeline_;
};

}  // namespace pelora::ui
