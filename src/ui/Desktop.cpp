#include "ui/Desktop.h"

#include "ui/FilterHeatmapWindow.h"
#include "ui/HeatMapWindow.h"
#include "ui/MainWindow.h"
#include "ui/NewProjectPathWindow.h"
#include "ui/OptionsWindow.h"
#include "ui/QtHost.h"
#include "ui/RefSpecDataWindow.h"
#include "ui/SaveOrSaveAsWindow.h"
#include "ui/TileChooserWindow.h"

namespace pelora::ui {

namespace {
QtHost* MakeHost(Host* given, std::unique_ptr<QtHost>& own) {
  if (given) return nullptr;
  own = std::make_unique<QtHost>();
  return own.get();
}
}  // namespace

Desktop::Desktop(Workspace& workspace, Host* given)
    : ownHost_(), ws(workspace), host(given ? *given : *(MakeHost(given, ownHost_))) {
  // The windows in their fixed order, the main window first.
  Main = new MainWindow(*this);
  Main->FormCreate();
  HeatMap = new HeatMapWindow(*this, Main);
  RefSpecData = new RefSpecDataWindow(Main);
  TileChooser = new TileChooserWindow(*this, Main);
  Options = new OptionsWindow(*this, Main);
  NewPaths = new NewProjectPathWindow(*this, Main);
  FilterHeatmap = new FilterHeatmapWindow(*this, Main);
  SaveOrSaveAs = new SaveOrSaveAsWindow(Main);
  if (ownHost_) {
    ownHost_->SetParent(Main);
    ownHost_->AttachProgress(Main->ProcessStateLabel, Main->ProgressBar1, Main->TimeUseLabel);
    ownHost_->SetReferenceModesDialog(
        [this](const ReferenceModesChoice& initial) { return RefSpecData->Choose(initial); });
    ownHost_->SetPathRepairDialog([this](const PathRepairQuestion& q) { return NewPaths->Ask(q); });
    ownHost_->SetSaveChoiceDialog([this] { return SaveOrSaveAs->Choose(); });
  }
}

Desktop::~Desktop() {
  delete Main;
}

}  // namespace pelora::ui
