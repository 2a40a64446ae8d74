#pragma once
// The convention every long operation follows: busy cursor, state text, progress,
// the abort flag cleared at the start and tested once per tile or reference, and
// "Time used for this process: " with the elapsed seconds at the end.
#include <string>

#include "core/Host.h"
#include "core/Workspace.h"

namespace pelora {

// Seconds of a steady clock; ProcessStartTime holds such a value.
double NowSeconds();
std::string TimeUsedText(double seconds, char decimalSeparator);

class LongOperation {
 public:
  LongOperation(Workspace& ws, Host& host, const std::string& state, bool clearAbort = true);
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
  Workspace& ws_;
  Host& host_;
  bool finished_ = false;
};

}  // namespace pelora
