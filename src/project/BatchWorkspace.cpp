#include "project/BatchWorkspace.h"

namespace pelora {

void PrepareBatchWorkspace(const Workspace& open, Workspace& batch) {
  batch.User.Format = open.User.Format;
  batch.User.Settings = open.User.Settings;
  batch.User.DefaultsFileName = open.User.DefaultsFileName;
  batch.User.Report = open.User.Report;

  batch.Library.RefSpecFile = open.Library.RefSpecFile;
  batch.Library.SpecRefRawMode = open.Library.SpecRefRawMode;
  batch.Library.SpecRefConvMode = open.Library.SpecRefConvMode;
  batch.Library.RefSpec = open.Library.RefSpec;
  batch.Library.RefSpecGroup = open.Library.RefSpecGroup;
  batch.Library.RefSpectraCount = open.Library.RefSpectraCount;
  batch.Library.RefSpecColumnNames = open.Library.RefSpecColumnNames;
  batch.Library.ThicknessFractionOfMinorAxis = open.Library.ThicknessFractionOfMinorAxis;
  batch.Library.RefSpecLoaded = open.Library.RefSpecLoaded;
  batch.Library.RefSpecChecked = open.Library.RefSpecChecked;
  batch.View.SelRefSpec = open.View.SelRefSpec;
  batch.Library.UseAllSpectraRange = open.Library.UseAllSpectraRange;
  batch.Library.ProbWeights = open.Library.ProbWeights;

  batch.Particles.FieldLimited = open.Particles.FieldLimited;
  batch.Particles.FieldCornerX = open.Particles.FieldCornerX;
  batch.Particles.FieldCornerY = open.Particles.FieldCornerY;
  batch.Particles.ShowSizeClass = open.Particles.ShowSizeClass;

  batch.Batch.BatchProjects = open.Batch.BatchProjects;
}

}  // namespace pelora
