// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The reference spectra file: tab-separated text, key lines above a header line
// that names the columns, then one data row per wavenumber. For example:
//
//   SpectroscopyMode=A<TAB><TAB>
//   MaterialGroup<TAB>pe<TAB>pp
//   1.RangeHigh<TAB>3100<TAB>3100
//   1.RangeLow<TAB>2700<TAB>2700
//   RGB-red<TAB>230<TAB>40
//   Wavenumber<TAB>LDPE<TAB>PP
//   550.0<TAB>0.000266<TAB>0.000226
//   551.0<TAB>0,000278<TAB>0,000226
//
// Numbers take a decimal point or a decimal comma.
//
// How untidy files are read (spreadsheets write them):
// - key lines are the lines above the header; a reference name is never a key;
// - blank lines in the table are skipped, wherever they stand;
// - an empty cell adds no point to its reference, so a reference may cover a
//   shorter range than the others without points at wavenumber 0;
// - a reference written from high to low wavenumbers is turned round;
// - a key line with fewer cells than the header reads the missing cells as empty;
// - empty cells after the last column are ignored.
// Refused, with the file and line in the message: a non-empty cell beyond the
// header's columns, a data or key cell that should be a number and is not, a value
// without a wavenumber in its row, wavenumbers that repeat or go back and forth,
// a reference without any value.
#include <cstdint>
#include <string>
#include <vector>

#include "core/Records.h"

namespace pelora {

struct RefSpecReadOptions {
  std::string RawMode;   // mode of the values in the file ("A", "T", "%T")
  std::string ConvMode;  // mode the library is held in
  int DerivativeWidth = 9;
  bool Include2ndDerivative = true;
  // Seed of the colours of empty colour cells; 0 draws a fresh one.
  std::uint32_t ColourSeed = 0;
};

// A library as read from one file, before it goes into the workspace.
struct RefSpecLibrary {
  std::vector<RefSpecType> RefSpec;
  std::vector<RefSpecGroupType> RefSpecGroup;
  std::vector<std::string> RefSpecColumnNames;
  float ThicknessFractionOfMinorAxis = 0.6f;
};

// The mode of the "SpectroscopyMode=" key line above the header: the (at most two)
// characters after "=", upper-cased; empty when there is no such line.
std::string ReadRefSpecRawMode(const std::vector<std::string>& lines);

// Reads the whole library: header, data rows, groups, thickness, derivatives and
// the per-reference keys. `fileName` only names the file in messages.
// Throws IoError for a file without header or without data, ConvertError for a
// cell that should be a number, RangeError for a colour above 255 or a reference
// of more than 65535 points; every message names the file and the line.
RefSpecLibrary ReadRefSpecLines(const std::vector<std::string>& lines, const std::string& fileName,
                                const RefSpecReadOptions& options);
// The same on the file's bytes (Windows-1252 or UTF-8, CR LF or LF).
RefSpecLibrary ReadRefSpecText(const std::string& bytes, const std::string& fileName,
                               const RefSpecReadOptions& options);

// The value of a data cell in the library's mode: from a transmission mode a
// negative value becomes 0, absorbance becomes "T" or "%T" as asked, "T" and "%T"
// become absorbance by the logarithm, and whatever ends at 0 or below is 0.
float ConvertRefSpecValue(double v, const std::string& rawMode, const std::string& convMode);

// Whether the loader takes a lower-case line for the group, category or density key line.
bool IsGroupCategoryOrDensityLine(const std::string& lower);

// Header and key helpers shared with the copy writer.
// Cells of a line split at every tab, empty ones included.
std::vector<std::string> SplitCells(const std::string& line);
// Index of the header line: the first line containing "wavenumber" and a tab
// right after it (in lower case); -1 when there is none.
int FindRefSpecHeader(const std::vector<std::string>& lines);
// True for a header cell that marks a wavenumber column.
bool IsWavenumberCell(const std::string& cell);
// The text cut to at most n characters (UTF-8 aware).
std::string CutChars(const std::string& text, std::size_t n);

}  // namespace pelora
