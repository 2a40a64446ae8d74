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

LongOperation::LongOperation(Workspace& ws, Host& host, const std::string& state, bool clearAbort)
    : ws_(ws), host_(host), clock_(host, ws.Process.ProcessStartTime) {
  host_.SetBusy(true);
  host_.SetState(state);
  ws_.Process.ProcessStartTime = NowSeconds();
  if (clearAbort) ws_.Process.AbortProcess = false;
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
  return ws_.Process.AbortProcess;
}

void LongOperation::Finish() {
  host_.SetTimeUsed(
      TimeUsedText(NowSeconds() - ws_.Process.ProcessStartTime, ws_.User.Format.DecimalSeparator));
  host_.SetProgress(0);
  host_.SetState("Finished");
  host_.SetBusy(false);
  finished_ = true;
}

}  // namespace pelora
