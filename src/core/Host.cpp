#include "core/Host.h"

#include "core/Errors.h"

namespace pelora {

void Host::Unanswered(const std::string& what) const { throw Error("no answer for the question: " + what); }

std::optional<MachineDataChoice> Host::ChooseMachineData(const MachineDataChoice&) {
  Unanswered("machine data (FPA size, pixel size, modes)");
}
std::optional<ReferenceModesChoice> Host::ChooseReferenceModes(const ReferenceModesChoice&) {
  Unanswered("spectroscopy modes of the reference spectra");
}

}  // namespace pelora
