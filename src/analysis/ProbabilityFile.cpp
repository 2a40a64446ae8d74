// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/ProbabilityFile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <limits>

#include "core/BinaryIO.h"
#include "core/Checks.h"
#include "core/Errors.h"
#include "core/FolderBounds.h"
#include "core/NumberFormat.h"
#include "core/Paths.h"
#include "core/platform/Platform.h"

namespace pelora {

std::string ProbFileName(const MosaicState& mosaic, std::uint32_t refIndex) {
  std::string folder =
      mosaic.FPAtiles.empty() ? std::string() : FolderOf(mosaic.FPAtiles[0].FPAfileName);
  return folder + "Prob" + std::to_string(refIndex) + ".prp";
}

std::string ProjectProbFileName(const std::string& currentPath, const std::string& projectFile,
                                std::uint32_t refIndex) {
  return FolderOf(currentPath) + StemOf(projectFile) + "Prob" + std::to_string(refIndex) + ".prp";
}

std::vector<std::string> ProbFileFolders(const MosaicState& mosaic) {
  std::vector<std::string> folders;
  if (!mosaic.FPAtiles.empty()) folders.push_back(FolderOf(mosaic.FPAtiles.front().FPAfileName));
  if (!mosaic.NewTileDirectory.empty()) folders.push_back(mosaic.NewTileDirectory);
  return folders;
}

void CheckProbFileFolder(const MosaicState& mosaic, const ProjectState& project,
                         const std::string& probFile) {
  std::vector<std::string> folders = ProbFileFolders(mosaic);
  std::string namedBy =
      mosaic.FPAtiles.empty() ? std::string() : mosaic.FPAtiles.front().FPAfileName;
  if (!project.ProjectFileName.empty()) {
    folders.push_back(FolderOf(project.ProjectFileName));
    namedBy = project.ProjectFileName;
  }
  CheckWrittenWithin(probFile, namedBy, folders,
                     "the project's own, its tiles' and the tile folder given");
}

std::size_t ProbRecordBytes(int fpaSize) {
  return static_cast<std::size_t>(fpaSize) * static_cast<std::size_t>(fpaSize) *
         kProbabilityRecordSize;
}

void EncodeProbability(const ProbabilityType& p, std::uint8_t* out) {
  float v[13];
  int k = 0;
  for (int m = 0; m < 2; ++m)
    for (int d = 0; d < 3; ++d) v[k++] = p.rPearson[m][d];
  for (int m = 0; m < 2; ++m)
    for (int d = 0; d < 3; ++d) v[k++] = p.Slope[m][d];
  v[k] = p.meanProb;
  std::memcpy(out, v, sizeof v);
}

ProbabilityType DecodeProbability(const std::uint8_t* in) {
  float v[13];
  std::memcpy(v, in, sizeof v);
  ProbabilityType p;
  int k = 0;
  for (int m = 0; m < 2; ++m)
    for (int d = 0; d < 3; ++d) p.rPearson[m][d] = v[k++];
  for (int m = 0; m < 2; ++m)
    for (int d = 0; d < 3; ++d) p.Slope[m][d] = v[k++];
  p.meanProb = v[k];
  return p;
}

std::vector<std::uint8_t> EncodeProbTile(const std::vector<ProbabilityType>& entries) {
  std::vector<std::uint8_t> bytes(entries.size() * kProbabilityRecordSize);
  if (!entries.empty()) std::memcpy(bytes.data(), entries.data(), bytes.size());
  return bytes;
}

namespace {

// The file of reference RefIndex, open for reading; IoError naming it when it cannot be.
std::ifstream OpenProbFile(const AnalysisResults& analysis, std::uint32_t RefIndex) {
  if (RefIndex >= analysis.ProbFiles.size())
    throw RangeError("reference " + std::to_string(RefIndex) + " has no probability file (" +
                     std::to_string(analysis.ProbFiles.size()) + " files known)");
  const std::string& name = analysis.ProbFiles[RefIndex];
  if (name.empty())
    throw IoError("reference " + std::to_string(RefIndex + 1) + " has no probability file name");
  RefuseNonFile(name);
  std::ifstream in(platform::PathFromUtf8(name), std::ios::binary);
  if (!in) throw IoError(FileMessage(name, "probability file cannot be opened"));
  return in;
}

[[noreturn]] void ThrowShortFile(const MosaicState& mosaic, const AnalysisResults& analysis,
                                 std::uint32_t RefIndex, std::size_t records) {
  throw IoError(FileMessage(analysis.ProbFiles[RefIndex],
                            "holds " + std::to_string(records) + " tile records where " +
                                std::to_string(mosaic.FPAtiles.size()) + " are needed"));
}

// `bytes` of `storage` that start on a page. Into a buffer a few bytes past a page, as a
// large allocation starts, the kernel copies out of the page cache five times slower
// (measured on AMD EPYC: 8, 16 and 24 bytes past a page slow, 0 or 32 and more not).
std::uint8_t* PageAligned(std::vector<std::uint8_t>& storage, std::size_t bytes) {
  constexpr std::size_t kPage = 4096;
  storage.resize(bytes + kPage);
  const std::size_t skip =
      (kPage - reinterpret_cast<std::uintptr_t>(storage.data()) % kPage) % kPage;
  return storage.data() + skip;
}

void CheckTileOnMap(const MosaicState& mosaic, const AnalysisResults& analysis,
                    const TileType& tile) {
  const int f = mosaic.FPAsize;
  if (tile.iZero + f > analysis.ProbMap.SizeX() || tile.jZero + f > analysis.ProbMap.SizeY())
    throw RangeError(FileMessage(tile.FPAfileName, "tile lies outside the probability map"));
}

}  // namespace

namespace {

// r² of Singles may come out a rounding above 1 for a pixel that fits exactly.
constexpr float kMaxProbability = 1.0f + 1e-4f;

bool InProbabilityRange(float v) {
  return v >= 0.f && v <= kMaxProbability;
}

[[noreturn]] void ThrowBadValue(const std::string& file, int fpaSize, std::size_t tile,
                                std::size_t entry, const std::string& what, float v) {
  const std::size_t f = static_cast<std::size_t>(std::max(fpaSize, 1));
  std::string text = std::isnan(v)   ? std::string("NaN")
                     : std::isinf(v) ? std::string(v > 0 ? "INF" : "-INF")
                                     : FormatGeneral(v, '.');
  throw RangeError(FileMessage(
      file, "tile record " + std::to_string(tile + 1) + ", pixel [" + std::to_string(entry / f) +
                "," + std::to_string(entry % f) + "]: " + what + " is " + text +
                (what == "a slope" ? ", not a finite number" : ", not from 0 to 1")));
}

// What value k of an entry (six r², six slopes, the score) is when v is none it may hold;
// nullptr when it is one. An r² or a slope may be NaN: the pipeline export reads those.
const char* BadProbValue(int k, float v) {
  if (k == 12) return InProbabilityRange(v) ? nullptr : "the score";
  if (k >= 6) return std::isinf(v) ? "a slope" : nullptr;
  return InProbabilityRange(v) || std::isnan(v) ? nullptr : "a squared correlation";
}

}  // namespace

namespace {

// The kind of each value of eight entries (13 floats each, see Records.h): eight entries
// are a whole number of vectors, so one pass over them checks each value by its kind
// with the same instructions for every lane.
constexpr int kValues = 13, kGroup = 8 * kValues;
struct ValueKinds {
  std::array<std::uint32_t, kGroup> R2{}, Slope{}, Score{};
  constexpr ValueKinds() {
    for (int i = 0; i < kGroup; ++i) {
      const int k = i % kValues;
      (k < 6 ? R2 : k < 12 ? Slope : Score)[static_cast<std::size_t>(i)] = ~0u;
    }
  }
};
constexpr ValueKinds kKinds;

// Whether a value of the entries may be wrong: the rules of BadProbValue without a
// branch a value (a report reads every value of every file, and the checks were most of
// its time); only the entries that fail are looked at again, to name the value.
bool AnyBadValue(const float* v) {
  std::uint32_t bad = 0;
#pragma omp simd reduction(| : bad)
  for (int i = 0; i < kGroup; ++i) {
    const float x = v[i];
    const std::uint32_t inRange = ((x >= 0.f) & (x <= kMaxProbability)) ? ~0u : 0u;
    const std::uint32_t nan = x != x ? ~0u : 0u;
    const std::uint32_t inf = std::fabs(x) == std::numeric_limits<float>::infinity() ? ~0u : 0u;
    bad |=
        (kKinds.R2[i] & ~(inRange | nan)) | (kKinds.Slope[i] & inf) | (kKinds.Score[i] & ~inRange);
  }
  return bad != 0;
}

}  // namespace

void CheckProbRecord(const std::uint8_t* data, int fpaSize, const std::string& file,
                     std::size_t tile) {
  const std::size_t entries = static_cast<std::size_t>(fpaSize) * fpaSize;
  static_assert(kProbabilityRecordSize == kValues * sizeof(float));
  std::size_t e = 0;
  for (; e + 8 <= entries; e += 8) {
    float v[kGroup];
    std::memcpy(v, data + e * kProbabilityRecordSize, sizeof v);
    if (AnyBadValue(v)) break;  // the entry-by-entry loop below names it
  }
  for (; e < entries; ++e) {
    float v[kValues];
    std::memcpy(v, data + e * kProbabilityRecordSize, sizeof v);
    for (int k = 0; k < kValues; ++k)
      if (const char* what = BadProbValue(k, v[k]))
        ThrowBadValue(file, fpaSize, tile, e, what, v[k]);
  }
}

void CheckProbScore(float score, int fpaSize, const std::string& file, std::size_t tile,
                    std::size_t entry) {
  if (!InProbabilityRange(score)) ThrowBadValue(file, fpaSize, tile, entry, "the score", score);
}

void LoadProbFile(const MosaicState& mosaic, AnalysisResults& analysis, std::uint32_t RefIndex) {
  std::ifstream in = OpenProbFile(analysis, RefIndex);
  const int f = mosaic.FPAsize;
  const std::size_t record = ProbRecordBytes(f);
  // The records are the entries' own bytes (see Records.h): a tile is copied into the
  // map a row at a time.
  std::vector<std::uint8_t> storage;
  std::uint8_t* const data = PageAligned(storage, record);
  const std::size_t row = static_cast<std::size_t>(f) * kProbabilityRecordSize;
  for (std::size_t t = 0; t < mosaic.FPAtiles.size(); ++t) {
    if (!in.read(reinterpret_cast<char*>(data), static_cast<std::streamsize>(record)))
      ThrowShortFile(mosaic, analysis, RefIndex, t);
    const TileType& tile = mosaic.FPAtiles[t];
    CheckTileOnMap(mosaic, analysis, tile);
    CheckProbRecord(data, f, analysis.ProbFiles[RefIndex], t);
    for (int i = 0; i < f; ++i)
      std::memcpy(analysis.ProbMap.Data() + analysis.ProbMap.Index(tile.iZero + i, tile.jZero),
                  data + static_cast<std::size_t>(i) * row, row);
  }
  // The last tile's entries (none read: all zero).
  analysis.ProbTile.assign(static_cast<std::size_t>(f) * f, ProbabilityType{});
  if (!mosaic.FPAtiles.empty() && record > 0) std::memcpy(analysis.ProbTile.data(), data, record);
}

void LoadProbScores(const MosaicState& mosaic, const AnalysisResults& analysis,
                    std::uint32_t RefIndex, float* scores, std::vector<std::uint8_t>& buffer,
                    bool wholeRecords) {
  std::ifstream in = OpenProbFile(analysis, RefIndex);
  const int f = mosaic.FPAsize;
  const std::size_t record = ProbRecordBytes(f);
  const std::size_t tiles = mosaic.FPAtiles.size();
  if (record == 0 || tiles == 0) return;
  // A read of about a megabyte: large enough that the calls cost nothing, small enough
  // to stay in the cache while its scores are picked out.
  const std::size_t perRead = std::max<std::size_t>(1, (std::size_t{1} << 20) / record);
  std::uint8_t* const data = PageAligned(buffer, perRead * record);
  constexpr std::size_t kScoreOffset = offsetof(ProbabilityType, meanProb);
  for (std::size_t t0 = 0; t0 < tiles; t0 += perRead) {
    const std::size_t want = std::min(perRead, tiles - t0);
    in.read(reinterpret_cast<char*>(data), static_cast<std::streamsize>(want * record));
    const std::size_t got = static_cast<std::size_t>(in.gcount()) / record;
    for (std::size_t k = 0; k < got; ++k) {
      const TileType& tile = mosaic.FPAtiles[t0 + k];
      CheckTileOnMap(mosaic, analysis, tile);
      if (wholeRecords) CheckProbRecord(data + k * record, f, analysis.ProbFiles[RefIndex], t0 + k);
      const std::uint8_t* src = data + k * record + kScoreOffset;
      for (int i = 0; i < f; ++i) {
        float* row = scores + analysis.ProbMap.Index(tile.iZero + i, tile.jZero);
        bool ok = true;
        for (int j = 0; j < f; ++j, src += kProbabilityRecordSize) {
          std::memcpy(row + j, src, sizeof(float));
          ok &= InProbabilityRange(row[j]);
        }
        if (!ok)
          for (int j = 0; j < f; ++j)
            CheckProbScore(row[j], f, analysis.ProbFiles[RefIndex], t0 + k,
                           static_cast<std::size_t>(i) * f + j);
      }
    }
    if (got < want) ThrowShortFile(mosaic, analysis, RefIndex, t0 + got);
  }
}

}  // namespace pelora
