#include "analysis/ProbabilityFile.h"

#include <algorithm>
#include <cstring>
#include <fstream>

#include "core/BinaryIO.h"
#include "core/Checks.h"
#include "core/Paths.h"

namespace pelora {

std::string ProbFileName(const Workspace& ws, std::uint32_t refIndex) {
  std::string folder = ws.FPAtiles.empty() ? std::string() : FolderOf(ws.FPAtiles[0].FPAfileName);
  return folder + "Prob" + std::to_string(refIndex) + ".prp";
}

std::string ProjectProbFileName(const std::string& currentPath, const std::string& projectFile,
                                std::uint32_t refIndex) {
  return FolderOf(currentPath) + StemOf(projectFile) + "Prob" + std::to_string(refIndex) + ".prp";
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

void LoadProbFile(Workspace& ws, std::uint32_t rsC) {
  if (rsC >= ws.ProbFiles.size())
    throw RangeError("reference " + std::to_string(rsC) + " has no probability file (" +
                     std::to_string(ws.ProbFiles.size()) + " files known)");
  const std::string& name = ws.ProbFiles[rsC];
  const int f = ws.FPAsize;
  const std::size_t record = ProbRecordBytes(f);
  if (name.empty())
    throw IoError("reference " + std::to_string(rsC + 1) + " has no probability file name");
  RefuseNonFile(name);
  std::ifstream in(name, std::ios::binary);
  if (!in) throw IoError(FileMessage(name, "probability file cannot be opened"));
  // The records are the entries' own bytes (see Records.h): a tile is copied into the
  // map a row at a time.
  std::vector<ProbabilityType> buffer(static_cast<std::size_t>(f) * f);
  for (std::size_t t = 0; t < ws.FPAtiles.size(); ++t) {
    if (!in.read(reinterpret_cast<char*>(buffer.data()), static_cast<std::streamsize>(record)))
      throw IoError(FileMessage(name, "holds " + std::to_string(t) + " tile records where " +
                                          std::to_string(ws.FPAtiles.size()) + " are needed"));
    const TileType& tile = ws.FPAtiles[t];
    if (tile.iZero + f > ws.ProbMap.SizeX() || tile.jZero + f > ws.ProbMap.SizeY())
      throw RangeError(FileMessage(tile.FPAfileName, "tile lies outside the probability map"));
    for (int i = 0; i < f; ++i)
      std::copy_n(buffer.data() + static_cast<std::size_t>(i) * f, f,
                  ws.ProbMap.Data() + ws.ProbMap.Index(tile.iZero + i, tile.jZero));
  }
  ws.ProbTile = std::move(buffer);  // the last tile's entries
}

}  // namespace pelora
