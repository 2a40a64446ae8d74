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
#include <vector>

namespace pelora {

// Index of the first line at or after `from` that contains `label` (case-sensitive).
std::optional<std::size_t> FindLabelLine(const std::vector<std::string>& lines,
                                         const std::string& label, std::size_t from = 0);
// The text after the first "=" of the line, cut to `width` characters, trimmed,
// with every "," turned into ".".
std::string LabelValue(const std::string& line, std::size_t width);
// The value of the first line holding `label`; ConvertError naming the file when no line holds it.
std::string RequiredLabelValue(const std::vector<std::string>& lines, const std::string& label,
                               std::size_t width, const std::string& fileName);

// Appends the ordinates of one data line to `out`, the abscissa before the first
// sign dropped. A blank before a minus sign is dropped and any other run of blanks
// separates values like a plus sign; a sign right after an exponent letter belongs
// to the number. ConvertError naming the file and line (1-based) for a piece that
// is not a number.
void AppendOrdinates(const std::string& line, std::vector<double>& out, const std::string& fileName,
                     std::size_t lineNo);

}  // namespace pelora
