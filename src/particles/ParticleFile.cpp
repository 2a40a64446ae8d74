// SPDX-License-Identifier: GPL-3.0-or-later
#include "particles/ParticleFile.h"

#include <cmath>
#include <limits>
#include <utility>

#include "core/BinaryIO.h"
#include "core/Errors.h"
#include "core/NumberFormat.h"
#include "core/ProjectDialogs.h"
#include "particles/MaxFitMap.h"
#include "particles/MeasureMP.h"

namespace pelora {

std::vector<std::uint8_t> EncodeParticles(const std::vector<aMPtype>& particles) {
  ByteWriter w;
  w.U32(static_cast<std::uint32_t>(particles.size()));
  for (const aMPtype& mp : particles) {
    // The file stores the pixel count less one and reads back that many of each
    // coordinate: a particle without pixels or with unequal lists has no such record.
    const std::size_t n = mp.x.size();
    if (n == 0 || mp.y.size() != n ||
        n > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
      throw RangeError("particle " + std::to_string(mp.ParticleNumber) + " holds " +
                       std::to_string(n) + " x and " + std::to_string(mp.y.size()) +
                       " y coordinates, not one of each per pixel");
    w.U32(mp.RefIndex);
    w.U32(mp.GroupIndex);
    w.Bool(mp.MP);
    w.F32(mp.maxP);
    w.U32(mp.maxX);
    w.U32(mp.maxY);
    w.I32(static_cast<std::int32_t>(n) - 1);
    for (std::size_t k = 0; k < n; ++k) w.I32(mp.x[k]);
    for (std::size_t k = 0; k < n; ++k) w.I32(mp.y[k]);
    w.U32(mp.xMean);
    w.U32(mp.yMean);
    w.F32(mp.MajorDim);
    w.F32(mp.MinorDim);
    w.F32(mp.FeretMin);
    w.F32(mp.Volume);
    w.F32(mp.Mass);
    w.U32(mp.ParticleNumber);
    w.I32(mp.MPnumber);
  }
  return w.Take();
}

std::vector<aMPtype> DecodeParticles(const std::uint8_t* data, std::size_t size,
                                     const std::string& fileName) {
  ByteReader r(data, size, fileName);
  const std::uint32_t count = r.U32();
  // Every record needs at least 69 bytes: a count beyond that is no particle file.
  if (count > r.Left() / 69)
    throw IoError(FileMessage(fileName, "holds " + std::to_string(size) + " bytes, too few for " +
                                            std::to_string(count) + " particles"));
  std::vector<aMPtype> list(count);
  for (std::uint32_t p = 0; p < count; ++p) {
    aMPtype& mp = list[p];
    mp.RefIndex = r.U32();
    mp.GroupIndex = r.U32();
    const std::uint8_t flag = r.U8();
    if (flag > 1)
      throw IoError(FileMessage(fileName, "particle " + std::to_string(p) + ": microplastic flag " +
                                              std::to_string(flag) + " at byte " +
                                              std::to_string(r.Pos() - 1) + " is neither 0 nor 1"));
    mp.MP = flag == 1;
    mp.maxP = r.F32();
    mp.maxX = r.U32();
    mp.maxY = r.U32();
    const std::int32_t lastPixel = r.I32();
    if (lastPixel < 0 || static_cast<std::uint64_t>(lastPixel) + 1 > r.Left() / 8)
      throw IoError(FileMessage(
          fileName, "particle " + std::to_string(p) + ": pixel count " +
                        std::to_string(static_cast<long long>(lastPixel) + 1) + " at byte " +
                        std::to_string(r.Pos() - 4) + " does not fit the file"));
    const std::size_t n = static_cast<std::size_t>(lastPixel) + 1;
    mp.x.resize(n);
    mp.y.resize(n);
    for (std::size_t k = 0; k < n; ++k) mp.x[k] = r.I32();
    for (std::size_t k = 0; k < n; ++k) mp.y[k] = r.I32();
    mp.xMean = r.U32();
    mp.yMean = r.U32();
    mp.MajorDim = r.F32();
    mp.MinorDim = r.F32();
    mp.FeretMin = r.F32();
    mp.Volume = r.F32();
    mp.Mass = r.F32();
    mp.ParticleNumber = r.U32();
    mp.MPnumber = r.I32();
  }
  if (r.Left() != 0)
    throw IoError(FileMessage(fileName, std::to_string(r.Left()) + " bytes follow the last of " +
                                            std::to_string(count) + " particle records"));
  return list;
}

namespace {

std::string Value(float v) {
  return std::isnan(v)   ? std::string("NaN")
         : std::isinf(v) ? std::string(v > 0 ? "INF" : "-INF")
                         : FormatGeneral(v, '.');
}

}  // namespace

void CheckParticlesFit(const MosaicState& mosaic, const ReferenceLibrary& library,
                       const std::vector<aMPtype>& particles, const std::string& fileName) {
  auto fail = [&](std::size_t p, const std::string& what) {
    throw RangeError(FileMessage(fileName, "particle " + std::to_string(p) + ": " + what));
  };
  auto onMap = [&](long long x, long long y) {
    return x >= 0 && y >= 0 && x < mosaic.MosaicMaxM && y < mosaic.MosaicMaxN;
  };
  const std::string map =
      std::to_string(mosaic.MosaicMaxM) + " x " + std::to_string(mosaic.MosaicMaxN);
  for (std::size_t p = 0; p < particles.size(); ++p) {
    const aMPtype& mp = particles[p];
    if (mp.RefIndex >= library.RefSpec.size())
      fail(p, "reference " + std::to_string(mp.RefIndex) + " is not in the library of " +
                  std::to_string(library.RefSpec.size()) + " references");
    if (!library.RefSpecGroup.empty() ? mp.GroupIndex >= library.RefSpecGroup.size()
                                      : mp.GroupIndex != 0)
      fail(p, "group " + std::to_string(mp.GroupIndex) + " is not in the library of " +
                  std::to_string(library.RefSpecGroup.size()) + " groups");
    for (std::size_t k = 0; k < mp.x.size(); ++k)
      if (!onMap(mp.x[k], mp.y[k]))
        fail(p, "pixel [" + std::to_string(mp.x[k]) + ", " + std::to_string(mp.y[k]) +
                    "] lies outside the map of " + map);
    // A score or measure that is not a number would pass into every sum and report.
    if (!(mp.maxP >= 0.f && mp.maxP <= 1.0f + 1e-4f))
      fail(p, "score " + Value(mp.maxP) + " is not from 0 to 1");
    const std::pair<const char*, float> measures[] = {{"major dimension", mp.MajorDim},
                                                      {"minor dimension", mp.MinorDim},
                                                      {"Feret diameter", mp.FeretMin},
                                                      {"volume", mp.Volume},
                                                      {"mass", mp.Mass}};
    for (const auto& [name, v] : measures)
      if (!(std::isfinite(v) && v >= 0.f))
        fail(p, std::string(name) + " " + Value(v) + " is not a finite number of 0 or more");
    if (!onMap(mp.xMean, mp.yMean))
      fail(p, "centre [" + std::to_string(mp.xMean) + ", " + std::to_string(mp.yMean) +
                  "] lies outside the map of " + map);
    if (!onMap(mp.maxX, mp.maxY))
      fail(p, "best pixel [" + std::to_string(mp.maxX) + ", " + std::to_string(mp.maxY) +
                  "] lies outside the map of " + map);
    if (mp.ParticleNumber >= particles.size())
      fail(p, "number " + std::to_string(mp.ParticleNumber) + " is not below the count " +
                  std::to_string(particles.size()));
    if (mp.MPnumber < -1 || mp.MPnumber >= static_cast<long long>(particles.size()))
      fail(p, "microplastic number " + std::to_string(mp.MPnumber) + " does not fit the count " +
                  std::to_string(particles.size()));
  }
}

void SaveParticleFile(const ParticleState& particles, const std::string& path) {
  WriteFileAtomic(path, EncodeParticles(particles.MPlist));
}

void LoadParticleFile(const MosaicState& mosaic, const ReferenceLibrary& library,
                      AnalysisResults& analysis, ParticleState& particles, const std::string& path,
                      ParticleChoice whatToShow, bool& mapShown, std::int32_t& shownChoice) {
  const std::vector<std::uint8_t> bytes = ReadWholeFile(path);
  std::vector<aMPtype> list = DecodeParticles(bytes.data(), bytes.size(), path);
  CheckParticlesFit(mosaic, library, list, path);

  std::vector<aMPtype> oldList = std::move(particles.MPlist);
  std::vector<MFshortType> oldMaxFit = std::move(particles.MaxFit);
  Map2D<std::int32_t> oldIndex = std::move(particles.MaxFitIndex);
  particles.MPlist = std::move(list);
  try {
    SetMaxFitArray(mosaic, library, analysis, particles);
  } catch (...) {
    particles.MPlist = std::move(oldList);
    particles.MaxFit = std::move(oldMaxFit);
    particles.MaxFitIndex = std::move(oldIndex);
    throw;
  }
  particles.CurrentMP = -1;
  for (const aMPtype& mp : particles.MPlist)
    for (std::size_t k = 0; k < mp.x.size(); ++k)
      if (MFshortType* e = MaxFitEntryAt(particles, mp.x[k], mp.y[k]))
        e->ParticleNumber = static_cast<std::int32_t>(mp.ParticleNumber);
  mapShown = true;
  shownChoice = static_cast<std::int32_t>(whatToShow);
  MeasureMP(mosaic, library, particles, MeasureScope::AllParticles);
}

bool SaveMPSpeedButtonClick(const ParticleState& particles, const ProjectState& project,
                            Host& host) {
  FileDialog d = DialogForProjectFile(project, "Save the particles", "particles", "pmp");
  d.Filter = kParticleFileFilter;
  const auto path = host.SaveFile(d);
  if (!path) return false;
  host.SetBusy(true);
  host.ProcessEvents();
  try {
    SaveParticleFile(particles, *path);
  } catch (...) {
    host.SetBusy(false);
    throw;
  }
  host.SetBusy(false);
  return true;
}

bool LoadMPSpeedButtonClick(const MosaicState& mosaic, const ReferenceLibrary& library,
                            AnalysisResults& analysis, ParticleState& particles, Host& host,
                            ParticleChoice whatToShow, bool& mapShown, std::int32_t& shownChoice) {
  FileDialog d;
  d.Title = "Load particles from a particle file";
  d.Filter = kParticleFileFilter;
  const auto files = host.OpenFiles(d);
  if (files.empty() || !FileExists(files[0])) return false;
  host.SetBusy(true);
  host.ProcessEvents();
  try {
    LoadParticleFile(mosaic, library, analysis, particles, files[0], whatToShow, mapShown,
                     shownChoice);
  } catch (...) {
    host.SetBusy(false);
    throw;
  }
  host.SetBusy(false);
  return true;
}

}  // namespace pelora
