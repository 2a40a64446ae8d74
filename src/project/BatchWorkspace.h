// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The workspace a batch runs in, apart from the one the analyst has open: a batch
// loads, analyses and replaces mosaics, probability maps and particle lists one entry
// after another, and none of that is to touch the open sample or its unsaved work.
#include "core/Workspace.h"

namespace pelora {

// `batch` takes of the open workspace's parts, read only, what the batch runs with (number
// formats, settings, report settings, the library with its checks and weights, the field
// limit, the size filter and the batch entries). The open mosaic, tile, analysis and project
// are not even given, so a batch can neither read nor change them; the open particle list
// is given only for its field limit and size filter, and stays as it is.
void PrepareBatchWorkspace(const UserSettings& user, const ReferenceLibrary& library,
                           const ParticleState& particles, const BatchState& entries,
                           Workspace& batch);

}  // namespace pelora
