// SPDX-License-Identifier: GPL-3.0-or-later
// Files handed to the program on its command line, which is how a file manager opens
// a double-clicked file: each kind goes where its button would have put it.
#include <algorithm>
#include <cctype>
#include <filesystem>

#include "core/Errors.h"
#include "core/Host.h"
#include "core/platform/Platform.h"
#include "project/ProjectLoad.h"
#include "ui/MainWindow.h"
#include "ui/UnsavedWork.h"

namespace pelora::ui {

namespace {

std::string LowerExtension(const std::string& path) {
  std::string ext = platform::Utf8FromPath(platform::PathFromUtf8(path).extension());
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext;
}

}  // namespace

bool MainWindow::OpenGivenFiles(const std::vector<std::string>& paths) {
  std::vector<std::string> projects, tiles, libraries;
  bool allOpened = true;
  for (const std::string& path : paths) {
    if (!std::filesystem::is_regular_file(path)) {
      host_.Message("The file " + path + " is missing");
      allOpened = false;
      continue;
    }
    const std::string ext = LowerExtension(path);
    if (ext == ".ini")
      projects.push_back(path);
    else if (ext == ".spe")
      tiles.push_back(path);
    else if (ext == ".txt")
      libraries.push_back(path);
    else {
      host_.Message(FileMessage(path,
                                "Pelora opens a project (.ini), the converted tiles of a mosaic "
                                "(.spe) or a reference spectra file (.txt)"));
      allOpened = false;
    }
  }
  // A project replaces mosaic and library, so it comes first and the others go over it;
  // the buttons hold one of each, so a second project or library is refused, not skipped.
  auto refuseExtra = [&](const std::vector<std::string>& files, const char* what) {
    for (std::size_t k = 1; k < files.size(); ++k) {
      host_.Message(FileMessage(files[k], std::string("only one ") + what + " opens at a time; " +
                                              files.front() + " was opened"));
      allOpened = false;
    }
  };
  refuseExtra(projects, "project");
  refuseExtra(libraries, "reference spectra file");

  // Another project or mosaic leaves the open one: asked once, before either opens.
  bool leave = true;
  if ((!projects.empty() || !tiles.empty()) && !RunCommand([&] { leave = Unsaved->MayLeave(); }))
    return false;
  if (!leave) return false;
  auto run = [&](const std::function<bool()>& load) {
    bool loaded = false;
    if (!RunCommand([&] { loaded = load(); }) || !loaded) allOpened = false;
  };
  if (!projects.empty()) run([&] { return LoadProjectFile(projects.front()); });
  if (!tiles.empty()) run([&] { return LoadMosaicFiles(tiles); });
  if (!libraries.empty()) run([&] { return LoadRefSpecFile(libraries.front()); });
  return allOpened;
}

}  // namespace pelora::ui
