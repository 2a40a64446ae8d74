// SPDX-License-Identifier: GPL-3.0-or-later
#include "particles/ParticleReport.h"

#include <algorithm>

#include "core/BinaryIO.h"
#include "core/CsvText.h"
#include "core/NumberFormat.h"
#include "core/Paths.h"
#include "core/TextFile.h"
#include "particles/MapCells.h"

namespace pelora {

namespace {

// The unit texts of the window use the Greek mu; the files carry the micro sign.
const std::string kMu = "\u03BC";
const std::string kMicro = "\u00B5";
const std::string kSquare = "\u00B2";
const std::string kCube = "\u00B3";

std::string Join(const std::vector<std::string>& fields, char sep) {
  std::string s;
  for (std::size_t k = 0; k < fields.size(); ++k) {
    if (k) s += sep;
    s += fields[k];
  }
  return s;
}

struct Derived {
  double count, area, major, minor, feret, volume, mass, cx, cy;
};

Derived DerivedValues(const MosaicState& mosaic, const aMPtype& mp) {
  const double res = mosaic.FPAresolution;
  Derived d;
  d.count = static_cast<double>(mp.x.size());
  d.area = d.count * res * res;
  d.major = static_cast<double>(mp.MajorDim) * res;
  d.minor = static_cast<double>(mp.MinorDim) * res;
  d.feret = static_cast<double>(mp.FeretMin) * res;
  d.volume = mp.Volume;
  d.mass = static_cast<double>(mp.Mass) * 0.001;
  d.cx = static_cast<double>(mp.xMean) * res;
  d.cy = static_cast<double>(mp.yMean) * res;
  return d;
}

std::string Centre(double x, double y, char between, char sep) {
  return "[" + FormatFixed(x, 0, sep) + between + FormatFixed(y, 0, sep) + "]";
}

std::string MaterialHeader(const AnalysisSettings& settings) {
  return settings.JoinParticlesInGroups ? "Group" : "Material";
}

}  // namespace

std::string MaterialOf(const AnalysisSettings& settings, const ReferenceLibrary& library,
                       const aMPtype& mp) {
  if (mp.RefIndex >= library.RefSpec.size()) return std::string();
  const RefSpecType& ref = library.RefSpec[mp.RefIndex];
  return settings.JoinParticlesInGroups ? ref.Group : ref.Heading;
}

ParticleTable ShowParticles(const UserSettings& user, const MosaicState& mosaic,
                            const ReferenceLibrary& library, const ParticleState& particles,
                            ParticleChoice choice) {
  const char sep = user.Format.DecimalSeparator;
  const char s = sep == '.' ? ';' : ',';
  const bool onlyMP = choice == ParticleChoice::OnlyMP;
  ParticleTable t;
  t.Header = {"Identifier",
              "Coord. [pixels]",
              "Coord. [" + kMu + "m]",
              MaterialHeader(user.Settings),
              "Max score [-]",
              "No. of pixels [-]",
              "Area on map [" + kMu + "m" + kSquare + "]",
              "Major dim [" + kMu + "m]",
              "Minor dim [" + kMu + "m]",
              "Feret min [" + kMu + "m]",
              "Volume [" + kMu + "m" + kCube + "]",
              "Mass [ng]"};
  auto row = [&](const aMPtype& mp, const std::string& id) {
    const Derived d = DerivedValues(mosaic, mp);
    return TableRow{id,
                    Centre(mp.xMean, mp.yMean, s, sep),
                    Centre(d.cx, d.cy, s, sep),
                    MaterialOf(user.Settings, library, mp),
                    FormatFixed(mp.maxP, 3, sep),
                    std::to_string(mp.x.size()),
                    FormatFixed(d.area, 1, sep),
                    FormatFixed(d.major, 1, sep),
                    FormatFixed(d.minor, 1, sep),
                    FormatFixed(d.feret, 1, sep),
                    FormatFixed(d.volume, onlyMP ? 3 : 0, sep),
                    FormatFixed(d.mass, onlyMP ? 5 : 3, sep)};
  };
  if (onlyMP) {
    int last = 0;
    for (const aMPtype& mp : particles.MPlist)
      if (mp.MP && mp.MPnumber >= 0) last = std::max(last, mp.MPnumber + 1);
    const std::size_t rows = static_cast<std::size_t>(std::max(last, 1));
    t.Rows.assign(rows, TableRow{});
    t.RowParticle.assign(rows, -1);
    for (std::size_t j = 0; j < particles.MPlist.size(); ++j) {
      const aMPtype& mp = particles.MPlist[j];
      if (!mp.MP || mp.MPnumber < 0) continue;
      t.Rows[static_cast<std::size_t>(mp.MPnumber)] =
          row(mp, "MP_" + std::to_string(mp.MPnumber + 1));
      t.RowParticle[static_cast<std::size_t>(mp.MPnumber)] = static_cast<int>(j);
    }
  } else {
    int mpCount = 0, naturalCount = 0;
    for (std::size_t j = 0; j < particles.MPlist.size(); ++j) {
      const aMPtype& mp = particles.MPlist[j];
      const std::string id =
          mp.MP ? "MP_" + std::to_string(++mpCount) : "Natural_" + std::to_string(++naturalCount);
      t.Rows.push_back(row(mp, id));
      t.RowParticle.push_back(static_cast<int>(j));
    }
    t.Rows.push_back(TableRow{});
    t.RowParticle.push_back(-1);
  }
  return t;
}

std::optional<TableRowZoom> SelectTableRow(const AnalysisSettings& settings,
                                           const MosaicState& mosaic,
                                           const ParticleState& particles, ParticleChoice choice,
                                           int row) {
  int particle = -1;
  if (choice == ParticleChoice::AllParticles) {
    if (row >= 1 && static_cast<std::size_t>(row) <= particles.MPlist.size()) particle = row - 1;
  } else {
    for (std::size_t j = 0; j < particles.MPlist.size(); ++j)
      if (particles.MPlist[j].MP && particles.MPlist[j].MPnumber + 1 == row)
        particle = static_cast<int>(j);
  }
  if (particle < 0) return std::nullopt;
  const aMPtype& mp = particles.MPlist[static_cast<std::size_t>(particle)];
  if (mp.x.empty()) return std::nullopt;
  TableRowZoom z;
  z.Particle = particle;
  z.MapX = static_cast<int>(mp.maxX);
  z.MapY = static_cast<int>(mp.maxY);
  z.X0 = *std::min_element(mp.x.begin(), mp.x.end());
  z.X1 = *std::max_element(mp.x.begin(), mp.x.end());
  z.Y0 = *std::min_element(mp.y.begin(), mp.y.end());
  z.Y1 = *std::max_element(mp.y.begin(), mp.y.end());
  z.X0 = z.X0 <= 9 ? 0 : z.X0 - 10;
  z.Y0 = z.Y0 <= 9 ? 0 : z.Y0 - 10;
  z.X1 = z.X1 < mosaic.MosaicMaxM - 9 ? z.X1 + 9 : mosaic.MosaicMaxM - 1;
  z.Y1 = z.Y1 < mosaic.MosaicMaxN - 9 ? z.Y1 + 9 : mosaic.MosaicMaxN - 1;
  for (int x = z.X0; x <= z.X1; ++x)
    for (int y = z.Y0; y <= z.Y1; ++y) z.Cells.push_back({x, y, 0});
  const int v = ParticleCellValue(settings, mp);
  for (std::size_t k = 0; k < mp.x.size() && k < mp.y.size(); ++k)
    z.Cells.push_back({mp.x[k], mp.y[k], v});
  return z;
}

std::string ParticleReportText(const UserSettings& user, const MosaicState& mosaic,
                               const ReferenceLibrary& library, const ParticleState& particles,
                               bool includeNatural) {
  const char sep = user.Format.DecimalSeparator;
  const char S = sep == ',' ? ';' : ',';
  const char C = sep == ',' ? ',' : '.';
  TextWriter w;
  w.Line(Join({"Identifier", "Coord. [pixels]", "Coord. [" + kMicro + "m]", "Max score",
               MaterialHeader(user.Settings), "No. of pixels [-]",
               "Area on map [" + kMicro + "m" + kSquare + "]", "Major dim [" + kMicro + "m]",
               "Minor dim [" + kMicro + "m]", "Feret min [" + kMicro + "m]",
               "Volume [" + kMicro + "m" + kCube + "]", "Mass [ng]"},
              S));
  auto line = [&](const aMPtype& mp, const std::string& id) {
    const Derived d = DerivedValues(mosaic, mp);
    w.Line(Join(
        {id, Centre(mp.xMean, mp.yMean, C, sep), Centre(d.cx, d.cy, C, sep),
         FormatFixed(mp.maxP, 3, sep), CsvText(MaterialOf(user.Settings, library, mp)),
         std::to_string(mp.x.size()), FormatFixed(d.area, 1, sep), FormatFixed(d.major, 1, sep),
         FormatFixed(d.minor, 1, sep), FormatFixed(d.feret, 1, sep), FormatFixed(d.volume, 3, sep),
         FormatFixed(d.mass, 5, sep)},
        S));
  };
  int n = 0;
  for (const aMPtype& mp : particles.MPlist)
    if (mp.MP) line(mp, "MP_" + std::to_string(++n));
  if (includeNatural) {
    n = 0;
    for (const aMPtype& mp : particles.MPlist)
      if (!mp.MP) line(mp, "Natural_" + std::to_string(++n));
  }
  return w.Text();
}

void MakeCSVofMP(const UserSettings& user, const MosaicState& mosaic,
                 const ReferenceLibrary& library, const ParticleState& particles,
                 const std::string& path, bool includeNatural) {
  WriteFileAtomic(
      path, Utf8ToCp1252(ParticleReportText(user, mosaic, library, particles, includeNatural)));
}

std::string ParticlePixelsText(const UserSettings& user, const MosaicState& mosaic,
                               const ReferenceLibrary& library, const ParticleState& particles) {
  const char sep = user.Format.DecimalSeparator;
  const char S = CsvSeparator(sep);
  const double res = mosaic.FPAresolution;
  TextWriter w;
  w.Line(Join({"Material group", "Material group", "MP or not", "No of pixels",
               "Area on map [" + kMicro + "m" + kSquare + "]", "Major dimension [" + kMicro + "m]",
               "Minor dimension [" + kMicro + "m]", "Volume [" + kMicro + "m" + kCube + "]",
               "Mass [ng]", "x [pixel]", "y [pixel]", "x [" + kMicro + "m]", "y [" + kMicro + "m]"},
              S));
  for (const aMPtype& mp : particles.MPlist) {
    const Derived d = DerivedValues(mosaic, mp);
    const std::vector<std::string> common = {CsvText(MaterialOf(user.Settings, library, mp)),
                                             std::to_string(mp.GroupIndex),
                                             mp.MP ? "True" : "False",
                                             std::to_string(mp.x.size()),
                                             FormatGeneral(d.area, sep),
                                             FormatGeneral(d.major, sep),
                                             FormatGeneral(d.minor, sep),
                                             FormatGeneral(d.volume, sep),
                                             FormatGeneral(d.mass, sep)};
    for (std::size_t k = 0; k < mp.x.size() && k < mp.y.size(); ++k) {
      std::vector<std::string> f = common;
      f.push_back(std::to_string(mp.x[k]));
      f.push_back(std::to_string(mp.y[k]));
      f.push_back(FormatGeneral(mp.x[k] * res, sep));
      f.push_back(FormatGeneral(mp.y[k] * res, sep));
      w.Line(Join(f, S));
    }
    w.Line("");
  }
  return w.Text();
}

void ExportParticlePixels(const UserSettings& user, const MosaicState& mosaic,
                          const ReferenceLibrary& library, const ParticleState& particles,
                          const std::string& path) {
  WriteFileAtomic(path, Utf8ToCp1252(ParticlePixelsText(user, mosaic, library, particles)));
}

std::string BatchReportName(const std::string& projectFile) {
  return FolderOf(projectFile) + StemOf(projectFile) + "_Particles found.csv";
}

}  // namespace pelora
