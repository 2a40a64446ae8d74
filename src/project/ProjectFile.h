// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The project file (.ini): the saved state of one analysed sample. Not a Windows
// INI file: each section is a marker line "****Key****" followed by its value lines.
//
//   ****MachineType****
//   Agilent 620 FTIR
//   ****FPRresolution****
//   5.50
//   ****FPAsize****
//   128
//   ...
//   ****ProbFiles****
//   E:\tiles\sampleAProb0.prp
//   ****UseAllSpectraRange****
//   false
#include <cstdint>
#include <string>

#include "analysis/ProbabilityFile.h"
#include "core/Host.h"
#include "core/Workspace.h"

namespace pelora {

// What the next save does with the probability files (Workspace::SaveProjectMode).
constexpr std::uint8_t SaveNormal = 0;  // each file is moved to its project name
constexpr std::uint8_t SaveUpdate = 1;  // entries get their project names, no file is touched
constexpr std::uint8_t SaveAsNew =
    2;  // a new file name is asked; checked references' files are copied
constexpr std::uint8_t SaveBatch =
    3;  // the current batch entry's project; files moved as in SaveNormal
constexpr std::uint8_t SaveCancelled = 255;

// Who started a save: a batch run saves to the current batch entry's project.
enum class SaveOrigin { MainWindow, Batch };

// The section markers in the order they are written.
namespace marker {
inline constexpr const char* MachineType = "****MachineType****";
inline constexpr const char* FPRresolution = "****FPRresolution****";
inline constexpr const char* FPAsize = "****FPAsize****";
inline constexpr const char* SpecFPArawMode = "****SpecFPArawMode****";
inline constexpr const char* SpecFPAConvMode = "****SpecFPAConvMode****";
inline constexpr const char* SpecRefRawMode = "****SpecRefRawMode****";
inline constexpr const char* SpecRefConvMode = "****SpecRefConvMode****";
inline constexpr const char* WidthOfArrayToCreateDerivatives =
    "****WidthOfArrayToCreateDerivatives****";
inline constexpr const char* SpectraOrderToShow = "****SpectraOrderToShow****";
inline constexpr const char* PearsonsCorrelationWeights = "****PearsonsCorrelationWeights****";
inline constexpr const char* CorrelationThresholds = "****CorrelationTresholds****";
inline constexpr const char* CO2boundaries = "****CO2boundaries****";
inline constexpr const char* NoiseBoundaries = "****NoiseBoundaries****";
inline constexpr const char* MaxSignalRange = "****MaxSignalRange****";
inline constexpr const char* NoiseToMaxSignal = "****NoiceToMaxSignal****";
inline constexpr const char* Include2ndDerivative = "****Include2ndDerivative****";
inline constexpr const char* SuppressNegativeCorrelation = "****SuppressNegativeCorrelation****";
inline constexpr const char* ExcludeCO2 = "****ExcludeCO2****";
inline constexpr const char* JoinParticlesInGroups = "****JoinParticlesInGroups****";
inline constexpr const char* FillParticleBoundaries = "****FillParticleBoundaries****";
inline constexpr const char* MakeSP1whileConvert = "****MakeSP1whileConvert****";
inline constexpr const char* MakeSP2whileConvert = "****MakeSP2whileConvert****";
inline constexpr const char* IgnoreSmallMPs = "****IgnoreSmallMPs****";
inline constexpr const char* HeatMapBoundaryMinScore = "****HeatMapBoundaryMinScore****";
inline constexpr const char* HeatMapBoundaryMaxScore = "****HeatMapBoundaryMaxScore****";
inline constexpr const char* nFPAtile = "****nFPAtile****";
inline constexpr const char* FPAtiles = "****FPAtiles****";
inline constexpr const char* mnTileMin = "****mnTileMin****";
inline constexpr const char* MosaicMax = "****MosaicMax****";
inline constexpr const char* RefSpectraCount = "****RefSpectraCount****";
inline constexpr const char* RefSpecFile = "****RefSpecFile****";
inline constexpr const char* ProbWeights = "****ProbWeights****";
inline constexpr const char* ProbFiles = "****ProbFiles****";
inline constexpr const char* UseAllSpectraRange = "****UseAllSpectraRange****";
}  // namespace marker

inline constexpr const char* kProjectFilter = "Project file (*.ini)|*.INI";

// "Pelora v. 1.1.β - Active project: " + the project file's base name.
std::string ProjectCaption(const std::string& projectFile);

// ProjectProbFileName, the name a probability file takes in a project, lives with
// the probability files, since the analysis writes its files for that name.

// Writes the whole project file from the workspace and, as SaveProjectMode says,
// moves or copies the probability files; every ProbFiles entry gets its project name.
// The file is written whole: a failure leaves an earlier file of that name intact.
void WriteProjectToIniFile(Workspace& ws, Host& host, SaveOrigin origin,
                           const std::string& projectFile);

// The save command: nothing without an active project; in SaveAsNew the new name is
// asked first (a cancel leaves SaveProjectMode at SaveCancelled and writes nothing).
// Ends with SaveProjectMode at SaveNormal.
void SaveActiveProject(Workspace& ws, Host& host, SaveOrigin origin = SaveOrigin::MainWindow);

// The save-or-save-as window before new weights are applied: SaveProjectMode becomes
// SaveUpdate, SaveAsNew, or SaveCancelled when the window is closed otherwise.
void ChooseSaveOrSaveAs(ProjectState& project, Host& host);

// The save of the weights update after the save-or-save-as window: the save command
// in the chosen mode; false when it was cancelled (the "SAVE-AS" file dialog), and the
// update then stops.
bool SaveProjectForNewWeights(Workspace& ws, Host& host);

}  // namespace pelora
