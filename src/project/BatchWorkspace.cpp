// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/BatchWorkspace.h"

namespace pelora {

void PrepareBatchWorkspace(const UserSettings& user, const ReferenceLibrary& library,
                           const ParticleState& particles, const BatchState& entries,
                           Workspace& batch) {
  batch.User.Format = user.Format;
  batch.User.Settings = user.Settings;
  batch.User.DefaultsFileName = user.DefaultsFileName;
  batch.User.Report = user.Report;

  batch.Library.RefSpecFile = library.RefSpecFile;
  batch.Library.SpecRefRawMode = library.SpecRefRawMode;
  batch.Library.SpecRefConvMode = library.SpecRefConvMode;
  batch.Library.RefSpec = library.RefSpec;
  batch.Library.RefSpecGroup = library.RefSpecGroup;
  batch.Library.RefSpectraCount = library.RefSpectraCount;
  batch.Library.RefSpecColumnNames = library.RefSpecColumnNames;
  batch.Library.ThicknessFractionOfMinorAxis = library.ThicknessFractionOfMinorAxis;
  batch.Library.RefSpecLoaded = library.RefSpecLoaded;
  batch.Library.RefSpecChecked = library.RefSpecChecked;
  batch.Library.UseAllSpectraRange = library.UseAllSpectraRange;
  batch.Library.ProbWeights = library.ProbWeights;

  batch.Particles.FieldLimited = particles.FieldLimited;
  batch.Particles.FieldCornerX = particles.FieldCornerX;
  batch.Particles.FieldCornerY = particles.FieldCornerY;
  batch.Particles.ShowSizeClass = particles.ShowSizeClass;

  batch.Batch.BatchProjects = entries.BatchProjects;
}

}  // namespace pelora
