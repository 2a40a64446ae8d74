// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the particle commands (detect, particles) write after the particle list is
// current: the report, the pixel export, the particle file, the MP map image, and
// the list itself on standard output.
#include <CLI/CLI.hpp>
#include <string>

#include "cli/JsonOutput.h"
#include "core/Workspace.h"

namespace pelora {

struct ParticleOutputs {
  std::string Csv, Pixels, Pmp, Png;
  bool AllParticles = false;  // natural particles in the report and on the image
  std::string Truth;          // ground truth of a demo sample to compare with
  bool Json = false;          // the command's --json
  bool Quiet = false;
};

// The output options both commands take; only the option that writes the particle file
// is named by the command, since `particles` reads one with --pmp.
void AddParticleOutputOptions(CLI::App& cmd, ParticleOutputs& out, const std::string& pmpOption,
                              const std::string& pmpHelp);

// Opens the figures module when --png asks for the MP map image. A command calls it before
// its work, so that a module that cannot be opened fails the command with nothing written.
void OpenFiguresForOutputs(const ParticleOutputs& out);

void WriteParticleOutputs(const UserSettings& user, const MosaicState& mosaic,
                          const ReferenceLibrary& library, const ParticleState& particles,
                          const ParticleOutputs& out);

// The particle list as JSON: every field of a particle but its work array and comment,
// with the heading and group of its reference.
Json ParticlesJson(const MosaicState& mosaic, const ReferenceLibrary& library,
                   const ParticleState& particles);

}  // namespace pelora
