// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Known particles, the truth a run of the pipeline is validated against. The file is CSV
// (UTF-8 or Windows-1252, LF or CR LF), its first line the header, one particle a line:
//
//   particle_id,polymer,pixels
//   7,pe,10:12 11:12 10:13
//
// particle_id: any text without a comma, unique in the file; polymer: a group or heading of the
// library, or a polymer's full name ("Polyethylene"); pixels: the particle's map pixels as x:y,
// separated by blanks (x and y as the particle file counts them, 0 at the map's first column
// and row). Blank lines are skipped.
#include <string>
#include <utility>
#include <vector>

namespace pelora {

struct TruthParticle {
  std::string Id;
  std::string Polymer;
  std::vector<std::pair<int, int>> Pixels;  // map x, y
};

inline constexpr const char* kTruthHeader = "particle_id,polymer,pixels";

// ConvertError naming the file and line for a bad row, a repeated id or pixel, or a header that
// is not kTruthHeader; IoError when it cannot be read.
std::vector<TruthParticle> ReadTruthFile(const std::string& path);
// The file's text, header first (CR LF).
std::string TruthFileText(const std::vector<TruthParticle>& particles);
// Written whole under a temporary name and renamed into place; IoError when it cannot be.
void WriteTruthFile(const std::string& path, const std::vector<TruthParticle>& particles);

}  // namespace pelora
