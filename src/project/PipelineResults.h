// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The results file of the external recognition pipeline, the analyst's grades
// and the graded file.
#include <string>
#include <vector>

#include "core/Host.h"
#include "core/Workspace.h"

namespace pelora {

// The review list and its selection, as the review window shows them.
struct PipelineReview {
  std::vector<std::string> Entries;  // the rows' lines as read, plus the grade once graded
  int Selected = -1;
  int Position = 50;  // the slider, 0 (top) to 99
};

// Every line after the header, unchanged, then BRNpipeline from their first five
// fields. A row whose fields are not whole numbers 0 to 65535, or whose first five
// fields do not end within its first 255 characters, throws ConvertError naming
// the file and line; BRNpipeline and the review keep the rows before it.
void LoadPipelineResults(ParticleState& particles, PipelineReview& review, const std::string& path);
// "Load KOL results": the open dialog, then LoadPipelineResults. False when cancelled.
bool ChooseAndLoadPipelineResults(ParticleState& particles, Host& host, PipelineReview& review);

// (100 - position) / 100.
float GradeOfPosition(int position);
// "Evaluate (e) 0,50" in the user's separator.
std::string EvaluateCaption(int position, char decimalSeparator);
// The entry text with an earlier " - grade" replaced by this one.
std::string GradedEntryText(const std::string& entry, float grade, char decimalSeparator);
// Grades the selected row and moves the selection on; an Error "Select Listbox first"
// without one.
void EvaluatePipelineRow(const FormatSettings& format, ParticleState& particles,
                         PipelineReview& review);

// The grades file: one slider position (0 best to 99 worst) per non-blank line, as many
// as `rows`. ConvertError (RangeError outside 0 to 99) naming the file and line for a
// bad position; ConvertError naming both files when the counts differ.
std::vector<int> ReadPipelineGrades(const std::string& path, std::size_t rows,
                                    const std::string& resultsPath);

// "x;y;g;q;ID;Goodness" and one line per row, grades with two decimals and a point.
void WriteGradedPipelineFile(const ParticleState& particles, const std::string& path);

}  // namespace pelora
