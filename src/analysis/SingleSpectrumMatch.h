// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Matching one spectrum read from a file against every reference of the library:
// derivatives, resampling of the references onto the spectrum's grid, correlation
// over each reference's ranges, ranking, and the result window's lines and export.
// Nothing here is handed the open mosaic, so a match cannot change it.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Host.h"
#include "core/SingleSpectrumData.h"
#include "core/state/ReferenceLibrary.h"
#include "core/state/SingleSpectrum.h"
#include "core/state/UserSettings.h"

namespace pelora {

// The spectrum goes into SingleSpecWaveNo and SingleSpec[.][0] (derivatives 0), its
// stated mode (.dx) into SingleSpecRawMode; the mosaic's WaveNo, modes and bounds stay.
// RangeError for more than 65535 points.
void SetSingleSpectrum(SingleSpectrum& single, const SingleSpectrumData& spectrum);

// The map points a reference is correlated over in range bounds lo..hi: the bounds
// clipped to the spectrum, then with ExcludeCO2 the CO2 window left out only where
// the range reaches above the band's bounds.
std::vector<int> SingleSpectrumPoints(const AnalysisSettings& settings,
                                      const SingleSpectrum& single, float lo, float hi);
// r^2 and slope of order d over the points (both 0 when Sxx or Syy is 0 or no point is left);
// `onGrid` is the reference on the spectrum's grid.
void CorrelateSingleSpectrum(const SingleSpectrum& single, const RefSpecType& ref,
                             const RefOnGridType& onGrid, const std::vector<int>& points, int order,
                             float& r2, float& slope);
// The score of every reference against SingleSpec; SingleSpecRefs must be on SingleSpecWaveNo.
std::vector<float> SingleSpectrumScores(const AnalysisSettings& settings,
                                        const ReferenceLibrary& library,
                                        const SingleSpectrum& single);
// SingleSpecCorrResult and SingleSpecRank from the scores: the greatest score first,
// the lower index on ties, only scores above 0; the other rows stay unranked (-1).
void RankSingleSpectrum(const ReferenceLibrary& library, SingleSpectrum& single,
                        std::vector<float> scores);

// Derivatives, resampling of the references into SingleSpecRefs, correlation and
// ranking; the references' w on the map grid are left alone. The library's ProbWeights and
// UseAllSpectraRange are the caller's (the main window's weights grid and range choice).
// Returns the messages about references that could not be matched.
std::vector<std::string> MatchSingleSpecToDB(const UserSettings& user,
                                             const ReferenceLibrary& library,
                                             SingleSpectrum& single, Host& host);

// A spectrum the caller has read (the importers' single spectrum readers), then
// MatchSingleSpecToDB; the state label is cleared at the end. With a queryMode ("A", "T", "%T")
// the spectrum's values are in that mode and are converted, with the guarded logarithm, into
// the mode the library was converted to (SpecRefConvMode).
std::vector<std::string> MatchReadSpectrum(const UserSettings& user,
                                           const ReferenceLibrary& library, SingleSpectrum& single,
                                           Host& host, SingleSpectrumData spectrum,
                                           const std::string& queryMode = "");

// The menu entries begin with the library load when none is loaded (`loadLibrary`, which
// returns false when the analyst gave none); true when there is a library to match against.
using LibraryLoader = std::function<bool(Host&)>;
bool LibraryForSingleSpectrum(const ReferenceLibrary& library, Host& host,
                              const LibraryLoader& loadLibrary);
// Then the open dialog with `filter`, reading with `read` and matching. The state label
// shows "Reading spectrum from file" while reading and is cleared when the reading fails.
// Returns the chosen spectrum file, nullopt when the command ended early.
using SpectrumReader = std::function<SingleSpectrumData(const std::string& path)>;
std::optional<std::string> MatchSingleSpecToDBClick(const UserSettings& user,
                                                    const ReferenceLibrary& library,
                                                    SingleSpectrum& single, Host& host,
                                                    const std::string& filter,
                                                    const SpectrumReader& read);

// One line of the result window per result row:
// Group + "  (" + Heading + ") - Score: " + score with four decimals.
std::vector<std::string> SingleSpecResultLines(const FormatSettings& format,
                                               const SingleSpectrum& single);
// The library index of the reference a clicked line shows.
std::uint16_t SingleSpecRefForLine(const SingleSpectrum& single, int line);
// "&Close": the ranking is emptied.
void SingleSpecCorrCloseClick(SingleSpectrum& single);
// The proposed export name: the spectrum's path + "_Correlations" + ".csv".
std::string SingleSpecExportName(const std::string& spectrumPath);
// The export text; separators inside Group and Heading become "_" in the stored rows too.
std::string SingleSpecExportText(const FormatSettings& format, SingleSpectrum& single,
                                 const std::string& spectrumPath);
void WriteSingleSpecExport(const FormatSettings& format, SingleSpectrum& single,
                           const std::string& spectrumPath, const std::string& outPath);
// "Export results": asks the host for the name; returns the written file.
std::optional<std::string> SingleSpecExportClick(const FormatSettings& format,
                                                 SingleSpectrum& single, Host& host,
                                                 const std::string& spectrumPath);

}  // namespace pelora
