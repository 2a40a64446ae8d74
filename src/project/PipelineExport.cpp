// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/PipelineExport.h"

#include <cmath>
#include <cstdio>
#include <fstream>

#include "analysis/ProbabilityFile.h"
#include "core/Checks.h"
#include "core/CsvText.h"
#include "core/Errors.h"
#include "core/Map2D.h"
#include "core/NumberFormat.h"
#include "core/ProjectDialogs.h"
#include "core/TextFile.h"
#include "core/platform/Platform.h"

namespace pelora {
namespace {

// A best value that is not a number gives way to any later value, but a later
// not-a-number never displaces a real fit; equal values keep the lower index.
void Replace(bool first, float value, std::uint16_t id, float& best, std::uint16_t& bestId) {
  if (first || (!std::isnan(value) && (value > best || std::isnan(best)))) {
    best = value;
    bestId = id;
  }
}

// Reads one probability file record by record and folds its first-range raw and
// first-derivative r² into the best maps.
void FoldReference(const MosaicState& mosaic, const AnalysisResults& analysis, std::uint32_t ref,
                   bool first, Map2D<float>& g1, Map2D<float>& g2, Map2D<std::uint16_t>& d1,
                   Map2D<std::uint16_t>& d2) {
  const std::string& file = analysis.ProbFiles.at(ref);
  RefuseNonFile(file);
  std::ifstream in(platform::PathFromUtf8(file), std::ios::binary);
  if (!in) throw IoError("'" + file + "': cannot open the probability file");
  const int F = mosaic.FPAsize;
  const std::size_t recordBytes = ProbRecordBytes(F);
  std::vector<std::uint8_t> record(recordBytes);
  const auto id = static_cast<std::uint16_t>(ref);
  for (std::size_t t = 0; t < mosaic.FPAtiles.size(); ++t) {
    in.read(reinterpret_cast<char*>(record.data()), static_cast<std::streamsize>(recordBytes));
    if (static_cast<std::size_t>(in.gcount()) != recordBytes)
      throw IoError("'" + file + "': holds " + std::to_string(t) + " tile records, " +
                    std::to_string(mosaic.FPAtiles.size()) + " tiles are loaded");
    const TileType& tile = mosaic.FPAtiles[t];
    CheckProbRecord(record.data(), F, file, t);
    for (int a = 0; a < F; ++a) {
      for (int b = 0; b < F; ++b) {
        const int x = tile.iZero + a, y = tile.jZero + b;
        if (x < 0 || y < 0 || x >= mosaic.MosaicMaxM || y >= mosaic.MosaicMaxN) continue;
        const ProbabilityType p = DecodeProbability(
            record.data() + (static_cast<std::size_t>(a) * F + b) * kProbabilityRecordSize);
        const float raw = p.rPearson[0][0], d = p.rPearson[0][1];
        Replace(first, raw, id, g1.At(x, y), d1.At(x, y));
        Replace(first, d, id, g2.At(x, y), d2.At(x, y));
      }
    }
  }
}

std::string Fixed6(float v) {
  return std::isnan(v) ? std::string("NaN") : FormatFixed(v, 6, '.');
}

std::string Heading(const ReferenceLibrary& library, std::uint16_t i) {
  return i < library.RefSpec.size() ? CsvText(library.RefSpec[i].Heading) : std::string();
}

}  // namespace

bool WritePipelineExport(const MosaicState& mosaic, const ReferenceLibrary& library,
                         const AnalysisResults& analysis, const ProcessControl& process, Host& host,
                         const std::string& path) {
  host.SetBusy(true);
  struct Idle {
    Host& h;
    ~Idle() { h.SetBusy(false); }
  } idle{host};
  const int M = mosaic.MosaicMaxM, N = mosaic.MosaicMaxN;
  Map2D<float> g1(M, N, 0.f), g2(M, N, 0.f);
  Map2D<std::uint16_t> d1(M, N, 0), d2(M, N, 0);
  bool first = true;
  for (std::uint32_t i = 0; i < library.RefSpectraCount; ++i) {
    if (i >= library.RefSpecChecked.size() || !library.RefSpecChecked[i]) continue;
    host.ProcessEvents();
    if (process.AbortProcess) return false;
    FoldReference(mosaic, analysis, i, first, g1, g2, d1, d2);
    first = false;
  }
  TextWriter w;
  w.Line("x;y;g1;p1;DatabaseID1;g2;p2;DatabaseID2");
  // Six decimals with a point whatever the user's separator: the pipeline reads it so.
  for (int x = 0; x < M; ++x) {
    for (int y = 0; y < N; ++y) {
      w.Line(std::to_string(x) + ";" + std::to_string(y) + ";" + Fixed6(g1.At(x, y)) + ";" +
             Heading(library, d1.At(x, y)) + ";" + std::to_string(d1.At(x, y)) + ";" +
             Fixed6(g2.At(x, y)) + ";" + Heading(library, d2.At(x, y)) + ";" +
             std::to_string(d2.At(x, y)));
    }
  }
  w.Save(path);
  return true;
}

void ChooseAndWritePipelineExport(const MosaicState& mosaic, const ReferenceLibrary& library,
                                  const AnalysisResults& analysis, const ProjectState& project,
                                  const ProcessControl& process, Host& host) {
  FileDialog d =
      DialogForProjectFile(project, "Export the pipeline data as CSV", "pipeline", "csv");
  d.Filter = "Save pipeline data to csv file (*.csv)|*.csv";
  d.DefaultExt = ".csv";
  const auto path = host.SaveFile(d);
  if (!path) return;
  WritePipelineExport(mosaic, library, analysis, process, host, *path);
}

}  // namespace pelora
