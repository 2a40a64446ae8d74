// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Probability files "Prob<b>.prp", one per reference: one record per tile of
// FPAtiles, each FPAsize x FPAsize entries of 13 Singles (52 bytes), entry (i, j)
// at i * FPAsize + j. No header.
#include <cstdint>
#include <string>
#include <vector>

#include "core/Host.h"
#include "core/state/AnalysisResults.h"
#include "core/state/JobState.h"
#include "core/state/MosaicState.h"

namespace pelora {

// "Prob" + b + ".prp" in the folder of the first tile's file.
std::string ProbFileName(const MosaicState& mosaic, std::uint32_t refIndex);
// The name a probability file takes in a project: the folder of its current path,
// the project file's base name, "Prob", the reference index and ".prp".
std::string ProjectProbFileName(const std::string& currentPath, const std::string& projectFile,
                                std::uint32_t refIndex);
std::size_t ProbRecordBytes(int fpaSize);

// The folders beside the project's own where its probability files may be written:
// the first tile's, where the analysis puts them, and the one the user pointed the
// tiles to when they had moved. Any other folder a project names is not written to.
std::vector<std::string> ProbFileFolders(const MosaicState& mosaic);
// IoError naming the file and the project (or the first tile, without a project)
// when a probability file lies in none of the project's folders.
void CheckProbFileFolder(const MosaicState& mosaic, const ProjectState& project,
                         const std::string& probFile);

// Byte image of one entry and its reverse (52 bytes, little-endian).
void EncodeProbability(const ProbabilityType& p, std::uint8_t* out);
ProbabilityType DecodeProbability(const std::uint8_t* in);
// Byte image of one tile record from FPAsize^2 entries.
std::vector<std::uint8_t> EncodeProbTile(const std::vector<ProbabilityType>& entries);

// The values of a probability file are checked where they enter: the score finite and
// from 0 to 1 (with the rounding of a Single's quotient), the r² entries from 0 to 1 and
// the slopes finite, where "not a number" stands for the r² and slope of a flat spectrum
// in files of other programs (the pipeline export reads it so). A bad value is a
// RangeError naming the file, the tile record, the pixel and the value.
// CheckProbRecord checks the FPAsize² entries of record `tile` at `data`; CheckProbScore
// one score, of entry `entry` of that record.
void CheckProbRecord(const std::uint8_t* data, int fpaSize, const std::string& file,
                     std::size_t tile);
void CheckProbScore(float score, int fpaSize, const std::string& file, std::size_t tile,
                    std::size_t entry);

// Loads ProbFiles[RefIndex] into ProbMap: record t goes to the pixels of tile t, a record
// per read; IoError naming the file when it is missing or holds fewer records than
// there are tiles, RangeError for a value out of range (ProbMap keeps the tiles read so
// far).
void LoadProbFile(const MosaicState& mosaic, AnalysisResults& analysis, std::uint32_t RefIndex);

// The meanProb of every entry of ProbFiles[RefIndex] into `scores`, a map of ProbMap's
// extent indexed as ProbMap: record t goes to the pixels of tile t, the other pixels
// keep what they hold. Reads about a megabyte a call into `buffer`, and touches
// nothing of the state, so threads may read different references at once. The errors of
// LoadProbFile, with the scores of the tiles read so far; only the scores are checked
// unless `wholeRecords`, which checks every value as LoadProbFile does.
void LoadProbScores(const MosaicState& mosaic, const AnalysisResults& analysis,
                    std::uint32_t RefIndex, float* scores, std::vector<std::uint8_t>& buffer,
                    bool wholeRecords = false);

}  // namespace pelora
