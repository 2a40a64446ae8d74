#pragma once
// All state of one analysis. Members keep the program's names; each library
// reads and writes the members its commands concern. The desktop program owns
// exactly one workspace, each test and each CLI command makes its own.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Map2D.h"
#include "core/NumberFormat.h"
#include "core/Records.h"
#include "core/ReportSettings.h"
#include "core/Settings.h"
#include "core/SpectralCube.h"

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

// The pixels of the tiles that hold measured data, as the converter recorded them in the machine
// data file. A tile smaller than its FPA size is padded with empty cells, which are no part of
// the sample. 0 means no limit: the whole tile was measured.
struct MeasuredPixels {
  int TileI = 0, TileJ = 0;    // of every tile, from its corner (Agilent tiles of 4 x 4 pixels)
  int ImageI = 0, ImageJ = 0;  // of one image cut into tiles, from the corner of tile 0, 0
  // The machine data file says nothing of what was measured (tiles converted before it was
  // recorded): the whole tiles count, though they may hold padding.
  bool Unknown = false;
};

struct Workspace {
  // Number formats of this run ("system's decimal separator").
  FormatSettings Format;
  AnalysisSettings Settings;
  std::string DefaultsFileName;  // "UserDefault.usd" expanded when last formed
  ReportSettings Report;         // from the report settings file beside it

  // Instrument and mosaic.
  std::string MachineType;
  std::uint8_t FPAsize = 0;
  bool FPAis16 = false, FPAis32 = false, FPAis64 = false, FPAis128 = false;
  float FPAresolution = 0;
  std::uint16_t MaxNtiles = 0;
  std::string SpecFPArawMode, SpecFPAConvMode;
  MachineDataSources MachineSources;  // of the last conversion
  MeasuredPixels Measured;
  // Whose machine data it is: the name every tile file of the mosaic begins with and the
  // tiles' band count, as the converter recorded them (empty and 0 in files written before).
  std::string MosaicName;
  int MosaicBands = 0;
  // The folder a conversion writes its tiles and machine data into; empty: the folder of the
  // instrument files.
  std::string ConvertOutputFolder;
  std::vector<TileType> FPAtiles;
  std::uint32_t nFPAtile = 0;
  std::int32_t mTileMin = 9999, mTileMax = 0, nTileMin = 9999, nTileMax = 0;
  std::uint16_t mTileMaxRel = 0, nTileMaxRel = 0;
  std::int32_t TileSpan = 0;
  std::int32_t MosaicMaxM = 0, MosaicMaxN = 0;
  Map2D<std::uint16_t> ActiveTiles;  // [relative m][relative n]
  std::uint16_t ActiveMmin = 0, ActiveMmax = 0, ActiveNmin = 0, ActiveNmax = 0;
  Map2D<float> OverviewMap;
  std::int32_t OverviewBand = -1;  // the band the overview shows, -1 before a load

  // The tile in memory.
  SpectralCube CubeSPE, CubeSP1, CubeSP2;
  std::vector<float> WaveNo;
  std::uint16_t nWaveNo = 0;
  double WaveNoStep = 0;
  std::string Sp1FileName, Sp2FileName;
  bool DerivFilesFound = false;
  // CubeSP1/CubeSP2 do not belong to CubeSPE yet: the mosaic load leaves the last
  // tile's derivatives to the first caller that asks for them (EnsureDerivatives).
  bool DerivativesPending = false;
  NoiseRecord NoiseData;
  std::string NoiseFileName;
  bool NoiseAvailable = false;

  // Selection and view state.
  std::int32_t MapX = 0, MapY = 0, TileI = 0, TileJ = 0;
  double SelectedWaveNo = 0;
  std::uint32_t SelRefSpec = 0;
  float MapOffset = 0;
  bool HeatMapShown = false, MPmapShown = false, ProbMapLoaded = false, RefSpecLoaded = false,
       SingleSpecShown = false;

  // Process control.
  bool AbortProcess = false;
  double ProcessStartTime = 0;  // seconds of a steady clock
  bool TileNotFound = false;
  std::string MachineDataFile;
  std::uint16_t nTilesToLoad = 0;

  // Reference library.
  std::string RefSpecFile;
  std::string SpecRefRawMode, SpecRefConvMode;
  std::vector<RefSpecType> RefSpec;
  std::vector<RefSpecGroupType> RefSpecGroup;
  std::uint32_t RefSpectraCount = 0;
  std::uint16_t RefSpecGroupCount = 0;
  std::vector<std::string> RefSpecColumnNames;
  float ThicknessFractionOfMinorAxis = 0.6f;
  std::vector<bool> RefSpecChecked;
  bool UseAllSpectraRange = false;
  std::array<std::array<float, 3>, 2> ProbWeights{};  // [row][raw, first, second]

  // Analysis and probability maps.
  std::vector<std::string> ProbFiles;
  // New contents of probability files, complete under temporary names, that the next
  // project save puts in place together with the project (one per reference; empty
  // where nothing waits). Their maker removes what no save took.
  std::vector<std::string> StagedProbFiles;
  Map2D<ProbabilityType> ProbMap;
  std::vector<ProbabilityType> ProbTile;  // FPAsize x FPAsize, [i][j] j fastest
  std::int32_t PrevMapX = 0, PrevMapY = 0;
  std::uint32_t ProbMapRefSpec = 0;
  std::int32_t AnalysedRefCount = 0;

  // Particles.
  std::vector<MFshortType> MaxFit;
  std::int32_t MaxFitCount = 0;
  Map2D<std::int32_t> MaxFitIndex;
  Map2D<std::uint8_t>
      FieldMask;  // 1 = inside the analysed field (a bool map cannot hand out references)
  bool FieldLimited = false;
  std::array<float, 4> FieldCornerX{}, FieldCornerY{};
  std::vector<aMPtype> MPlist;
  std::uint32_t MPcount = 0;
  std::int32_t CurrentMP = 0;
  std::array<std::int32_t, 4> CrossHairBox{};
  bool CrossHairOverview = false;
  std::int32_t MPmapShownChoice = 0;  // "What to show" index of the last full MP map
  bool MPtableShown = false;
  std::int32_t MPtableShownChoice = 0;
  // "Show all sizes" on and no single class, as the filter dialog starts: the first
  // filtered map shows every particle even when the dialog is cancelled.
  std::array<bool, 9> ShowSizeClass{true, false, false, false, false, false, false, false, false};
  // 0 while the field limit dialog is closed; else the corner set the next double click fills.
  std::uint8_t FieldCornerStep = 0;
  bool CtrlKeyDown = false;  // the previous key pressed on the MP map was Ctrl
  std::int32_t MPtableLastRow = 0;
  // Both must be set for a table row selection to act: [0] cleared while the MP map moves
  // the table's selection, [1] while the table is being filled.
  std::array<bool, 2> MPtableSelectEnabled{true, true};

  // Pipeline exchange, single spectra, batch, import, projects.
  std::vector<BRNpipelineType> BRNpipeline;
  // A spectrum matched on its own keeps its grid and the references resampled onto it
  // apart from WaveNo and the references' w, which belong to the loaded mosaic.
  std::vector<float> SingleSpecWaveNo;
  std::vector<std::array<float, 3>> SingleSpec;
  std::vector<RefOnGridType> SingleSpecRefs;  // one per library reference, on SingleSpecWaveNo
  std::string SingleSpecRawMode;              // the mode a .dx file states, else empty
  std::vector<SingleSpecCorrResultType> SingleSpecCorrResult;
  std::vector<std::uint16_t> SingleSpecRank;
  std::vector<BatchProcessingType> BatchProjects;
  std::uint16_t BatchProjectCount = 0, BatchIndex = 0;
  bool InterruptBatch = false;
  std::vector<ENVImosaicType> ENVImosaic;
  std::int32_t ENVIheaderCount = 0;
  bool ConversionAborted = false;
  std::string NewConvertedDirectory;
  std::string ProjectFileName;
  bool ProjectPathsChanged = false;
  std::uint16_t MissingTileIndex = 0;
  std::string NewTileDirectory;
  std::uint8_t SaveProjectMode = 0;
  double WaveNoFirst = 0;
};

// Stores FPAsize and sets the four flags by equality.
void SetFPAsize(Workspace& ws, int size);
// The smallest FPA size (16, 32, 64, 128) that holds ni x nj pixels; 0 when none does.
int SmallestFPAsizeHolding(int ni, int nj);
// True when FPAsize is one of 16, 32, 64, 128.
bool FPAsizeValid(const Workspace& ws);
void ClearTileCubes(Workspace& ws);
void ClearDerivativeCubes(Workspace& ws);
// Heat map bounds from the converted mode; then the settings are kept in the defaults
// file (a file that cannot be written gives a warning: the bounds hold for this run).
void SetBoundaries(Workspace& ws);

}  // namespace pelora
