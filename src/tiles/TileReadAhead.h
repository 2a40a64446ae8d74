// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The spectra of the next tile read by a thread of its own while the current tile is
// computed: an analysis then waits for no read but the first. One tile at most is
// read ahead, into a cube the load swaps with its own, so memory grows by one tile.
#include <string>

#include "core/SpectralCube.h"

namespace pelora {

// Starts reading every band record of `speFile` (FPA size `edge`); a read ahead of
// another file is dropped first.
void ReadTileAhead(const std::string& speFile, int edge);
// When the tile read ahead is `speFile`, read whole and unchanged since, swaps it
// into `cube` and returns true. Otherwise drops it and returns false: the caller
// reads the file itself, with the messages of that read.
bool TakeTileReadAhead(const std::string& speFile, int edge, SpectralCube& cube);
// Waits for a read ahead in progress and forgets it.
void DropTileReadAhead();

}  // namespace pelora
