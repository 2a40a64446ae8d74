// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every number format the files and windows use, and the tolerant parsers.
// The process locale is never touched: the decimal separator is passed in.
#include <optional>
#include <string>

namespace pelora {

struct FormatSettings {
  char DecimalSeparator = '.';
  // Short date and time form of the user's locale, used by the batch logbook.
  std::string ShortDateFormat = "dd.MM.yyyy";
  std::string ShortTimeFormat = "hh:mm:ss";
};

// Field separator of CSV reports: ";" where the decimal separator is ",", otherwise ",".
inline char CsvSeparator(char decimalSeparator) {
  return decimalSeparator == ',' ? ';' : ',';
}

// Fixed notation with d decimals ("5.500" / "5,500").
std::string FormatFixed(double v, int decimals, char sep);
// Shortest general form with up to 15 significant digits ("0.1", "1E-7", "12345.678").
std::string FormatGeneral(double v, char sep);
// The same general form with up to `digits` significant digits (9 keep a Single exactly).
std::string FormatGeneralDigits(double v, int digits, char sep);
// The 23-character scientific form, always with a point: " 1.00000000000000E+0003".
std::string FormatScientific23(double v);
// Exponent form with `digits` significant digits ("1.23E-5" style), for short labels.
std::string FormatExponent(double v, int digits, char sep);

// Decimal commas and points are both taken as the decimal separator; leading and
// trailing blanks are ignored. Throws ConvertError naming `what` when the text is not a number.
double ParseFloat(const std::string& text, const std::string& what);
std::optional<double> TryParseFloat(const std::string& text);
// Only the given separator counts as decimal separator (how the windows read their cells).
double ParseFloatStrict(const std::string& text, char sep, const std::string& what);
// The number at the start of the text; the text after it is ignored ("12abc" -> 12).
std::optional<double> ParseLeadingFloat(const std::string& text);
// A whole decimal integer within [lo, hi]; ConvertError for text, RangeError outside.
long long ParseInt(const std::string& text, long long lo, long long hi, const std::string& what);
std::optional<long long> TryParseInt(const std::string& text);

std::string Trim(const std::string& s);
std::string ToLower(std::string s);
std::string ToUpper(std::string s);

}  // namespace pelora
