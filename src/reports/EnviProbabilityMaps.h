// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The probability maps of an analysed project as one multi-band ENVI image, which the usual
// hyperspectral tools read: a header (.hdr) and band-sequential 32-bit little-endian floats
// (.dat), one band per analysed reference named after it, over the box of the active tiles.
// Line 0 is the top of the map (its largest y), sample 0 its left edge (its smallest x), as
// the maps are drawn and as the particle outlines' GeoJSON lies in a GIS (y up). The header's
// map info places the image in those µm: map pixel (x, y) is the square of side FPAresolution
// centred on (x, y) × FPAresolution, and ENVI's reference pixel (1, 1) is the upper-left
// corner of the first pixel. A cell that holds no measurement (no tile, a tile's padding, or
// left out by the overview mask) holds the data ignore value.
//
//   ENVI
//   samples = 128
//   lines = 128
//   bands = 3
//   data type = 4
//   interleave = bsq
//   byte order = 0
//   band names = {LDPE, PP, PS}
//   map info = {Arbitrary, 1, 1, -2.75, 701.25, 5.5, 5.5, units=Micrometers}
//   data ignore value = -1
#include <atomic>
#include <cstdint>
#include <exception>
#include <string>
#include <thread>
#include <vector>

#include "core/FileCommit.h"
#include "core/Workspace.h"

namespace pelora {

struct EnviMapBox {
  int X0 = 0, X1 = 0, Y0 = 0, Y1 = 0;  // map pixels, X1 and Y1 excluded
};
EnviMapBox ActiveMapBox(const MosaicState& mosaic);

// The value of the cells without a measurement: no probability is below 0.
constexpr float kEnviIgnoreValue = -1.0f;

// Where the image lies: the map coordinates in µm of the upper-left corner of its first pixel.
struct EnviMapPlace {
  double Left = 0, Top = 0, PixelSize = 0;
};
EnviMapPlace MapPlaceOf(const MosaicState& mosaic, const EnviMapBox& box);

// The header text for these band names; ',', '{' and '}' in a name become '_'.
std::string EnviHeaderText(int samples, int lines, const std::vector<std::string>& bandNames,
                           const std::string& description, const EnviMapPlace& place);

// Map pixels of the active tiles that hold a measurement the analysis took: inside the part of
// its tile that was measured, and above 0 in the overview (the analysis's own mask).
Map2D<std::uint8_t> MeasuredCells(const MosaicState& mosaic);

// The bands of `base`.dat written under a temporary name by a thread of its own while the
// caller makes the rest of the report: the image is hundreds of megabytes the kernel copies
// into the page cache one writer at a time, as long as painting the figures takes. The
// checks that need no file (the active tiles lie on the mosaic) are made at the start, on the
// caller's thread, which also gives the number of readers of the probability files. The
// parts must not change until Commit or the destructor; the thread writes ProbMap (left
// holding the last reference) and ProbTile.
class ProbabilityMapsWriter {
 public:
  ProbabilityMapsWriter(const MosaicState& mosaic, const ReferenceLibrary& library,
                        AnalysisResults& analysis, const ProjectState& project, std::string base);
  // Stops after the band being written; the staged bands are removed unless committed.
  ~ProbabilityMapsWriter();
  ProbabilityMapsWriter(const ProbabilityMapsWriter&) = delete;
  ProbabilityMapsWriter& operator=(const ProbabilityMapsWriter&) = delete;

  // Waits for the bands and puts `base`.dat and `base`.hdr into the commit; throws what
  // the thread met (a probability file's error). Returns the two file names.
  std::vector<std::string> Commit(FileCommit& commit);

 private:
  void Run(int readers);
  void Join();

  const MosaicState& mosaic_;
  const ReferenceLibrary& library_;
  AnalysisResults& analysis_;
  const ProjectState& project_;
  const std::string data_, header_, staged_;
  std::vector<std::uint32_t> refs_;
  std::vector<std::string> names_;  // the bands written, in order
  std::atomic<bool> stop_{false};
  bool adopted_ = false;
  std::exception_ptr error_;
  std::thread thread_;
};

// Writes `base`.dat and `base`.hdr into the commit: every reference checked in the analysis
// is read back from its probability file (ws.ProbMap is left holding the last one) and
// appended as a band, so only one map is held at a time. Returns the two file names.
std::vector<std::string> WriteProbabilityMapsEnvi(const MosaicState& mosaic,
                                                  const ReferenceLibrary& library,
                                                  AnalysisResults& analysis,
                                                  const ProjectState& project, FileCommit& commit,
                                                  const std::string& base);

}  // namespace pelora
