// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/RefSpecLoader.h"

#include <filesystem>
#include <optional>

#include "core/Checks.h"
#include "core/Errors.h"
#include "core/TextFile.h"
#include "core/platform/Platform.h"
#include "library/RefSpecFile.h"

namespace pelora {

namespace {

bool IsLibraryMode(const std::string& mode) {
  return mode == "A" || mode == "T" || mode == "%T";
}

void CheckLibraryMode(const std::string& mode, const std::string& which) {
  if (!IsLibraryMode(mode))
    throw ConvertError("the " + which +
                       " of the reference spectra must be \"A\", \"T\" or \"%T\", not \"" + mode +
                       "\"");
}

}  // namespace

bool ShowsReferenceModesDialog(RefSpecLoadOrigin origin) {
  switch (origin) {
    case RefSpecLoadOrigin::MainWindow:
    case RefSpecLoadOrigin::SingleSpectrumCsv:
    case RefSpecLoadOrigin::SingleSpectrumDx:
    case RefSpecLoadOrigin::Batch:
      return true;
    case RefSpecLoadOrigin::SingleSpectrumJcm:
    case RefSpecLoadOrigin::ProjectLoad:
      return false;
  }
  return false;
}

bool LoadRefSpecFile(const AnalysisSettings& settings, ReferenceLibrary& library,
                     AnalysisResults& analysis, Host& host, RefSpecLoadOrigin origin) {
  const std::string& path = library.RefSpecFile;
  RefuseNonFile(path);
  if (!std::filesystem::is_regular_file(platform::PathFromUtf8(path)))
    throw IoError(FileMessage(path, "the reference spectra file does not exist"));
  auto lines = ReadTextLines(path);

  std::string fileMode = ReadRefSpecRawMode(lines);
  std::string rawMode = fileMode;
  std::string convMode = library.SpecRefConvMode;
  if (ShowsReferenceModesDialog(origin)) {
    // The window shows the file's mode when it names one of its three, otherwise
    // the analyst's previous choice; the converted mode always starts at absorbance.
    ReferenceModesChoice initial;
    initial.RawMode = IsLibraryMode(fileMode)                 ? fileMode
                      : IsLibraryMode(library.SpecRefRawMode) ? library.SpecRefRawMode
                                                              : "%T";
    initial.ConvMode = "A";
    auto choice = host.ChooseReferenceModes(initial);
    if (!choice) return false;
    rawMode = choice->RawMode;
    convMode = choice->ConvMode;
    CheckLibraryMode(rawMode, "mode of the file");
    CheckLibraryMode(convMode, "converted mode");
  }
  // The file describes its own values, so its mode line wins over the mode a project recorded
  // for them; a project's record stands only for a file that names no mode at all.
  std::optional<std::string> overruled;
  if (origin == RefSpecLoadOrigin::ProjectLoad) {
    if (fileMode.empty())
      rawMode = library.SpecRefRawMode;
    else if (!library.SpecRefRawMode.empty() && library.SpecRefRawMode != fileMode)
      overruled = library.SpecRefRawMode;
  }

  RefSpecReadOptions options;
  options.RawMode = rawMode;
  options.ConvMode = convMode;
  options.DerivativeWidth = settings.WidthOfArrayToCreateDerivatives;
  options.Include2ndDerivative = settings.Include2ndDerivative;
  RefSpecLibrary lib = ReadRefSpecLines(lines, path, options);
  if (lib.RefSpecGroup.size() > 65535)
    throw RangeError(FileMessage(path, "more than 65535 material groups"));

  // The file is good: only now does the workspace change.
  if (overruled)
    host.Message(FileMessage(path, "the reference spectra are read as \"" + rawMode +
                                       "\", the mode the file states; the project recorded \"" +
                                       *overruled + "\" for them"));
  library.SpecRefRawMode = rawMode;
  library.SpecRefConvMode = convMode;
  library.RefSpec = std::move(lib.RefSpec);
  library.RefSpectraCount = static_cast<std::uint32_t>(library.RefSpec.size());
  library.RefSpecGroup = std::move(lib.RefSpecGroup);
  library.RefSpecColumnNames = std::move(lib.RefSpecColumnNames);
  library.ThicknessFractionOfMinorAxis = lib.ThicknessFractionOfMinorAxis;
  library.RefSpecChecked.clear();
  analysis.ProbMap.Clear();
  analysis.ProbMapLoaded = false;
  analysis.AnalysedRefCount = 0;
  library.RefSpecLoaded = true;
  return true;
}

std::string ReadRefSpecFileMode(const std::string& path) {
  return ReadRefSpecRawMode(ReadTextLines(path));
}

bool LoadRefSpectra(const AnalysisSettings& settings, ReferenceLibrary& library,
                    AnalysisResults& analysis, Host& host, const std::string& path,
                    RefSpecLoadOrigin origin) {
  std::string previous = library.RefSpecFile;
  library.RefSpecFile = path;
  try {
    if (LoadRefSpecFile(settings, library, analysis, host, origin)) return true;
  } catch (...) {
    library.RefSpecFile = previous;
    throw;
  }
  library.RefSpecFile = previous;
  return false;
}

bool ChooseAndLoadRefSpectra(const AnalysisSettings& settings, ReferenceLibrary& library,
                             AnalysisResults& analysis, Host& host, RefSpecLoadOrigin origin) {
  FileDialog dialog;
  dialog.Title = "Load reference spectra";
  dialog.Filter = "Reference spectra file (*.txt)|*.TXT|Any file (*.*)|*.*";
  dialog.DefaultExt = "txt";
  auto files = host.OpenFiles(dialog);
  if (files.empty() || !std::filesystem::is_regular_file(platform::PathFromUtf8(files.front())))
    return false;
  return LoadRefSpecFromFile(settings, library, analysis, host, files.front(), origin);
}

bool LoadRefSpecFromFile(const AnalysisSettings& settings, ReferenceLibrary& library,
                         AnalysisResults& analysis, Host& host, const std::string& path,
                         RefSpecLoadOrigin origin) {
  BusyScope busy(host);
  host.SetState("Loading reference spectra");
  bool loaded = LoadRefSpectra(settings, library, analysis, host, path, origin);
  host.SetState("Finished");
  return loaded;
}

}  // namespace pelora
