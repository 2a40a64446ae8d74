// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The particle data file (.pmp): a count, then one record per particle
//   RefIndex u32, GroupIndex u32, MP byte, maxP f32, maxX u32, maxY u32, nPixel i32,
//   x[N] i32, y[N] i32, xMean u32, yMean u32, MajorDim, MinorDim, FeretMin,
//   Volume, Mass f32, ParticleNumber u32, MPnumber i32            (61 + 8·N bytes, N = nPixel + 1)
// little-endian, no header. It is read against the mosaic and library in use.
#include <cstdint>
#include <string>
#include <vector>

#include "core/Host.h"
#include "core/Workspace.h"
#include "particles/ParticleChoice.h"

namespace pelora {

inline constexpr const char* kParticleFileFilter = "Particle data file (*.pmp)|*.pmp";

std::vector<std::uint8_t> EncodeParticles(const std::vector<aMPtype>& particles);
// IoError naming the file when a record is cut short, a pixel count is not positive
// or bytes follow the last record.
std::vector<aMPtype> DecodeParticles(const std::uint8_t* data, std::size_t size,
                                     const std::string& fileName);

// RangeError naming the particle when a pixel (or its best pixel or centre) lies outside
// the map, its reference is not in the library, its group is not a group of the library,
// its numbers do not fit the list, its score is not from 0 to 1 or a measure (dimensions,
// Feret diameter, volume, mass) is not a finite number of 0 or more.
void CheckParticlesFit(const MosaicState& mosaic, const ReferenceLibrary& library,
                       const std::vector<aMPtype>& particles, const std::string& fileName);

// Writes MPlist whole (atomically).
void SaveParticleFile(const ParticleState& particles, const std::string& path);

// Reads and checks the whole file, then replaces MPlist, rebuilds the max-fit map
// around the particles, marks their pixels, and measures them again. On any error
// the particle list and max-fit map stay as they were. The MP map is then drawn
// with ParticleMapCells for `whatToShow`: `mapShown` is set and `shownChoice` becomes it.
void LoadParticleFile(const MosaicState& mosaic, const ReferenceLibrary& library,
                      AnalysisResults& analysis, ParticleState& particles, const std::string& path,
                      ParticleChoice whatToShow, bool& mapShown, std::int32_t& shownChoice);

// The window commands: their dialogs, then the above. False when cancelled.
// The save proposes "<project>-particles.pmp" in the project's folder.
bool SaveMPSpeedButtonClick(const ParticleState& particles, const ProjectState& project,
                            Host& host);
bool LoadMPSpeedButtonClick(const MosaicState& mosaic, const ReferenceLibrary& library,
                            AnalysisResults& analysis, ParticleState& particles, Host& host,
                            ParticleChoice whatToShow, bool& mapShown, std::int32_t& shownChoice);

}  // namespace pelora
