// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/LongOperation.h"

#include <chrono>

namespace pelora {

double NowSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::string TimeUsedText(double seconds, char decimalSeparator) {
  return "Time used for this process: " + FormatFixed(seconds, 1, decimalSeparator);
}

LongOperation::LongOperation(const FormatSettings& format, ProcessControl& process, Host& host,
                             const std::string& state, bool clearAbort)
    : format_(format), process_(process), host_(host), clock_(host, process.ProcessStartTime) {
  host_.SetBusy(true);
  host_.SetState(state);
  process_.ProcessStartTime = NowSeconds();
  if (clearAbort) process_.AbortProcess = false;
}

LongOperation::~LongOperation() {
  if (!finished_) {
    host_.SetProgress(0);
    host_.SetBusy(false);
  }
}

bool LongOperation::Step(int position) {
  host_.SetProgress(position);
  host_.ProcessEvents();
  return process_.AbortProcess;
}

void LongOperation::Finish() {
  host_.SetTimeUsed(
      TimeUsedText(NowSeconds() - process_.ProcessStartTime, format_.DecimalSeparator));
  host_.SetProgress(0);
  host_.SetState("Finished");
  host_.SetBusy(false);
  finished_ = true;
}

}  // namespace pelora
