// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ProjectDialogs.h"

#include "core/Paths.h"

namespace pelora {

FileDialog DialogForProjectFile(const ProjectState& project, std::string title,
                                const std::string& kind, const std::string& ext) {
  FileDialog d;
  d.Title = std::move(title);
  d.DefaultExt = ext;
  if (project.ProjectFileName.empty()) {
    d.FileName = kind + "." + ext;
    return d;
  }
  d.InitialDir = FolderOf(project.ProjectFileName);
  d.FileName = StemOf(project.ProjectFileName) + "-" + kind + "." + ext;
  return d;
}

FileDialog DialogForNewProject(const MosaicState& mosaic, std::string title) {
  FileDialog d;
  d.Title = std::move(title);
  d.DefaultExt = ".ini";
  // The project file's filter, spelled here because the project layer sits above this one.
  d.Filter = "Project file (*.ini)|*.INI";
  if (mosaic.FPAtiles.empty() || mosaic.FPAtiles.front().FPAfileName.empty()) return d;
  const std::string folder = FolderOf(mosaic.FPAtiles.front().FPAfileName);
  if (folder.empty()) return d;
  d.InitialDir = folder;
  const std::string name = FileNameOf(folder.substr(0, folder.size() - 1));
  d.FileName = (name.empty() ? std::string("project") : name) + ".ini";
  return d;
}

}  // namespace pelora
