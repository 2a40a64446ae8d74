// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Loading the reference library into the workspace: the modes question, the
// reader of RefSpecFile.h, the resets of earlier results, and the main window's
// "Load reference spectra" command.
//
// After a successful load the desktop's main window refreshes itself in this
// order: the spectra order choice, the first list item selected and shown, the
// weights grid from DefaultWeightCells (WaveRanges.h), every item checked.
#include <string>

#include "core/Host.h"
#include "core/Workspace.h"

namespace pelora {

// Who started a load; it decides whether the reference modes window is shown.
enum class RefSpecLoadOrigin {
  MainWindow,         // "Load reference spectra" button or menu entry
  SingleSpectrumCsv,  // "Match a single spectrum to database, .csv files"
  SingleSpectrumDx,   // "Match a single spectrum to database, .dx files"
  SingleSpectrumJcm,  // the .jcm entry keeps the modes it has
  Batch,              // the batch window's "Choose reference library"
  ProjectLoad,        // the file's mode over the project's record, which stands without one
};

// True for the callers that ask the analyst for the modes of the file.
bool ShowsReferenceModesDialog(RefSpecLoadOrigin origin);

// Loads the file named by library.RefSpecFile, replacing the previous library.
// The whole file is read and checked before the workspace changes: a bad file
// throws (IoError, ConvertError, RangeError naming the file and line) and leaves
// the previous library, its modes and any analysis results as they were.
// Returns false when the modes window was cancelled (nothing changed). The caller that
// keeps a selected reference starts it at the first one after a load.
// library.UseAllSpectraRange is the caller's (the main window sets it from its
// "Ranges for spectral fitting" choice before the call).
bool LoadRefSpecFile(const AnalysisSettings& settings, ReferenceLibrary& library,
                     AnalysisResults& analysis, Host& host, RefSpecLoadOrigin origin);

// The mode named by a file's "SpectroscopyMode=" line ("" when it has none), for
// callers that answer the modes window themselves (the command line's default).
// IoError when the file cannot be read.
std::string ReadRefSpecFileMode(const std::string& path);

// library.RefSpecFile := path, then LoadRefSpecFile. IoError when the file is missing.
bool LoadRefSpectra(const AnalysisSettings& settings, ReferenceLibrary& library,
                    AnalysisResults& analysis, Host& host, const std::string& path,
                    RefSpecLoadOrigin origin = RefSpecLoadOrigin::MainWindow);

// The main window's command: asks for the file ("Reference spectra file (*.txt)"),
// shows "Loading reference spectra" and then "Finished" in the state label.
// A cancelled dialog or a file that does not exist does nothing (returns false).
bool ChooseAndLoadRefSpectra(const AnalysisSettings& settings, ReferenceLibrary& library,
                             AnalysisResults& analysis, Host& host,
                             RefSpecLoadOrigin origin = RefSpecLoadOrigin::MainWindow);

// The command after its dialog, for a file chosen elsewhere (the desktop's command line):
// the busy cursor and the state texts around LoadRefSpectra.
bool LoadRefSpecFromFile(const AnalysisSettings& settings, ReferenceLibrary& library,
                         AnalysisResults& analysis, Host& host, const std::string& path,
                         RefSpecLoadOrigin origin = RefSpecLoadOrigin::MainWindow);

}  // namespace pelora
