#include "project/BatchWorkspace.h"

namespace pelora {

void PrepareBatchWorkspace(const Workspace& open, Workspace& batch) {
  batch.Format = open.Format;
  batch.Settings = open.Settings;
  batch.DefaultsFileName = open.DefaultsFileName;
  batch.Report = open.Report;

  batch.RefSpecFile = open.RefSpecFile;
  batch.SpecRefRawMode = open.SpecRefRawMode;
  batch.SpecRefConvMode = open.SpecRefConvMode;
  batch.RefSpec = open.RefSpec;
  batch.RefSpecGroup = open.RefSpecGroup;
  batch.RefSpectraCount = open.RefSpectraCount;
  batch.RefSpecGroupCount = open.RefSpecGroupCount;
  batch.RefSpecColumnNames = open.RefSpecColumnNames;
  batch.ThicknessFractionOfMinorAxis = open.ThicknessFractionOfMinorAxis;
  batch.RefSpecLoaded = open.RefSpecLoaded;
  batch.RefSpecChecked = open.RefSpecChecked;
  batch.SelRefSpec = open.SelRefSpec;
  batch.UseAllSpectraRange = open.UseAllSpectraRange;
  batch.ProbWeights = open.ProbWeights;

  batch.FieldLimited = open.FieldLimited;
  batch.FieldCornerX = open.FieldCornerX;
  batch.FieldCornerY = open.FieldCornerY;
  batch.ShowSizeClass = open.ShowSizeClass;

  batch.BatchProjects = open.BatchProjects;
  batch.BatchProjectCount = open.BatchProjectCount;
}

}  // namespace pelora
