// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/ReportQuality.h"

#include <algorithm>

#include "core/Paths.h"
#include "reports/DetectionLimits.h"

namespace pelora {

std::vector<std::string> LimitBlankProjects(const std::vector<std::string>& given,
                                            const SampleMetadata& m) {
  std::vector<std::string> out;
  auto add = [&](const std::string& f) {
    if (!f.empty() && std::find(out.begin(), out.end(), f) == out.end()) out.push_back(f);
  };
  for (const std::string& f : given) add(f);
  if (!out.empty()) return out;
  for (const std::string& f : BlankProjectPaths(m)) add(f);
  if (out.empty()) add(BlankProjectPath(m).value_or(""));
  return out;
}

void AddBlankLimits(SampleReport& report, const std::vector<std::string>& blankProjects,
                    const BlankLoader& load) {
  if (blankProjects.empty()) return;
  std::vector<BlankSample> blanks;
  for (const std::string& file : blankProjects) {
    Workspace ws;
    load(ws, file);
    SampleMetadata m = ReadSampleMetadataOf(file);
    if (!m.FilterAreaMm2 && !m.FilterDiameterMm) m.FilterAreaMm2 = report.Sample.FilterAreaMm2;
    BlankSample b;
    b.Quantities = QuantitiesOf(m, ws.Mosaic, StemOf(file));
    b.Particles =
        ReportParticlesOf(ws.User.Settings, ws.Mosaic, ws.Library, ws.Particles, report.Options);
    blanks.push_back(std::move(b));
  }
  AddDetectionLimits(report.Rows, report.Sample, blanks);
  report.LimitBlankFiles = blankProjects;
}

void AddRecoveryTo(SampleReport& report, const RecoveryTable& table) {
  AddRecovery(report.Rows, table);
  report.RecoveryFile = table.File;
}

}  // namespace pelora
