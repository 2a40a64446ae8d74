// SPDX-License-Identifier: GPL-3.0-or-later
#include "particles/ParticleTableCommands.h"

#include "core/BinaryIO.h"
#include "core/Paths.h"
#include "core/ProjectDialogs.h"
#include "particles/ParticleReport.h"

namespace pelora {

std::optional<std::string> SaveParticleTableCsv(const UserSettings& user, const MosaicState& mosaic,
                                                const ReferenceLibrary& library,
                                                const ParticleState& particles,
                                                const ProjectState& project, Host& host,
                                                ParticleChoice choice) {
  FileDialog d =
      DialogForProjectFile(project, "Save the particle table as CSV", "particles", "csv");
  d.Filter = kParticleCsvFilter;
  d.DefaultExt = "csv";
  const auto chosen = host.SaveFile(d);
  if (!chosen) return std::nullopt;
  const std::string path = ChangeExtension(*chosen, "csv");
  MakeCSVofMP(user, mosaic, library, particles, path, choice == ParticleChoice::AllParticles);
  return path;
}

std::optional<std::string> ExportParticleCoordinates(const UserSettings& user,
                                                     const MosaicState& mosaic,
                                                     const ReferenceLibrary& library,
                                                     const ParticleState& particles,
                                                     const ProjectState& project, Host& host) {
  FileDialog d = DialogForProjectFile(project, "Export the pixels of every particle as CSV",
                                      "particle-pixels", "csv");
  d.DefaultExt.clear();  // a name typed without extension gets ".csv" below
  d.Filter = kParticlePixelsFilter;
  const auto chosen = host.SaveFile(d);
  if (!chosen) return std::nullopt;
  std::string path = *chosen;
  if (ExtensionOf(path).empty()) path += ".csv";
  if (FileExists(path) && !host.Confirm("Overwrite the existing file?")) return std::nullopt;
  ExportParticlePixels(user, mosaic, library, particles, path);
  return path;
}

}  // namespace pelora
