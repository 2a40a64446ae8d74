#pragma once
// The probability maps of an analysed project as one multi-band ENVI image, which the usual
// hyperspectral tools read: a header (.hdr) and band-sequential 32-bit little-endian floats
// (.dat), one band per analysed reference named after it, over the box of the active tiles.
// Line 0 is the top of the map (its largest y), sample 0 its left edge (its smallest x), as
// the maps are drawn.
//
//   ENVI
//   samples = 128
//   lines = 128
//   bands = 3
//   data type = 4
//   interleave = bsq
//   byte order = 0
//   band names = {LDPE, PP, PS}
#include <string>
#include <vector>

#include "core/FileCommit.h"
#include "core/Workspace.h"

namespace pelora {

struct EnviMapBox {
  int X0 = 0, X1 = 0, Y0 = 0, Y1 = 0;  // map pixels, X1 and Y1 excluded
};
EnviMapBox ActiveMapBox(const Workspace& ws);

// The header text for these band names; ',', '{' and '}' in a name become '_'.
std::string EnviHeaderText(int samples, int lines, const std::vector<std::string>& bandNames,
                           const std::string& description);

// Writes `base`.dat and `base`.hdr into the commit: every reference checked in the analysis
// is read back from its probability file (ws.ProbMap is left holding the last one) and
// appended as a band, so only one map is held at a time. Returns the two file names.
std::vector<std::string> WriteProbabilityMapsEnvi(Workspace& ws, FileCommit& commit,
                                                  const std::string& base);

}  // namespace pelora
