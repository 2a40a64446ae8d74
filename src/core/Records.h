// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The records shared by the workspace and the file formats. Field names are the
// program's own and are used as they stand in every layer.
#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "core/UnsetAllocator.h"

namespace pelora {

// One reference spectrum of the library.
struct RefSpecType {
  std::string Heading;  // at most 70 characters in binary files
  std::string Group;
  std::uint16_t GroupIndex = 0;
  std::uint16_t WaveNoCount = 0;
  std::vector<float> WaveNoR;
  std::vector<std::array<float, 3>> wR;  // per point: spectrum, first, second derivative
  std::vector<std::array<float, 3>> w;   // the same on the map's wavenumber grid
  float wLow = 0;
  float wHigh = 0;
  std::array<std::array<float, 2>, 2> r{};  // [range][0 high bound, 1 low bound]
  std::array<bool, 2> ra{};
  std::array<float, 3> t{};
  bool MP = false;
  float Density = 0;
  std::array<std::uint8_t, 3> c{};
};

struct RefSpecGroupType {
  std::string Group;
  std::vector<std::uint32_t> RefIndex;
  std::array<std::uint8_t, 3> c{};
  bool ShowIt = true;
};

// Correlation of one pixel against one reference: [range 0..1][order raw, first, second].
struct ProbabilityType {
  std::array<std::array<float, 3>, 2> rPearson{};
  std::array<std::array<float, 3>, 2> Slope{};
  float meanProb = 0;
};
constexpr std::size_t kProbabilityRecordSize = 52;  // 12 + 12 Singles + meanProb
// An entry's Singles lie in memory in the order of its file record (little-endian),
// without padding, so whole tiles go between the files and the maps with one copy.
static_assert(sizeof(ProbabilityType) == kProbabilityRecordSize);
static_assert(std::is_trivially_copyable_v<ProbabilityType>);
static_assert(std::endian::native == std::endian::little);
// One tile's entries for the references analysed, slot-major. Left unset when made:
// the threads that compute the entries also clear them, in parallel.
using TileScores = std::vector<ProbabilityType, UnsetAllocator<ProbabilityType>>;

struct MFshortType {
  std::vector<float> P;
  std::vector<std::uint32_t> RefIndex;
  std::int32_t ParticleNumber = 0;
};

struct aMPtype {
  std::uint32_t RefIndex = 0;
  std::uint32_t GroupIndex = 0;
  bool MP = false;
  float maxP = 0;
  std::uint32_t BestRefIndex = 0;
  std::uint32_t maxX = 0;
  std::uint32_t maxY = 0;
  std::vector<std::int32_t> x;
  std::vector<std::int32_t> y;
  std::vector<bool> done;
  std::uint32_t xMean = 0;
  std::uint32_t yMean = 0;
  float MajorDim = 0;
  float MinorDim = 0;
  float FeretMin = 0;
  float Volume = 0;
  float Mass = 0;
  std::uint32_t ParticleNumber = 0;
  std::int32_t MPnumber = 0;
  std::string Comments;  // at most 255 characters
};

struct TileType {
  std::string FPAfileName;
  std::uint16_t iZero = 0;
  std::uint16_t jZero = 0;
  std::uint16_t mTile = 0;
  std::uint16_t nTile = 0;
};

struct BRNpipelineType {
  std::uint16_t x = 0, y = 0, g = 0, p = 0, ID = 0;
  float Goodness = 0;
};

struct TovikParticleType {
  std::uint16_t i = 0, j = 0;
};

// A reference resampled onto a grid other than the map's (a single spectrum's):
// what RefSpecType's w, wLow and wHigh are for the map.
struct RefOnGridType {
  std::vector<std::array<float, 3>> w;
  float wLow = 0;
  float wHigh = 0;
};

struct SingleSpecCorrResultType {
  std::string Heading;
  std::string Group;
  float meanProb = 0;
};

struct BatchProcessingType {
  std::string ProjectName;
  std::string mtFN;
  std::int32_t NoOfTiles = 0;
  std::vector<std::string> TileNames;
};

struct ENVImosaicType {
  std::string Shdr;
  std::string Sdata;
  std::int32_t m = 0, n = 0, iZero = 0, iEnd = 0, jZero = 0, jEnd = 0, xZero = 0, yZero = 0;
};

// Six planes of 128 x 128 Singles: noise of spectrum, first, second derivative,
// then the largest value of each in the peak search range.
struct NoiseRecord {
  static constexpr int kEdge = 128;
  static constexpr std::size_t kPlane = 128 * 128;
  static constexpr std::size_t kBytes = 6 * kPlane * 4;  // 393216
  std::vector<float> planes;  // 6 * kPlane, plane-major, [i][j] j fastest
  float& At(int plane, int i, int j) {
    return planes.at(plane * kPlane + static_cast<std::size_t>(i) * 128 + j);
  }
  float At(int plane, int i, int j) const {
    return planes.at(plane * kPlane + static_cast<std::size_t>(i) * 128 + j);
  }
};

}  // namespace pelora
