// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The particle table's rows and the particle reports: the CSV report, the pixel
// export. Text is UTF-8 here; files are written in Windows-1252 (µ, ², ³ as the
// single bytes B5, B2, B3) with CR LF.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/Workspace.h"
#include "particles/ParticleChoice.h"

namespace pelora {

inline constexpr const char* kParticleCsvFilter =
    "Export particle data from the grid to a csv file (*.csv)|*.csv";
inline constexpr const char* kParticlePixelsFilter =
    "Export x,y coordinates of all particles to csv file (*.csv)|*.csv";

// The reference heading, or its group name when JoinParticlesInGroups is set.
std::string MaterialOf(const AnalysisSettings& settings, const ReferenceLibrary& library,
                       const aMPtype& mp);

using TableRow = std::array<std::string, 12>;
struct ParticleTable {
  TableRow Header;
  // Rows[k] is grid row k + 1; empty rows have empty cells.
  std::vector<TableRow> Rows;
  // The list index of the particle in each row, -1 for an empty row.
  std::vector<int> RowParticle;
  int RowCount() const { return static_cast<int>(Rows.size()) + 1; }
};
// `ShowParticles` as data: the header and the 12 cells of each row.
ParticleTable ShowParticles(const UserSettings& user, const MosaicState& mosaic,
                            const ReferenceLibrary& library, const ParticleState& particles,
                            ParticleChoice choice);

// A click on a table row: the particle, its best pixel (the new selected pixel), the
// zoom box around its pixels (10 pixels below, 9 above, kept on the map) and the cells
// the MP map shows: the box at 0, then the particle's pixels. nullopt for a row
// without a particle.
struct TableRowZoom {
  int Particle = -1;
  int MapX = 0, MapY = 0;
  int X0 = 0, X1 = 0, Y0 = 0, Y1 = 0;     // inclusive
  std::vector<std::array<int, 3>> Cells;  // x, y, value
};
std::optional<TableRowZoom> SelectTableRow(const AnalysisSettings& settings,
                                           const MosaicState& mosaic,
                                           const ParticleState& particles, ParticleChoice choice,
                                           int row);

// The particle CSV report: microplastic particles, then (with includeNatural) the natural ones.
std::string ParticleReportText(const UserSettings& user, const MosaicState& mosaic,
                               const ReferenceLibrary& library, const ParticleState& particles,
                               bool includeNatural);
void MakeCSVofMP(const UserSettings& user, const MosaicState& mosaic,
                 const ReferenceLibrary& library, const ParticleState& particles,
                 const std::string& path, bool includeNatural);

// "Export particle-xy": one line per pixel of every particle, an empty line after each particle.
std::string ParticlePixelsText(const UserSettings& user, const MosaicState& mosaic,
                               const ReferenceLibrary& library, const ParticleState& particles);
void ExportParticlePixels(const UserSettings& user, const MosaicState& mosaic,
                          const ReferenceLibrary& library, const ParticleState& particles,
                          const std::string& path);

// The report name batch processing uses: project folder, project name, "_Particles found.csv".
std::string BatchReportName(const std::string& projectFile);

}  // namespace pelora
