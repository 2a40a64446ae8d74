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

void SetSingleSpectrum(Workspace& ws, const SingleSpectrumData& spectrum) {
  if (spectrum.WaveNo.size() > 65535)
    throw RangeError("a single spectrum of " + std::to_string(spectrum.WaveNo.size()) +
                     " points is more than the 65535 the program holds");
  // The mosaic's grid, modes and heat map bounds stay the mosaic's: the spectrum's own
  // mode is kept beside it.
  ws.Single.SingleSpecRawMode = spectrum.RawMode.value_or("");
  ws.Single.SingleSpecWaveNo = spectrum.WaveNo;
  ws.Single.SingleSpecRefs.clear();
  ws.Single.SingleSpec.assign(spectrum.WaveNo.size(), {0.f, 0.f, 0.f});
  for (std::size_t k = 0; k < spectrum.Values.size() && k < ws.Single.SingleSpec.size(); ++k)
    ws.Single.SingleSpec[k][0] = spectrum.Values[k];
}

std::vector<int> SingleSpectrumPoints(const Workspace& ws, float lo, float hi) {
  const std::vector<float>& waveNo = ws.Single.SingleSpecWaveNo;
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
  const bool excludeCO2 = ws.User.Settings.ExcludeCO2;
  if (excludeCO2) {
    if (waveNo[e] > ws.User.Settings.CO2boundaries[0])
      cu = FirstAtOrAbove(waveNo, ws.User.Settings.CO2boundaries[0]) - 1;
    if (waveNo[e] > ws.User.Settings.CO2boundaries[1])
      cv = FirstAtOrAbove(waveNo, ws.User.Settings.CO2boundaries[1]);
  }
  for (int q = s; q <= e; ++q)
    if (!(excludeCO2 && cu < q && q < cv)) points.push_back(q);
  return points;
}

void CorrelateSingleSpectrum(const Workspace& ws, const RefSpecType& ref,
                             const RefOnGridType& onGrid, const std::vector<int>& points, int order,
                             float& r2, float& slope) {
  r2 = 0;
  slope = 0;
  const std::size_t n = points.size();
  if (n == 0) return;
  if (onGrid.w.size() < ws.Single.SingleSpec.size())
    throw RangeError("reference '" + ref.Heading +
                     "' is not on the single spectrum's wavenumber grid");
  double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
  for (int q : points) {
    const double x = onGrid.w[q][order];
    const double y = ws.Single.SingleSpec[q][order];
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

std::vector<float> SingleSpectrumScores(const Workspace& ws) {
  std::vector<float> scores(ws.Library.RefSpec.size(), 0.f);
  const int orders = ws.User.Settings.Include2ndDerivative ? 3 : 2;
  if (ws.Single.SingleSpecRefs.size() < ws.Library.RefSpec.size())
    throw RangeError("the references are not on the single spectrum's wavenumber grid");
  for (std::size_t k = 0; k < ws.Library.RefSpec.size(); ++k) {
    const RefSpecType& ref = ws.Library.RefSpec[k];
    const RefOnGridType& onGrid = ws.Single.SingleSpecRefs[k];
    const auto on = RangesOn(ws, ref);
    ProbabilityType p;
    for (int m = 0; m < 2; ++m) {
      if (!on[m]) continue;
      // The whole covered range is the one on the spectrum's grid.
      const auto bounds = ws.Library.UseAllSpectraRange
                              ? std::array<float, 2>{onGrid.wLow, onGrid.wHigh}
                              : RangeBounds(ws, ref, m);
      const auto points = SingleSpectrumPoints(ws, bounds[0], bounds[1]);
      for (int d = 0; d < orders; ++d)
        CorrelateSingleSpectrum(ws, ref, onGrid, points, d, p.rPearson[m][d], p.Slope[m][d]);
    }
    scores[k] = MeanProb(p, on, ws.Library.ProbWeights);
  }
  return scores;
}

void RankSingleSpectrum(Workspace& ws, std::vector<float> scores) {
  const std::size_t count = ws.Library.RefSpec.size();
  scores.resize(count, 0.f);
  ws.Single.SingleSpecCorrResult.assign(count, SingleSpecCorrResultType{"", "", -1.0f});
  ws.Single.SingleSpecRank.assign(count, 0);
  for (std::size_t row = 0; row < count; ++row) {
    std::size_t best = 0;
    for (std::size_t k = 1; k < count; ++k)
      if (scores[k] > scores[best]) best = k;
    if (!(scores[best] > 0)) break;
    ws.Single.SingleSpecCorrResult[row] = {ws.Library.RefSpec[best].Heading,
                                           ws.Library.RefSpec[best].Group, scores[best]};
    ws.Single.SingleSpecRank[row] = static_cast<std::uint16_t>(best);
    scores[best] = 0;
  }
}

std::vector<std::string> MatchSingleSpecToDB(Workspace& ws, Host& host) {
  const std::vector<float>& waveNo = ws.Single.SingleSpecWaveNo;
  const int n = static_cast<int>(waveNo.size());
  if (ws.Single.SingleSpec.size() != waveNo.size())
    throw RangeError("the single spectrum holds " + std::to_string(ws.Single.SingleSpec.size()) +
                     " values for " + std::to_string(n) + " wavenumbers");
  const int width = ws.User.Settings.WidthOfArrayToCreateDerivatives;
  CheckDerivativeWidth(width);
  std::vector<float> y(n), d(n, 0.f);
  for (int k = 0; k < n; ++k) y[k] = ws.Single.SingleSpec[k][0];
  DerivativeOfSeries(waveNo.data(), y.data(), n, width, d.data());
  for (int k = 0; k < n; ++k) ws.Single.SingleSpec[k][1] = d[k];
  if (ws.User.Settings.Include2ndDerivative) {
    y = d;
    std::fill(d.begin(), d.end(), 0.f);
    DerivativeOfSeries(waveNo.data(), y.data(), n, width, d.data());
    for (int k = 0; k < n; ++k) ws.Single.SingleSpec[k][2] = d[k];
  }

  host.SetState("Matching spectrum and reference spectra to same format");
  host.ProcessEvents();
  std::vector<std::string> messages;
  for (const auto& u : MatchRefSpectraToGrid(ws, waveNo, ws.Single.SingleSpecRefs))
    messages.push_back(UnmatchedMessage(ws, u));
  host.SetState("Correlating spectrum to reference spectra");
  host.ProcessEvents();
  RankSingleSpectrum(ws, SingleSpectrumScores(ws));
  return messages;
}

std::vector<std::string> MatchReadSpectrum(Workspace& ws, Host& host, SingleSpectrumData spectrum,
                                           const std::string& queryMode) {
  if (!queryMode.empty()) {
    ConvertValuesGuarded(spectrum.Values.data(), spectrum.Values.size(), queryMode,
                         ws.Library.SpecRefConvMode);
    if (spectrum.RawMode) spectrum.RawMode = ws.Library.SpecRefConvMode;
  }
  SetSingleSpectrum(ws, spectrum);
  auto messages = MatchSingleSpecToDB(ws, host);
  host.SetState("");
  return messages;
}

std::optional<std::string> MatchSingleSpecToDBClick(Workspace& ws, Host& host,
                                                    const std::string& filter,
                                                    const SpectrumReader& read,
                                                    const LibraryLoader& loadLibrary) {
  if (!ws.Library.RefSpecLoaded) {
    host.Message("You must first open a reference spectrum file");
    if (!loadLibrary || !loadLibrary(ws, host) || !ws.Library.RefSpecLoaded) return std::nullopt;
  }
  FileDialog dialog;
  dialog.Filter = filter;
  ws.View.SingleSpecShown = true;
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
  for (const auto& m : MatchReadSpectrum(ws, host, std::move(spectrum))) host.Message(m);
  return chosen.front();
}

std::vector<std::string> SingleSpecResultLines(const Workspace& ws) {
  std::vector<std::string> lines;
  lines.reserve(ws.Single.SingleSpecCorrResult.size());
  for (const auto& r : ws.Single.SingleSpecCorrResult)
    lines.push_back(r.Group + "  (" + r.Heading +
                    ") - Score: " + FormatFixed(r.meanProb, 4, ws.User.Format.DecimalSeparator));
  return lines;
}

std::uint16_t SingleSpecRefForLine(const Workspace& ws, int line) {
  if (line < 0 || static_cast<std::size_t>(line) >= ws.Single.SingleSpecRank.size())
    throw RangeError("result line " + std::to_string(line) + " is outside the " +
                     std::to_string(ws.Single.SingleSpecRank.size()) + " lines of the ranking");
  return ws.Single.SingleSpecRank[static_cast<std::size_t>(line)];
}

void SingleSpecCorrCloseClick(Workspace& ws) {
  ws.Single.SingleSpecCorrResult.clear();
}

std::string SingleSpecExportName(const std::string& spectrumPath) {
  return spectrumPath + "_Correlations.csv";
}

std::string SingleSpecExportText(Workspace& ws, const std::string& spectrumPath) {
  const char sep = CsvSeparator(ws.User.Format.DecimalSeparator);
  TextWriter out;
  out.Line("Spectrum file name: " + spectrumPath);
  out.Line("");
  for (auto& r : ws.Single.SingleSpecCorrResult) {
    std::replace(r.Group.begin(), r.Group.end(), sep, '_');
    std::replace(r.Heading.begin(), r.Heading.end(), sep, '_');
    out.Line(CsvText(r.Group) + sep + CsvText(r.Heading) + sep + FormatFixed(r.meanProb, 4, '.'));
  }
  return out.Text();
}

void WriteSingleSpecExport(Workspace& ws, const std::string& spectrumPath,
                           const std::string& outPath) {
  WriteFileAtomic(outPath, Utf8ToCp1252(SingleSpecExportText(ws, spectrumPath)));
}

std::optional<std::string> SingleSpecExportClick(Workspace& ws, Host& host,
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
  WriteSingleSpecExport(ws, spectrumPath, path);
  return path;
}

}  // namespace pelora
