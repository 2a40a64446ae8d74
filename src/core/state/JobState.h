// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/Records.h"

namespace pelora {

// Where a machine data value of a conversion came from; Chosen is the machine data window's
// answer (an option on the command line) where it changed the value shown.
enum class MachineValueSource { Default, MachineFile, Header, Chosen };
struct MachineDataSources {
  MachineValueSource FPAsize = MachineValueSource::Default;
  MachineValueSource FPAresolution = MachineValueSource::Default;
  MachineValueSource RawMode = MachineValueSource::Default;
  MachineValueSource ConvMode = MachineValueSource::Default;
  // The Machine= of an earlier conversion's file beside the data that was not used, since it
  // is another instrument's; empty when there was none or it was used.
  std::string IgnoredFileMachine;
};

// A conversion of instrument files under way.
struct ImportState {
  std::vector<ENVImosaicType> ENVImosaic;
  bool ConversionAborted = false;
  // The folder a conversion writes its tiles and machine data into; empty: the folder of the
  // instrument files.
  std::string ConvertOutputFolder;
  MachineDataSources MachineSources;  // of the last conversion
};

// The project file the workspace belongs to.
struct ProjectState {
  std::string ProjectFileName;
  bool ProjectPathsChanged = false;
  std::uint8_t SaveProjectMode = 0;
};

// Projects run one after another.
struct BatchState {
  std::vector<BatchProcessingType> BatchProjects;
  std::uint16_t BatchIndex = 0;
  bool InterruptBatch = false;
};

// The long operation running now.
struct ProcessControl {
  bool AbortProcess = false;
  double ProcessStartTime = 0;  // seconds of a steady clock
};

}  // namespace pelora
