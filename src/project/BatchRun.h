// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Running a batch: for every entry the mosaic is loaded, analysed with the library,
// checked references and settings of the main window, saved as the entry's project,
// optionally searched for particles with a particle report, and logged.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "analysis/CorrelationAnalysis.h"
#include "core/Host.h"
#include "core/Workspace.h"
#include "project/ProgressTapHost.h"

namespace pelora {

// The three run buttons.
enum class BatchMode { NoDetection, VEX, KOL };

// Writes the particle report of the particles found to the given file; when empty
// the report is MakeCSVofMP's with the natural particles included.
using ParticleReportWriter =
    std::function<void(Workspace& batch, Host& host, const std::string& file)>;

struct BatchEntryResult;

struct BatchRunRequest {
  BatchMode Mode = BatchMode::NoDetection;
  // The main window's controls the analysis reads.
  WeightsGrid Weights;
  std::vector<bool> Checked;
  bool UseWholeRange = false;
  std::uint32_t SelectedRef = 0;
  // Only this entry (a cluster job of a job array); all entries when empty.
  std::optional<std::size_t> OnlyEntry;
  ParticleReportWriter WriteParticleReport;
  // Told when an entry starts and when it is done (the batch window shows both).
  std::function<void(std::size_t index)> OnEntryStart;
  std::function<void(std::size_t index, const BatchEntryResult& result)> OnEntryDone;
  // Each logbook line once it is in the file (without its line end), and each state
  // text and progress step of the running entry (its tiles loaded, then analysed).
  std::function<void(const std::string& line)> OnLogLine;
  std::function<void(std::size_t index, const ProgressStep& step)> OnProgress;
};

struct BatchEntryResult {
  std::string Project;
  int Tiles = 0;
  bool Analysed = false;       // the analysis ran to its end and the project was saved
  int ParticlesFound = -1;     // -1: no detection was run
  std::string ParticleReport;  // the report written, empty when none
  double Seconds = 0;
  std::string Error;  // what ended the entry early, empty when nothing did
  bool Failed() const { return !Analysed || !Error.empty(); }
};

struct BatchRunResult {
  bool Started = false;  // false: a start check stopped it with its message
  bool Interrupted = false;
  std::string Logbook;
  std::vector<BatchEntryResult> Entries;
  bool AnyFailed() const;
};

// The two start checks: a library file that exists, and entries; an Error naming the
// one missing otherwise.
void BatchCanRun(const ReferenceLibrary& library, const BatchState& batch);

// The run into the logbook `logbookFile`, after the start checks, in the batch's own
// workspace (PrepareBatchWorkspace), never the open one: it loads, analyses, saves and
// searches every entry, so it drives nearly every part of `batch`. One entry that
// fails (a file that cannot be read or written) is reported in the logbook and in
// the result, and the run goes on with the next entry.
BatchRunResult RunBatch(Workspace& batch, Host& host, const BatchRunRequest& request,
                        const std::string& logbookFile);

// A run button: the start checks, the logbook dialog (cancelled: "Logbook " and the
// date-time, in the current folder), then RunBatch.
BatchRunResult ChooseLogbookAndRunBatch(Workspace& batch, Host& host,
                                        const BatchRunRequest& request);

}  // namespace pelora
