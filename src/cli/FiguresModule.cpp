// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/FiguresModule.h"

#include <cstring>
#include <filesystem>
#include <utility>

#include "PeloraVersion.h"
#include "core/Errors.h"
#include "core/platform/Platform.h"

namespace pelora {

namespace {

// Beside the program when it runs from the build tree, else where the installation puts it
// relative to the program: found from the program's own place, never from the current
// folder or a search path. When neither holds it, the installed place is the one named.
std::string ModulePath() {
  std::string asked, why;
  const std::filesystem::path program =
      platform::PathFromUtf8(platform::ThisProgramFile(asked, why));
  if (program.empty())
    throw IoError(FileMessage(
        asked, "the program's own place is unknown (" + why + "), so is its figures module"));
  std::error_code ec;
  const std::filesystem::path folder = program.parent_path();
  const std::filesystem::path beside = folder / PELORA_FIGURES_MODULE_FILE;
  if (std::filesystem::exists(beside, ec)) return platform::Utf8FromPath(beside);
  return platform::Utf8FromPath(
      (folder / PELORA_FIGURES_MODULE_FROM_BIN / PELORA_FIGURES_MODULE_FILE).lexically_normal());
}

const figures::FiguresModuleTable* Open(const std::string& path) {
  const auto failed = [&path](const std::string& why) {
    return IoError(FileMessage(path, "the figures module could not be loaded: " + why));
  };
  // Every symbol is bound now, so that one the program lacks fails here and not halfway
  // through a figure. The module stays open for the rest of the process: Qt's globals
  // live in what it loaded.
  std::string why;
  void* handle = platform::OpenModule(path, why);
  if (!handle) throw failed(why);
  void* entry = platform::ModuleSymbol(handle, figures::kFiguresModuleEntry, why);
  if (!entry)
    throw failed(!why.empty() ? why : std::string(figures::kFiguresModuleEntry) + " is null");
  const figures::FiguresModuleTable* table = reinterpret_cast<figures::FiguresModuleEntry>(entry)();
  if (!table) throw failed(std::string(figures::kFiguresModuleEntry) + " gives no function table");
  if (table->Abi != figures::kFiguresModuleAbi || !table->Version ||
      std::strcmp(table->Version, PELORA_VERSION) != 0)
    throw failed("it belongs to another build (interface " + std::to_string(table->Abi) +
                 " of version " + (table->Version ? table->Version : "unknown") +
                 "; pelora-cli " PELORA_VERSION " needs interface " +
                 std::to_string(figures::kFiguresModuleAbi) + ")");
  // Checked now, so that a module of this build gone wrong fails before anything is
  // written, not with a jump to address 0 halfway through a figure.
  const std::pair<const char*, bool> functions[] = {
      {"WholeMapGrid", table->WholeMapGrid != nullptr},
      {"ShownRange", table->ShownRange != nullptr},
      {"FigureFormatOf", table->FigureFormatOf != nullptr},
      {"WriteHeatMap", table->WriteHeatMap != nullptr},
      {"MPmapFigureOf", table->MPmapFigureOf != nullptr},
      {"EncodeMPmap", table->EncodeMPmap != nullptr},
      {"WriteReportWithFigures", table->WriteReportWithFigures != nullptr}};
  for (const auto& [name, present] : functions)
    if (!present) throw failed(std::string("its function table has no ") + name);
  return table;
}

}  // namespace

const FiguresModule& FiguresModule::Load() {
  // Opened by the first caller; a failure is thrown to it and the next caller tries again.
  static const FiguresModule module(Open(ModulePath()));
  return module;
}

}  // namespace pelora
