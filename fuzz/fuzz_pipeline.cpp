// SPDX-License-Identifier: GPL-3.0-or-later
// The recognition pipeline's results file and the grades file on any text, read from
// files as the grading command reads them. Parts: the results, then the grades.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzFiles.h"
#include "core/Errors.h"
#include "core/Workspace.h"
#include "project/PipelineResults.h"
#include "support/TestHost.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelora;
  const auto parts = fuzz::SplitParts(data, size, 2);
  const std::string folder = fuzz::FreshFolder();
  const std::string results = folder + "results.txt", grades = folder + "grades.txt";
  fuzz::WriteBytes(results, parts[0]);
  fuzz::WriteBytes(grades, parts[1]);
  const FormatSettings format{};
  ParticleState particles;
  PipelineReview review;
  try {
    LoadPipelineResults(particles, review, results);
    if (review.Entries.size() != particles.BRNpipeline.size()) __builtin_trap();
    const auto positions = ReadPipelineGrades(grades, review.Entries.size(), results);
    for (std::size_t k = 0; k < positions.size(); ++k) {
      if (positions[k] < 0 || positions[k] > 99) __builtin_trap();
      review.Selected = static_cast<int>(k);
      review.Position = positions[k];
      // Every row of the file is selectable: grading one must never be refused.
      try {
        EvaluatePipelineRow(format, particles, review);
      } catch (const Error&) {
        __builtin_trap();
      }
    }
    WriteGradedPipelineFile(particles, folder + "graded.txt");
  } catch (const Error&) {
  }
  return 0;
}
