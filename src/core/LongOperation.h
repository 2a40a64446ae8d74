// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The convention every long operation follows: busy cursor, state text, progress,
// the abort flag cleared at the start and tested once per tile or reference, and
// "Time used for this process: " with the elapsed seconds at the end, without the
// time the user spent answering the operation's questions.
#include <string>

#include "core/Host.h"
#include "core/Workspace.h"

namespace pelora {

// Seconds of a steady clock; ProcessStartTime holds such a value.
double NowSeconds();
std::string TimeUsedText(double seconds, char decimalSeparator);

// Keeps the time of the host's questions out of the clock that starts at `start`
// while it lives (see Host::PauseClockInDialogs).
class ClockPausedInDialogs {
 public:
  ClockPausedInDialogs(Host& host, double& start)
      : host_(host), before_(host.PauseClockInDialogs(&start)) {}
  ~ClockPausedInDialogs() { host_.PauseClockInDialogs(before_); }
  ClockPausedInDialogs(const ClockPausedInDialogs&) = delete;
  ClockPausedInDialogs& operator=(const ClockPausedInDialogs&) = delete;

 private:
  Host& host_;
  double* before_;
};

class LongOperation {
 public:
  LongOperation(const FormatSettings& format, ProcessControl& process, Host& host,
                const std::string& state, bool clearAbort = true);
  ~LongOperation();
  LongOperation(const LongOperation&) = delete;
  LongOperation& operator=(const LongOperation&) = delete;

  void State(const std::string& text) { host_.SetState(text); }
  void ProgressMax(int max) { host_.SetProgressMax(max); }
  // Sets the progress, lets the host process events, and tells whether "Abort process" was pressed.
  bool Step(int position);
  // Time label, progress 0, state "Finished", normal cursor.
  void Finish();

 private:
  const FormatSettings& format_;
  ProcessControl& process_;
  Host& host_;
  ClockPausedInDialogs clock_;
  bool finished_ = false;
};

}  // namespace pelora
