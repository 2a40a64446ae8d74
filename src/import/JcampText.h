// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The plain JCAMP-DX text that both the single spectrum reader and the tile
// converter read: labelled header lines and data lines of an abscissa followed by
// ordinates, e.g.
//   ##FIRSTX=399.212341
//   ##XYDATA=(X++(Y..Y))
//   399.212 94453928 95454624 -96059160
//   7498.99+1059714498-1066285291
//   ##END=
// Compressed forms (SQZ, DIF, DUP) are not read; their pieces are reported as not numbers.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelora {

// The lines of a text as views into it (LF or CR LF, like SplitLines), so that a
// large tile file is split without a copy of every line.
std::vector<std::string_view> SplitLineViews(std::string_view text);
std::vector<std::string_view> LineViews(const std::vector<std::string>& lines);

// Index of the first line at or after `from` that contains `label` (case-sensitive).
template <typename Line>
std::optional<std::size_t> FindLabelLine(const std::vector<Line>& lines, std::string_view label,
                                         std::size_t from = 0) {
  for (std::size_t i = from; i < lines.size(); ++i)
    if (std::string_view(lines[i]).find(label) != std::string_view::npos) return i;
  return std::nullopt;
}

// The text after the first "=" of the line, cut to `width` characters, trimmed,
// with every "," turned into ".".
std::string LabelValue(std::string_view line, std::size_t width);
// The value of the first line holding `label`; ConvertError naming the file when no line holds it.
[[noreturn]] void MissingLabel(const std::string& fileName, std::string_view label);
template <typename Line>
std::string RequiredLabelValue(const std::vector<Line>& lines, std::string_view label,
                               std::size_t width, const std::string& fileName) {
  auto at = FindLabelLine(lines, label);
  if (!at) MissingLabel(fileName, label);
  return LabelValue(lines[*at], width);
}

// Appends the ordinates of one data line to `out`, the abscissa before the first
// sign dropped. A blank before a minus sign may be missing and runs of blanks count
// as one; a sign right after an exponent letter belongs to the number. ConvertError
// naming the file and line (1-based) for a piece that is not a number.
void AppendOrdinates(std::string_view line, std::vector<double>& out, const std::string& fileName,
                     std::size_t lineNo);

}  // namespace pelora
