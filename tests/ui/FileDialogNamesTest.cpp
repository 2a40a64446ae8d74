// SPDX-License-Identifier: GPL-3.0-or-later
// The save dialogs of the windows: what each says it does, the name it proposes after the
// open project and the folder it starts in; and the host's choice of a dialog's first folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QSettings>
#include <QTimer>
#include <functional>

#include "QtTestEnvironment.h"
#include "ui/BRNpipelineResultsWindow.h"
#include "ui/ChartContextMenu.h"
#include "ui/ExportMPmapWindow.h"
#include "ui/HeatMapWindow.h"
#include "ui/MPmapWindow.h"
#include "ui/MainWindow.h"
#include "ui/QtHost.h"
#include "ui/SpectrumChartsPanel.h"

namespace pelora::test {
namespace {

TEST(FileDialogs, WindowSavesProposeTheProjectsNameInItsFolder) {
  struct Case {
    const char* title;
    const char* fileName;  // with the project "/data/s7/s7.ini"
    const char* bare;      // without a project
    std::function<void(ui::Desktop&)> act;
  };
  const Case cases[] = {
      {"Save the particles", "s7-particles.pmp", "particles.pmp",
       [](ui::Desktop& d) { d.MPmap->SaveMPSpeedButtonClick(); }},
      {"Export the MP map with its legend", "s7-mp-map.bmp", "mp-map.bmp",
       [](ui::Desktop& d) { d.ExportMPmap->BitBtn1Click(); }},
      {"Export the MP map without legend", "s7-mp-map-bare.bmp", "mp-map-bare.bmp",
       [](ui::Desktop& d) { d.ExportMPmap->ExportMapBitBtnClick(); }},
      {"Save the graded pipeline results", "s7-pipeline-results.txt", "pipeline-results.txt",
       [](ui::Desktop& d) { d.BRNresults->SaveBitBtnClick(); }},
      {"Export the pipeline data as CSV", "s7-pipeline.csv", "pipeline.csv",
       [](ui::Desktop& d) { d.Main->ScriptBitBtnClick(); }},
      {"Export best spectra", "s7-best-spectra.txt", "best-spectra.txt",
       [](ui::Desktop& d) { d.HeatMap->ExpBestSpectraBitBtnClick(); }},
      {"Export the chart", "s7-heatmap.svg", "heatmap.svg",
       [](ui::Desktop& d) {
         ui::ExportChartAs(*d.HeatMap->HeatMapChart, d.host, ui::ChartImageType::Svg, {},
                           &d.ws.Project, "heatmap");
       }},
  };
  for (bool withProject : {true, false}) {
    DesktopFixture f;
    if (withProject) f.ws.Project.ProjectFileName = "/data/s7/s7.ini";
    for (const Case& c : cases) {
      f.host.SaveAnswers = {std::nullopt};
      f.host.Dialogs.clear();
      c.act(*f.desktop);
      ASSERT_EQ(f.host.Dialogs.size(), 1u) << c.title;
      const FileDialog& d = f.host.Dialogs.back();
      EXPECT_EQ(d.Title, c.title);
      EXPECT_EQ(d.FileName, withProject ? c.fileName : c.bare) << c.title;
      // Without a project the host starts where this user last saved such a file.
      EXPECT_EQ(d.InitialDir, withProject ? "/data/s7/" : "") << c.title;
    }
  }
}

// The real dialogs, answered from inside: the first folder and name they show.
struct ShownDialog {
  QString folder;
  QString name;
};

ShownDialog SaveDialogOf(ui::QtHost& host, const FileDialog& d) {
  ShownDialog shown;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    shown.folder = dialog->directory().absolutePath();
    const QStringList files = dialog->selectedFiles();
    shown.name = files.isEmpty() ? QString() : QFileInfo(files.front()).fileName();
    dialog->reject();
  });
  EXPECT_EQ(host.SaveFile(d), std::nullopt);
  return shown;
}

TEST(FileDialogs, TheHostStartsInTheProjectThenInTheUsersLastFolderOfThatKind) {
  Application();
  TempDir dir;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                     QString::fromStdString(dir / "settings"));
  for (const char* sub : {"project", "last", "named", "other"})
    std::filesystem::create_directories(dir / sub);
  QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope,
                     QString::fromStdString(dir / "system"));
  const QString lastCsv = QString::fromStdString(dir / "last");
  QSettings("Pelora", "pelora").setValue("folders/*.csv", lastCsv);
  // Another user's folder in the machine's settings is no start for this one.
  QSettings(QSettings::SystemScope, "Pelora", "pelora")
      .setValue("folders/*.txt", QString::fromStdString(dir / "other"));
  const std::string projectFolder = dir / "project";

  FileDialog csv;
  csv.Filter = "Table (*.csv)|*.csv";
  csv.FileName = "table.csv";
  FileDialog named = csv;
  named.InitialDir = dir / "named";
  FileDialog text = csv;
  text.Filter = "Text (*.txt)|*.txt";
  text.FileName = "notes.txt";
  struct Case {
    const char* what;
    FileDialog dialog;
    std::string project;
    QString folder;
  };
  const Case cases[] = {
      {"the open project's folder before the last one", csv, projectFolder,
       QString::fromStdString(projectFolder)},
      {"no project: the folder last used for the kind", csv, "", lastCsv},
      {"a folder the command names wins", named, projectFolder,
       QString::fromStdString(dir / "named")},
      {"another kind: not the machine's folder of another user", text, "", QDir::currentPath()},
  };
  for (const Case& c : cases) {
    ui::QtHost host;
    const std::string project = c.project;
    host.SetProjectFolder([project] { return project; });
    const ShownDialog shown = SaveDialogOf(host, c.dialog);
    EXPECT_EQ(QDir(shown.folder).canonicalPath().toStdString(),
              QDir(c.folder).canonicalPath().toStdString())
        << c.what;
    EXPECT_EQ(shown.name.toStdString(), c.dialog.FileName) << c.what;
  }
}

}  // namespace
}  // namespace pelora::test
