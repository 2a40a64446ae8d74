// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/HtmlReport.h"

#include <algorithm>
#include <map>

#include "core/BinaryIO.h"
#include "core/Errors.h"
#include "core/NumberFormat.h"
#include "core/Paths.h"

namespace pelora {

namespace {

std::string Number(double v, int digits = 4) {
  return FormatGeneralDigits(v, digits, '.');
}

std::string Cell(const std::string& text, bool number = false) {
  return std::string(number ? "<td class=\"n\">" : "<td>") + HtmlEscape(text) + "</td>";
}

std::string Optional(const std::optional<double>& v, const std::string& unit = "") {
  return v ? Number(*v) + unit : std::string("\u2013");
}

const char* kStyle = R"(
body { font-family: sans-serif; margin: 2em auto; padding: 0 1em; max-width: 70em; color: #1a1a1a; }
h1 { font-size: 1.6em; margin-bottom: 0.2em; }
h2 { font-size: 1.2em; margin-top: 1.6em; border-bottom: 1px solid #ccc; }
table { border-collapse: collapse; margin: 0.5em 0; }
th, td { border: 1px solid #ccc; padding: 0.25em 0.6em; text-align: left; }
th { background: #f0f0f0; }
td.n { text-align: right; font-variant-numeric: tabular-nums; }
figure { display: inline-block; margin: 0.5em 1em 0.5em 0; vertical-align: top; }
figure img { max-width: 100%; border: 1px solid #ddd; }
figcaption { font-size: 0.9em; color: #555; }
.note { color: #555; font-size: 0.9em; }
)";

std::string MetadataRows(const SampleQuantities& q) {
  std::string s;
  auto row = [&](const std::string& label, const std::string& value) {
    s += "<tr><th>" + HtmlEscape(label) + "</th>" + Cell(value) + "</tr>\n";
  };
  row("Sample", q.SampleName);
  row("Volume", Optional(q.VolumeL, " L"));
  row("Filter area", Optional(q.FilterAreaMm2, " mm\u00B2"));
  row("Analysed area", Number(q.AnalysedAreaMm2) + " mm\u00B2" +
                           (q.AreaNote.empty() ? " (measured pixels)" : ": " + q.AreaNote));
  row("Fraction analysed",
      Optional(q.Fraction) +
          (q.FractionComputed && q.Fraction ? " (analysed area over filter area)" : ""));
  return s;
}

}  // namespace

std::string Base64(const std::string& bytes) {
  static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 |
                       static_cast<unsigned char>(bytes[i + 1]) << 8 |
                       static_cast<unsigned char>(bytes[i + 2]);
    out += abc[v >> 18];
    out += abc[(v >> 12) & 63];
    out += abc[(v >> 6) & 63];
    out += abc[v & 63];
  }
  if (i < bytes.size()) {
    unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    out += abc[v >> 18];
    out += abc[(v >> 12) & 63];
    out += i + 1 < bytes.size() ? abc[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::string HtmlEscape(const std::string& text) {
  std::string s;
  for (char c : text) switch (c) {
      case '&':
        s += "&amp;";
        break;
      case '<':
        s += "&lt;";
        break;
      case '>':
        s += "&gt;";
        break;
      case '"':
        s += "&quot;";
        break;
      case '\'':
        s += "&#39;";
        break;
      default:
        s += c;
    }
  return s;
}

namespace {

std::string ImageType(const std::string& file) {
  static const std::map<std::string, std::string> types = {{".png", "image/png"},
                                                           {".jpg", "image/jpeg"},
                                                           {".jpeg", "image/jpeg"},
                                                           {".svg", "image/svg+xml"}};
  const auto t = types.find(ToLower(ExtensionOf(file)));
  if (t == types.end())
    throw RangeError(FileMessage(file, "is no PNG, JPEG or SVG image the report page can hold"));
  return t->second;
}

}  // namespace

std::string ImageDataUri(const std::string& file, const std::string& bytes) {
  return "data:" + ImageType(file) + ";base64," + Base64(bytes);
}

std::string ImageDataUri(const std::string& file) {
  const std::string type = ImageType(file);  // before the read: a wrong kind is told as such
  const std::vector<std::uint8_t> bytes = ReadWholeFile(file);
  return "data:" + type + ";base64," + Base64(std::string(bytes.begin(), bytes.end()));
}

std::string HtmlReportPage(const HtmlReportInput& in) {
  const std::string title = "Sample report: " + in.Sample.SampleName;
  std::string h = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
                  HtmlEscape(title) + "</title>\n<style>" + kStyle + "</style>\n</head>\n<body>\n";
  h += "<h1>" + HtmlEscape(title) + "</h1>\n";
  h += "<p class=\"note\">Written by Pelora " + HtmlEscape(in.Version) + "</p>\n";

  const bool anyShown = std::any_of(in.Figures.begin(), in.Figures.end(),
                                    [](const HtmlFigure& f) { return f.OnPage; });
  // A report written without its figures says so, where they would stand.
  if (in.Figures.empty()) h += "<p class=\"note\">Figures were not drawn.</p>\n";
  if (anyShown) {
    h += "<h2>Figures</h2>\n";
    for (const HtmlFigure& f : in.Figures)
      if (f.OnPage)
        h += "<figure><img src=\"" +
             (f.Bytes.empty() ? ImageDataUri(f.File) : ImageDataUri(f.File, f.Bytes)) +
             "\" alt=\"" + HtmlEscape(f.Caption) + "\"><figcaption>" + HtmlEscape(f.Caption) +
             "</figcaption></figure>\n";
  }

  // Per polymer first: what a reader looks for before the classes.
  struct Total {
    int Count = 0, Net = 0;
    double Mass = 0, Filter = 0, Conc = 0;
    bool FilterKnown = true, ConcKnown = true;
  };
  std::map<std::string, Total> totals;
  for (const SummaryRow& r : in.Rows) {
    Total& t = totals[r.Polymer];
    t.Count += r.Count;
    t.Net += r.CountNet;
    t.Mass += r.MassNg;
    t.Filter += r.CountFilter.value_or(0);
    t.Conc += r.ConcentrationPerL.value_or(0);
    t.FilterKnown = t.FilterKnown && r.CountFilter;
    t.ConcKnown = t.ConcKnown && r.ConcentrationPerL;
  }
  const bool blank = !in.Rows.empty() && in.Rows.front().BlankSubtracted;
  h += "<h2>Polymers</h2>\n<table>\n<tr><th>Polymer</th><th>Count</th><th>Mass [ng]</th>";
  if (blank) h += "<th>Count net of blank</th>";
  h += "<th>Count on filter</th><th>Particles per L</th></tr>\n";
  for (const auto& [polymer, t] : totals) {
    h += "<tr>" + Cell(polymer) + Cell(std::to_string(t.Count), true) + Cell(Number(t.Mass), true);
    if (blank) h += Cell(std::to_string(t.Net), true);
    h += Cell(t.FilterKnown ? Number(t.Filter) : "\u2013", true) +
         Cell(t.ConcKnown ? Number(t.Conc) : "\u2013", true) + "</tr>\n";
  }
  h += "</table>\n";

  h += "<h2>By size class and shape</h2>\n<table>\n<tr><th>Polymer</th><th>Size class "
       "[\u00B5m]</th><th>Shape</th><th>Count</th><th>Mass [ng]</th>";
  if (blank) h += "<th>Blank count</th><th>Count net of blank</th>";
  h += "<th>Count on filter</th><th>Particles per L</th></tr>\n";
  for (const SummaryRow& r : in.Rows) {
    h += "<tr>" + Cell(r.Polymer) + Cell(r.SizeClass) + Cell(r.Shape) +
         Cell(std::to_string(r.Count) + (r.Lod && r.BelowLod ? " (< LOD)" : ""), true) +
         Cell(Number(r.MassNg), true);
    if (blank)
      h += Cell(r.BlankCount ? std::to_string(*r.BlankCount) : "\u2013", true) +
           Cell(std::to_string(r.CountNet), true);
    h +=
        Cell(Optional(r.CountFilter), true) + Cell(Optional(r.ConcentrationPerL), true) + "</tr>\n";
  }
  if (in.Rows.empty()) h += "<tr><td colspan=\"7\">No particles.</td></tr>\n";
  h += "</table>\n";
  if (blank)
    h += "<p class=\"note\">The blank's particles are subtracted per polymer, size class and "
         "shape, never below 0; on the filter each count is scaled by its own analysed "
         "fraction before the blank's is taken off.</p>\n";
  h += "<p class=\"note\">\u2013: not known from the sample's metadata.</p>\n";
  h += in.QualitySections;

  h += "<h2>Metadata used</h2>\n<table>\n" + MetadataRows(in.Sample) + "</table>\n";
  if (in.Blank) h += "<h2>Blank</h2>\n<table>\n" + MetadataRows(*in.Blank) + "</table>\n";
  if (!in.Settings.empty()) {
    h += "<h2>Settings</h2>\n<table>\n";
    for (const auto& [label, value] : in.Settings)
      h += "<tr><th>" + HtmlEscape(label) + "</th>" + Cell(value) + "</tr>\n";
    h += "</table>\n";
  }
  h += "</body>\n</html>\n";
  return h;
}

}  // namespace pelora
