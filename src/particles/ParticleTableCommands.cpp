// SPDX-License-Identifier: GPL-3.0-or-later
#include "particles/ParticleTableCommands.h"

#include "core/BinaryIO.h"
#include "core/Paths.h"
#include "particles/ParticleReport.h"

namespace pelora {

std::optional<std::string> SaveParticleTableCsv(const UserSettings& user, const MosaicState& mosaic,
                                                const ReferenceLibrary& library,
                                                const ParticleState& particles, Host& host,
                                                ParticleChoice choice) {
  FileDialog d;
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
                                                     const ParticleState& particles, Host& host) {
  FileDialog d;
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
