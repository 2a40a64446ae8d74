// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/SingleSpectrumMatch.h"

#include <algorithm>

#include "analysis/AnalysisRanges.h"
#include "analysis/MatchSpectra.h"
#include "core/BinaryIO.h"
#include "core/CsvText.h"
#include "core/NumberFormat.h"
#include "core/Paths.h"
#include "core/SpectroscopyMode.h"
#include "core/TextFile.h"
#include "tiles/Derivatives.h"

namespace pelora {

void SetSingleSpectrum(SingleSpectrum& single, const SingleSpectrumData& spectrum) {
  if (spectrum.WaveNo.size() > 65535)
    throw RangeError("a single spectrum of " + std::to_string(spectrum.WaveNo.size()) +
                     " points is more than the 65535 the program holds");
  // The mosaic's grid, modes and heat map bounds stay the mosaic's: the spectrum's own
  // mode is kept beside it.
  single.SingleSpecRawMode = spectrum.RawMode.value_or("");
  single.SingleSpecWaveNo = spectrum.WaveNo;
  single.SingleSpecRefs.clear();
  single.SingleSpec.assign(spectrum.WaveNo.size(), {0.f, 0.f, 0.f});
  for (std::size_t k = 0; k < spectrum.Values.size() && k < single.SingleSpec.size(); ++k)
    single.SingleSpec[k][0] = spectrum.Values[k];
}

std::vector<int> SingleSpectrumPoints(const AnalysisSettings& settings,
                                      const SingleSpectrum& single, float lo, float hi) {
  const std::vector<float>& waveNo = single.SingleSpecWaveNo;
  const int n = static_cast<int>(waveNo.size());
  std::vector<int> points;
  if (n == 0) return points;
  lo = std::max(lo, waveNo.front());
  hi = std::min(hi, waveNo.back());
  if (hi < lo) return points;
  const int s = FirstAtOrAbove(waveNo, lo);
  const int e = FirstAtOrAbove(waveNo, hi);
  if (s >= n || e >= n) return points;
  // The window reaches only as far as the range does: a range that ends inside or
  // below the CO2 band keeps all its points. cu may be -1 when the spectrum starts
  // inside the band, which leaves out everything below its upper bound.
  int cu = 0, cv = 0;
  const bool excludeCO2 = settings.ExcludeCO2;
  if (excludeCO2) {
    if (waveNo[e] > settings.CO2boundaries[0])
      cu = FirstAtOrAbove(waveNo, settings.CO2boundaries[0]) - 1;
    if (waveNo[e] > settings.CO2boundaries[1])
      cv = FirstAtOrAbove(waveNo, settings.CO2boundaries[1]);
  }
  for (int q = s; q <= e; ++q)
    if (!(excludeCO2 && cu < q && q < cv)) points.push_back(q);
  return points;
}

void CorrelateSingleSpectrum(const SingleSpectrum& single, const RefSpecType& ref,
                             const RefOnGridType& onGrid, const std::vector<int>& points, int order,
                             float& r2, float& slope) {
  r2 = 0;
  slope = 0;
  const std::size_t n = points.size();
  if (n == 0) return;
  if (onGrid.w.size() < single.SingleSpec.size())
    throw RangeError("reference '" + ref.Heading +
                     "' is not on the single spectrum's wavenumber grid");
  double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
  for (int q : points) {
    const double x = onGrid.w[q][order];
    const double y = single.SingleSpec[q][order];
    sx += x;
    sy += y;
    sxx += x * x;
    syy += y * y;
    sxy += x * y;
  }
  // Means and sums of squares in single precision, the differences in double.
  const double dn = static_cast<double>(n);
  const float meanX = static_cast<float>(sx / dn);
  const float meanY = static_cast<float>(sy / dn);
  const double Sxx = static_cast<double>(static_cast<float>(sxx)) - dn * meanX * meanX;
  const double Syy = static_cast<double>(static_cast<float>(syy)) - dn * meanY * meanY;
  const double Sxy = sxy - dn * meanX * meanY;
  if (Sxx != 0 && Syy != 0) {
    r2 = static_cast<float>(Sxy * Sxy / (Sxx * Syy));
    slope = static_cast<float>(Sxy / Sxx);
  }
}

std::vector<float> SingleSpectrumScores(const AnalysisSettings& settings,
                                        const ReferenceLibrary& library,
                                        const SingleSpectrum& single) {
  std::vector<float> scores(library.RefSpec.size(), 0.f);
  const int orders = settings.Include2ndDerivative ? 3 : 2;
  if (single.SingleSpecRefs.size() < library.RefSpec.size())
    throw RangeError("the references are not on the single spectrum's wavenumber grid");
  for (std::size_t k = 0; k < library.RefSpec.size(); ++k) {
    const RefSpecType& ref = library.RefSpec[k];
    const RefOnGridType& onGrid = single.SingleSpecRefs[k];
    const auto on = RangesOn(library, ref);
    ProbabilityType p;
    for (int m = 0; m < 2; ++m) {
      if (!on[m]) continue;
      // The whole covered range is the one on the spectrum's grid.
      const auto bounds = library.UseAllSpectraRange
                              ? std::array<float, 2>{onGrid.wLow, onGrid.wHigh}
                              : RangeBounds(library, ref, m);
      const auto points = SingleSpectrumPoints(settings, single, bounds[0], bounds[1]);
      for (int d = 0; d < orders; ++d)
        CorrelateSingleSpectrum(single, ref, onGrid, points, d, p.rPearson[m][d], p.Slope[m][d]);
    }
    scores[k] = MeanProb(p, on, library.ProbWeights);
  }
  return scores;
}

void RankSingleSpectrum(const ReferenceLibrary& library, SingleSpectrum& single,
                        std::vector<float> scores) {
  const std::size_t count = library.RefSpec.size();
  scores.resize(count, 0.f);
  single.SingleSpecCorrResult.assign(count, SingleSpecCorrResultType{"", "", -1.0f});
  single.SingleSpecRank.assign(count, 0);
  for (std::size_t row = 0; row < count; ++row) {
    std::size_t best = 0;
    for (std::size_t k = 1; k < count; ++k)
      if (scores[k] > scores[best]) best = k;
    if (!(scores[best] > 0)) break;
    single.SingleSpecCorrResult[row] = {library.RefSpec[best].Heading, library.RefSpec[best].Group,
                                        scores[best]};
    single.SingleSpecRank[row] = static_cast<std::uint16_t>(best);
    scores[best] = 0;
  }
}

std::vector<std::string> MatchSingleSpecToDB(const UserSettings& user,
                                             const ReferenceLibrary& library,
                                             SingleSpectrum& single, Host& host) {
  const std::vector<float>& waveNo = single.SingleSpecWaveNo;
  const int n = static_cast<int>(waveNo.size());
  if (single.SingleSpec.size() != waveNo.size())
    throw RangeError("the single spectrum holds " + std::to_string(single.SingleSpec.size()) +
                     " values for " + std::to_string(n) + " wavenumbers");
  const int width = user.Settings.WidthOfArrayToCreateDerivatives;
  CheckDerivativeWidth(width);
  std::vector<float> y(n), d(n, 0.f);
  for (int k = 0; k < n; ++k) y[k] = single.SingleSpec[k][0];
  DerivativeOfSeries(waveNo.data(), y.data(), n, width, d.data());
  for (int k = 0; k < n; ++k) single.SingleSpec[k][1] = d[k];
  if (user.Settings.Include2ndDerivative) {
    y = d;
    std::fill(d.begin(), d.end(), 0.f);
    DerivativeOfSeries(waveNo.data(), y.data(), n, width, d.data());
    for (int k = 0; k < n; ++k) single.SingleSpec[k][2] = d[k];
  }

  host.SetState("Matching spectrum and reference spectra to same format");
  host.ProcessEvents();
  std::vector<std::string> messages;
  for (const auto& u : MatchRefSpectraToGrid(user.Format, library, waveNo, single.SingleSpecRefs))
    messages.push_back(UnmatchedMessage(library, u));
  host.SetState("Correlating spectrum to reference spectra");
  host.ProcessEvents();
  RankSingleSpectrum(library, single, SingleSpectrumScores(user.Settings, library, single));
  return messages;
}

std::vector<std::string> MatchReadSpectrum(const UserSettings& user,
                                           const ReferenceLibrary& library, SingleSpectrum& single,
                                           Host& host, SingleSpectrumData spectrum,
                                           const std::string& queryMode) {
  if (!queryMode.empty()) {
    ConvertValuesGuarded(spectrum.Values.data(), spectrum.Values.size(), queryMode,
                         library.SpecRefConvMode);
    if (spectrum.RawMode) spectrum.RawMode = library.SpecRefConvMode;
  }
  SetSingleSpectrum(single, spectrum);
  auto messages = MatchSingleSpecToDB(user, library, single, host);
  host.SetState("");
  return messages;
}

bool LibraryForSingleSpectrum(const ReferenceLibrary& library, Host& host,
                              const LibraryLoader& loadLibrary) {
  if (library.RefSpecLoaded) return true;
  host.Message("You must first open a reference spectrum file");
  return loadLibrary && loadLibrary(host) && library.RefSpecLoaded;
}

std::optional<std::string> MatchSingleSpecToDBClick(const UserSettings& user,
                                                    const ReferenceLibrary& library,
                                                    SingleSpectrum& single, Host& host,
                                                    const std::string& filter,
                                                    const SpectrumReader& read) {
  FileDialog dialog;
  dialog.Title = "Choose a spectrum to match with the reference spectra";
  dialog.Filter = filter;
  auto chosen = host.OpenFiles(dialog);
  if (chosen.empty() || !FileExists(chosen.front())) return std::nullopt;
  host.SetState("Reading spectrum from file");
  host.ProcessEvents();
  SingleSpectrumData spectrum;
  try {
    spectrum = read(chosen.front());
  } catch (...) {
    host.SetState("");
    throw;
  }
  for (const auto& m : MatchReadSpectrum(user, library, single, host, std::move(spectrum)))
    host.Message(m);
  return chosen.front();
}

std::vector<std::string> SingleSpecResultLines(const FormatSettings& format,
                                               const SingleSpectrum& single) {
  std::vector<std::string> lines;
  lines.reserve(single.SingleSpecCorrResult.size());
  for (const auto& r : single.SingleSpecCorrResult)
    lines.push_back(r.Group + "  (" + r.Heading +
                    ") - Score: " + FormatFixed(r.meanProb, 4, format.DecimalSeparator));
  return lines;
}

std::uint16_t SingleSpecRefForLine(const SingleSpectrum& single, int line) {
  if (line < 0 || static_cast<std::size_t>(line) >= single.SingleSpecRank.size())
    throw RangeError("result line " + std::to_string(line) + " is outside the " +
                     std::to_string(single.SingleSpecRank.size()) + " lines of the ranking");
  return single.SingleSpecRank[static_cast<std::size_t>(line)];
}

void SingleSpecCorrCloseClick(SingleSpectrum& single) {
  single.SingleSpecCorrResult.clear();
}

std::string SingleSpecExportName(const std::string& spectrumPath) {
  return spectrumPath + "_Correlations.csv";
}

std::string SingleSpecExportText(const FormatSettings& format, SingleSpectrum& single,
                                 const std::string& spectrumPath) {
  const char sep = CsvSeparator(format.DecimalSeparator);
  TextWriter out;
  out.Line("Spectrum file name: " + spectrumPath);
  out.Line("");
  for (auto& r : single.SingleSpecCorrResult) {
    std::replace(r.Group.begin(), r.Group.end(), sep, '_');
    std::replace(r.Heading.begin(), r.Heading.end(), sep, '_');
    out.Line(CsvText(r.Group) + sep + CsvText(r.Heading) + sep + FormatFixed(r.meanProb, 4, '.'));
  }
  return out.Text();
}

void WriteSingleSpecExport(const FormatSettings& format, SingleSpectrum& single,
                           const std::string& spectrumPath, const std::string& outPath) {
  WriteFileAtomic(outPath, Utf8ToCp1252(SingleSpecExportText(format, single, spectrumPath)));
}

std::optional<std::string> SingleSpecExportClick(const FormatSettings& format,
                                                 SingleSpectrum& single, Host& host,
                                                 const std::string& spectrumPath) {
  FileDialog dialog;
  dialog.Title = "Save the output of the single spectrum correlation";
  dialog.Filter = "Single spectrum correlation output (*.csv)|*.CSV";
  dialog.DefaultExt = ".csv";
  dialog.FileName = SingleSpecExportName(spectrumPath);
  auto chosen = host.SaveFile(dialog);
  if (!chosen) return std::nullopt;
  std::string path = *chosen;
  if (ExtensionOf(path).empty()) path += ".csv";
  WriteSingleSpecExport(format, single, spectrumPath, path);
  return path;
}

}  // namespace pelora
