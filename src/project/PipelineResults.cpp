// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/PipelineResults.h"

#include "core/BinaryIO.h"
#include "core/Errors.h"
#include "core/NumberFormat.h"
#include "core/TextFile.h"

namespace pelora {
namespace {

constexpr std::size_t kFieldWindow = 255;

BRNpipelineType ParseRow(const std::string& line, const std::string& where) {
  std::uint16_t f[5];
  std::size_t start = 0;
  for (int k = 0; k < 5; ++k) {
    std::size_t end = line.find(';', start);
    if (end == std::string::npos) {
      if (k < 4) throw ConvertError(where + ": fewer than five fields separated by \";\"");
      end = line.size();
    }
    if (end > kFieldWindow)
      throw ConvertError(where +
                         ": the first five fields must end within the first 255 characters");
    f[k] = static_cast<std::uint16_t>(ParseInt(line.substr(start, end - start), 0, 65535,
                                               where + ", field " + std::to_string(k + 1)));
    start = end + 1;
  }
  BRNpipelineType r;
  r.x = f[0];
  r.y = f[1];
  r.g = f[2];
  r.p = f[3];
  r.ID = f[4];
  return r;
}

}  // namespace

void LoadPipelineResults(ParticleState& particles, PipelineReview& review,
                         const std::string& path) {
  const auto lines = ReadTextLines(path);
  review.Entries.clear();
  review.Selected = -1;
  particles.BRNpipeline.clear();
  for (std::size_t k = 1; k < lines.size(); ++k) {
    // A blank last line is the file's end, not a row.
    if (k + 1 == lines.size() && Trim(lines[k]).empty()) break;
    const std::string where = "'" + path + "' line " + std::to_string(k + 1);
    BRNpipelineType row = ParseRow(lines[k], where);
    review.Entries.push_back(lines[k]);
    particles.BRNpipeline.push_back(row);
  }
}

bool ChooseAndLoadPipelineResults(ParticleState& particles, Host& host, PipelineReview& review) {
  FileDialog d;
  d.Title = "Load the results of the BRN pipeline";
  d.Filter = "BRN pipeline results (*.txt)|*.TXT|Any file (*.*)|*.*";
  const auto files = host.OpenFiles(d);
  if (files.empty() || !FileExists(files.front())) return false;
  LoadPipelineResults(particles, review, files.front());
  return true;
}

float GradeOfPosition(int position) {
  return static_cast<float>(100 - position) / 100.f;
}

std::string EvaluateCaption(int position, char decimalSeparator) {
  return "Evaluate (e) " + FormatFixed(GradeOfPosition(position), 2, decimalSeparator);
}

std::string GradedEntryText(const std::string& entry, float grade, char decimalSeparator) {
  std::string text = entry;
  const auto at = text.find(" - ");
  if (at != std::string::npos) text.erase(at, 10);
  return text + " - " + FormatFixed(grade, 2, decimalSeparator);
}

void EvaluatePipelineRow(const FormatSettings& format, ParticleState& particles,
                         PipelineReview& review) {
  if (review.Selected < 0 || review.Selected >= static_cast<int>(review.Entries.size()))
    throw RefusedError("Select Listbox first");
  const float grade = GradeOfPosition(review.Position);
  auto& entry = review.Entries[static_cast<std::size_t>(review.Selected)];
  entry = GradedEntryText(entry, grade, format.DecimalSeparator);
  particles.BRNpipeline.at(static_cast<std::size_t>(review.Selected)).Goodness = grade;
  if (review.Selected + 1 < static_cast<int>(review.Entries.size())) ++review.Selected;
}

std::vector<int> ReadPipelineGrades(const std::string& path, std::size_t rows,
                                    const std::string& resultsPath) {
  std::vector<std::string> lines;
  std::vector<std::size_t> lineNumbers;
  const auto all = ReadTextLines(path);
  for (std::size_t k = 0; k < all.size(); ++k)
    if (!Trim(all[k]).empty()) {
      lines.push_back(all[k]);
      lineNumbers.push_back(k + 1);
    }
  if (lines.size() != rows)
    throw ConvertError("'" + path + "': " + std::to_string(lines.size()) + " grades for " +
                       std::to_string(rows) + " rows of '" + resultsPath + "'");
  std::vector<int> positions;
  for (std::size_t k = 0; k < lines.size(); ++k)
    positions.push_back(static_cast<int>(
        ParseInt(lines[k], 0, 99, "'" + path + "' line " + std::to_string(lineNumbers[k]))));
  return positions;
}

void WriteGradedPipelineFile(const ParticleState& particles, const std::string& path) {
  TextWriter w;
  w.Line("x;y;g;q;ID;Goodness");
  for (const auto& r : particles.BRNpipeline)
    w.Line(std::to_string(r.x) + ";" + std::to_string(r.y) + ";" + std::to_string(r.g) + ";" +
           std::to_string(r.p) + ";" + std::to_string(r.ID) + ";" +
           FormatFixed(r.Goodness, 2, '.'));
  w.Save(path);
}

}  // namespace pelora
