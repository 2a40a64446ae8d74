// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/EnviProbabilityMaps.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "analysis/ProbabilityFile.h"
#include "core/Errors.h"
#include "core/NumberFormat.h"
#include "core/Paths.h"
#include "core/TempFiles.h"
#include "core/platform/Platform.h"
#include "particles/ProbScoreQueue.h"
#include "reports/SampleMetadata.h"
#include "tiles/MachineData.h"

namespace pelora {

EnviMapBox ActiveMapBox(const MosaicState& mosaic) {
  const int f = mosaic.FPAsize;
  return {mosaic.ActiveMmin * f, (mosaic.ActiveMmax + 1) * f, mosaic.ActiveNmin * f,
          (mosaic.ActiveNmax + 1) * f};
}

EnviMapPlace MapPlaceOf(const MosaicState& mosaic, const EnviMapBox& box) {
  // Pixel centres lie on whole multiples of the pixel size, so the image's upper-left corner
  // is half a pixel left of its first column and above its top row (the largest y).
  const double res = mosaic.FPAresolution;
  return {(box.X0 - 0.5) * res, (box.Y1 - 0.5) * res, res};
}

std::string EnviHeaderText(int samples, int lines, const std::vector<std::string>& bandNames,
                           const std::string& description, const EnviMapPlace& place) {
  std::string names;
  for (const std::string& n : bandNames) {
    std::string clean = n;
    for (char& c : clean)
      if (c == ',' || c == '{' || c == '}' || c == '\r' || c == '\n') c = '_';
    names += (names.empty() ? "" : ", ") + clean;
  }
  std::string d = description;
  for (char& c : d)
    if (c == '{' || c == '}' || c == '\r' || c == '\n') c = '_';
  const auto number = [](double v) { return FormatGeneralDigits(v, 15, '.'); };
  return "ENVI\n"
         "description = {" +
         d +
         "}\n"
         "samples = " +
         std::to_string(samples) +
         "\n"
         "lines = " +
         std::to_string(lines) +
         "\n"
         "bands = " +
         std::to_string(bandNames.size()) +
         "\n"
         "header offset = 0\n"
         "file type = ENVI Standard\n"
         "data type = 4\n"
         "interleave = bsq\n"
         "byte order = 0\n"
         "band names = {" +
         names +
         "}\n"
         "map info = {Arbitrary, 1, 1, " +
         number(place.Left) + ", " + number(place.Top) + ", " + number(place.PixelSize) + ", " +
         number(place.PixelSize) +
         ", units=Micrometers}\n"
         "data ignore value = " +
         number(kEnviIgnoreValue) + "\n";
}

Map2D<std::uint8_t> MeasuredCells(const MosaicState& mosaic) {
  Map2D<std::uint8_t> cells(std::max(0, mosaic.MosaicMaxM), std::max(0, mosaic.MosaicMaxN), 0);
  for (const TileType& t : mosaic.FPAtiles) {
    if (!IsActiveTile(mosaic, t)) continue;
    const TileExtent e = MeasuredExtentOf(mosaic, t);
    for (int i = 0; i < e.I; ++i)
      for (int j = 0; j < e.J; ++j) {
        const long x = t.iZero + i, y = t.jZero + j;
        if (cells.Contains(x, y) && mosaic.OverviewMap.Contains(x, y) &&
            mosaic.OverviewMap(x, y) > 0)
          cells(x, y) = 1;
      }
  }
  return cells;
}

ProbabilityMapsWriter::ProbabilityMapsWriter(const MosaicState& mosaic,
                                             const ReferenceLibrary& library,
                                             AnalysisResults& analysis, const ProjectState& project,
                                             std::string base)
    : mosaic_(mosaic),
      library_(library),
      analysis_(analysis),
      project_(project),
      data_(base + ".dat"),
      header_(base + ".hdr"),
      staged_(TemporaryNameFor(data_)) {
  const EnviMapBox box = ActiveMapBox(mosaic);
  if (analysis.ProbMap.SizeX() != mosaic.MosaicMaxM ||
      analysis.ProbMap.SizeY() != mosaic.MosaicMaxN)
    analysis.ProbMap.Resize(mosaic.MosaicMaxM, mosaic.MosaicMaxN);
  if (box.X1 > mosaic.MosaicMaxM || box.Y1 > mosaic.MosaicMaxN || box.X1 <= box.X0 ||
      box.Y1 <= box.Y0)
    throw RangeError(
        FileMessage(project.ProjectFileName, "its active tiles do not lie on the mosaic"));
  RemoveStaleTemporaries(data_);
  for (std::uint32_t r = 0; r < library.RefSpec.size(); ++r)
    if (r < library.RefSpecChecked.size() && library.RefSpecChecked[r]) refs_.push_back(r);
  // The readers this thread would use (its OpenMP setting), not those of a new thread.
  thread_ = std::thread(&ProbabilityMapsWriter::Run, this, ProbScoreQueue::DefaultReaders());
}

ProbabilityMapsWriter::~ProbabilityMapsWriter() {
  stop_ = true;
  Join();
  if (!adopted_) platform::RemoveFile(staged_);
}

void ProbabilityMapsWriter::Join() {
  if (thread_.joinable()) thread_.join();
}

void ProbabilityMapsWriter::Run(int readers) {
  try {
    const EnviMapBox box = ActiveMapBox(mosaic_);
    const int w = box.X1 - box.X0, h = box.Y1 - box.Y0;
    // Only the scores are mapped: the files are read by the max-fit pass's readers,
    // several at a time ahead of this loop (reading every file whole, one after another,
    // took as long as the rest of the report together). They start before the map of
    // the bands is made, which took as long as reading the first file.
    const std::vector<float> thresholds(refs_.size(), 1.f);
    // Every value of the records is checked, not only the scores: a report is not made
    // from files an analysis did not write.
    ProbScoreQueue queue(mosaic_, analysis_, refs_, thresholds, nullptr, readers,
                         ProbScoreQueue::kScoreBytes, true);
    std::vector<std::uint8_t> band(static_cast<std::size_t>(w) * h * 4);
    const Map2D<std::uint8_t> measured = MeasuredCells(mosaic_);
    // Where each value of a band comes from, once for all bands: the map cell, or none
    // for a cell without a measurement (a 0 would read as "measured, and not this polymer").
    constexpr std::size_t kIgnored = ~std::size_t{0};
    std::vector<std::size_t> cellOf(static_cast<std::size_t>(w) * h);
    std::size_t at = 0;
    for (int y = box.Y1 - 1; y >= box.Y0; --y)
      for (int x = box.X0; x < box.X1; ++x)
        cellOf[at++] = measured(x, y) ? analysis_.ProbMap.Index(x, y) : kIgnored;
    for (const std::uint32_t r : refs_) {
      if (stop_) return;
      const float* score = queue.Next().Score;
      // Gathered by the readers' threads too: on one thread this took a third of the time
      // the band's write does.
      const auto cells = static_cast<std::ptrdiff_t>(cellOf.size());
#pragma omp parallel for num_threads(readers) schedule(static)
      for (std::ptrdiff_t k = 0; k < cells; ++k) {
        const std::size_t c = cellOf[static_cast<std::size_t>(k)];
        const float v = c == kIgnored ? kEnviIgnoreValue : score[c];
        std::uint32_t bits;
        std::memcpy(&bits, &v, 4);
        for (int b = 0; b < 4; ++b)
          band[4 * static_cast<std::size_t>(k) + b] = static_cast<std::uint8_t>(bits >> (8 * b));
      }
      AppendToFile(staged_, band.data(), band.size(), names_.empty(), data_);
      names_.push_back(library_.RefSpec[r].Heading);
    }
  } catch (...) {
    error_ = std::current_exception();
  }
}

std::vector<std::string> ProbabilityMapsWriter::Commit(FileCommit& commit) {
  Join();
  if (error_) std::rethrow_exception(error_);
  commit.Adopt(staged_, data_);  // removed with the commit's other temporaries if it is not made
  adopted_ = true;
  if (names_.empty())
    throw Error(FileMessage(project_.ProjectFileName,
                            "no reference was analysed: no probability map to write"));
  const EnviMapBox box = ActiveMapBox(mosaic_);
  commit.Write(header_,
               EnviHeaderText(box.X1 - box.X0, box.Y1 - box.Y0, names_,
                              "Pelora probability maps (meanProb) of " +
                                  FileNameOf(project_.ProjectFileName) +
                                  "; map x grows to the right and map y upward, in micrometres, "
                                  "map pixel (x, y) centred on (x, y) x pixel size, line 0 the "
                                  "largest y; map info's reference pixel (1, 1) is the "
                                  "upper-left corner of the first pixel; cells without a "
                                  "measurement hold the data ignore value",
                              MapPlaceOf(mosaic_, box)));
  return {data_, header_};
}

std::vector<std::string> WriteProbabilityMapsEnvi(const MosaicState& mosaic,
                                                  const ReferenceLibrary& library,
                                                  AnalysisResults& analysis,
                                                  const ProjectState& project, FileCommit& commit,
                                                  const std::string& base) {
  ProbabilityMapsWriter writer(mosaic, library, analysis, project, base);
  return writer.Commit(commit);
}

}  // namespace pelora
