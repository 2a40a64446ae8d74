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

}  // namespace pelora
