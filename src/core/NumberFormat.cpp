// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/NumberFormat.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/Errors.h"

namespace pelora {

namespace {

std::string WithSeparator(std::string s, char sep) {
  if (sep != '.')
    for (char& c : s)
      if (c == '.') c = sep;
  return s;
}

// "1.5e+07" -> "1.5E+7" (Delphi's general form writes no leading exponent zeros).
std::string TidyExponent(const std::string& s) {
  auto e = s.find_first_of("eE");
  if (e == std::string::npos) return s;
  std::string mant = s.substr(0, e);
  std::string ex = s.substr(e + 1);
  char sign = '+';
  if (!ex.empty() && (ex[0] == '+' || ex[0] == '-')) {
    sign = ex[0];
    ex.erase(0, 1);
  }
  while (ex.size() > 1 && ex[0] == '0') ex.erase(0, 1);
  return mant + "E" + (sign == '-' ? "-" : "+") + ex;
}

}  // namespace

std::string FormatFixed(double v, int decimals, char sep) {
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v > 0 ? "INF" : "-INF";
  char buf[512];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  std::string s = buf;
  // No "-0.00": a value that rounds to zero is written without a sign.
  if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
  return WithSeparator(s, sep);
}

std::string FormatGeneral(double v, char sep) {
  return FormatGeneralDigits(v, 15, sep);
}

std::string FormatGeneralDigits(double v, int digits, char sep) {
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v > 0 ? "INF" : "-INF";
  if (v == 0) return "0";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*G", digits < 1 ? 1 : digits > 17 ? 17 : digits, v);
  std::string s = buf;
  auto e = s.find('E');
  std::string mant = e == std::string::npos ? s : s.substr(0, e);
  std::string ex = e == std::string::npos ? "" : s.substr(e);
  if (mant.find('.') != std::string::npos) {
    while (!mant.empty() && mant.back() == '0') mant.pop_back();
    if (!mant.empty() && mant.back() == '.') mant.pop_back();
  }
  return WithSeparator(TidyExponent(mant + ex), sep);
}

std::string FormatScientific23(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.14E", v);
  std::string s = buf;  // "-1.23456789012345E+03"
  auto e = s.find('E');
  std::string mant = s.substr(0, e);
  std::string ex = s.substr(e + 1);
  char sign = ex[0];
  std::string digits = ex.substr(1);
  while (digits.size() < 4) digits.insert(digits.begin(), '0');
  if (mant[0] != '-') mant.insert(mant.begin(), ' ');
  return mant + "E" + sign + digits;
}

std::string FormatExponent(double v, int digits, char sep) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*E", digits > 0 ? digits - 1 : 0, v);
  return WithSeparator(TidyExponent(buf), sep);
}

std::string Trim(const std::string& s) {
  std::size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return s.substr(a, b - a);
}
std::string ToLower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
std::string ToUpper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

namespace {

// Parses a plain decimal number (sign, digits, one '.', optional exponent) in full.
std::optional<double> ParsePlain(const std::string& t) {
  if (t.empty()) return std::nullopt;
  double v = 0;
  const char* b = t.data();
  const char* e = b + t.size();
  if (*b == '+') ++b;
  auto r = std::from_chars(b, e, v, std::chars_format::general);
  if (r.ec != std::errc() || r.ptr != e) return std::nullopt;
  return v;
}

}  // namespace

std::optional<double> TryParseFloat(const std::string& text) {
  std::string t = Trim(text);
  for (char& c : t)
    if (c == ',') c = '.';
  return ParsePlain(t);
}

double ParseFloat(const std::string& text, const std::string& what) {
  auto v = TryParseFloat(text);
  if (!v) throw ConvertError(what + ": '" + text + "' is not a valid number");
  return *v;
}

double ParseFloatStrict(const std::string& text, char sep, const std::string& what) {
  std::string t = Trim(text);
  char other = sep == ',' ? '.' : ',';
  if (t.find(other) != std::string::npos)
    throw ConvertError(what + ": '" + text + "' is not a valid number");
  for (char& c : t)
    if (c == sep) c = '.';
  auto v = ParsePlain(t);
  if (!v) throw ConvertError(what + ": '" + text + "' is not a valid number");
  return *v;
}

std::optional<double> ParseLeadingFloat(const std::string& text) {
  std::string t = text;
  std::size_t a = 0;
  while (a < t.size() && std::isspace(static_cast<unsigned char>(t[a]))) ++a;
  t = t.substr(a);
  for (char& c : t)
    if (c == ',') c = '.';
  if (!t.empty() && t[0] == '+') t.erase(0, 1);
  double v = 0;
  auto r = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::general);
  if (r.ec != std::errc()) return std::nullopt;
  return v;
}

std::optional<long long> TryParseInt(const std::string& text) {
  std::string t = Trim(text);
  if (!t.empty() && t[0] == '+') t.erase(0, 1);
  long long v = 0;
  auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size()) return std::nullopt;
  return v;
}

long long ParseInt(const std::string& text, long long lo, long long hi, const std::string& what) {
  auto v = TryParseInt(text);
  if (!v) throw ConvertError(what + ": '" + text + "' is not a valid integer");
  if (*v < lo || *v > hi)
    throw RangeError(what + ": " + std::to_string(*v) + " is outside " + std::to_string(lo) +
                     " to " + std::to_string(hi));
  return *v;
}

}  // namespace pelora
