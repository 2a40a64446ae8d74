#include "library/RefSpecLoader.h"

#include <filesystem>
#include <optional>

#include "core/Checks.h"
#include "core/Errors.h"
#include "core/TextFile.h"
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

bool LoadRefSpecFile(Workspace& ws, Host& host, RefSpecLoadOrigin origin) {
  const std::string& path = ws.Library.RefSpecFile;
  RefuseNonFile(path);
  if (!std::filesystem::is_regular_file(path))
    throw IoError(FileMessage(path, "the reference spectra file does not exist"));
  auto lines = ReadTextLines(path);

  std::string fileMode = ReadRefSpecRawMode(lines);
  std::string rawMode = fileMode;
  std::string convMode = ws.Library.SpecRefConvMode;
  if (ShowsReferenceModesDialog(origin)) {
    // The window shows the file's mode when it names one of its three, otherwise
    // the analyst's previous choice; the converted mode always starts at absorbance.
    ReferenceModesChoice initial;
    initial.RawMode = IsLibraryMode(fileMode)                    ? fileMode
                      : IsLibraryMode(ws.Library.SpecRefRawMode) ? ws.Library.SpecRefRawMode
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
      rawMode = ws.Library.SpecRefRawMode;
    else if (!ws.Library.SpecRefRawMode.empty() && ws.Library.SpecRefRawMode != fileMode)
      overruled = ws.Library.SpecRefRawMode;
  }

  RefSpecReadOptions options;
  options.RawMode = rawMode;
  options.ConvMode = convMode;
  options.DerivativeWidth = ws.User.Settings.WidthOfArrayToCreateDerivatives;
  options.Include2ndDerivative = ws.User.Settings.Include2ndDerivative;
  RefSpecLibrary lib = ReadRefSpecLines(lines, path, options);
  if (lib.RefSpecGroup.size() > 65535)
    throw RangeError(FileMessage(path, "more than 65535 material groups"));

  // The file is good: only now does the workspace change.
  if (overruled)
    host.Message(FileMessage(path, "the reference spectra are read as \"" + rawMode +
                                       "\", the mode the file states; the project recorded \"" +
                                       *overruled + "\" for them"));
  ws.Library.SpecRefRawMode = rawMode;
  ws.Library.SpecRefConvMode = convMode;
  ws.Library.RefSpec = std::move(lib.RefSpec);
  ws.Library.RefSpectraCount = static_cast<std::uint32_t>(ws.Library.RefSpec.size());
  ws.Library.RefSpecGroup = std::move(lib.RefSpecGroup);
  ws.Library.RefSpecColumnNames = std::move(lib.RefSpecColumnNames);
  ws.Library.ThicknessFractionOfMinorAxis = lib.ThicknessFractionOfMinorAxis;
  ws.Library.RefSpecChecked.clear();
  ws.Analysis.ProbMap.Clear();
  ws.Analysis.ProbMapLoaded = false;
  ws.Analysis.AnalysedRefCount = 0;
  ws.View.SelRefSpec = 0;
  ws.Library.RefSpecLoaded = true;
  return true;
}

std::string ReadRefSpecFileMode(const std::string& path) {
  return ReadRefSpecRawMode(ReadTextLines(path));
}

bool LoadRefSpectra(Workspace& ws, Host& host, const std::string& path, RefSpecLoadOrigin origin) {
  std::string previous = ws.Library.RefSpecFile;
  ws.Library.RefSpecFile = path;
  try {
    if (LoadRefSpecFile(ws, host, origin)) return true;
  } catch (...) {
    ws.Library.RefSpecFile = previous;
    throw;
  }
  ws.Library.RefSpecFile = previous;
  return false;
}

bool ChooseAndLoadRefSpectra(Workspace& ws, Host& host, RefSpecLoadOrigin origin) {
  FileDialog dialog;
  dialog.Title = "Load reference spectra";
  dialog.Filter = "Reference spectra file (*.txt)|*.TXT|Any file (*.*)|*.*";
  dialog.DefaultExt = "txt";
  auto files = host.OpenFiles(dialog);
  if (files.empty() || !std::filesystem::is_regular_file(files.front())) return false;
  return LoadRefSpecFromFile(ws, host, files.front(), origin);
}

bool LoadRefSpecFromFile(Workspace& ws, Host& host, const std::string& path,
                         RefSpecLoadOrigin origin) {
  BusyScope busy(host);
  host.SetState("Loading reference spectra");
  bool loaded = LoadRefSpectra(ws, host, path, origin);
  host.SetState("Finished");
  return loaded;
}

}  // namespace pelora
