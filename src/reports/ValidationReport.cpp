// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/ValidationReport.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <set>

#include "core/NumberFormat.h"
#include "reports/HtmlReport.h"

namespace pelora {

namespace {

using ojson = nlohmann::ordered_json;

double Rounded4(double v) {
  return std::round(v * 1e4) / 1e4;
}

ojson FiguresJson(const Figures& f) {
  return {{"found", f.Found},
          {"found_right", f.FoundRight},
          {"known", f.Known},
          {"known_right", f.KnownRight},
          {"precision", Rounded4(f.Precision())},
          {"recall", Rounded4(f.Recall())},
          {"f1", Rounded4(f.F1())}};
}

// Columns of the confusion matrix: the known polymers, then the other found labels, then the
// missed column.
std::vector<std::string> ConfusionColumns(const ValidationResult& v) {
  std::vector<std::string> cols;
  std::set<std::string> seen;
  for (const auto& [row, cells] : v.Confusion)
    if (row != kConfusionExtra && seen.insert(row).second) cols.push_back(row);
  for (const auto& [row, cells] : v.Confusion)
    for (const auto& [col, n] : cells)
      if (col != kConfusionMissed && seen.insert(col).second) cols.push_back(col);
  cols.push_back(kConfusionMissed);
  return cols;
}

std::string Pct(double v) {
  return FormatFixed(100 * v, 1, '.') + " %";
}

std::string Threshold(double t) {
  return FormatFixed(t, 2, '.');
}

}  // namespace

ojson ValidationJson(const ValidationResult& v, const ValidationSources& sources) {
  ojson j;
  j["project"] = sources.ProjectFile;
  j["truth_file"] = sources.TruthFile;
  j["particle_file"] = sources.ParticleFile.empty() ? ojson(nullptr) : ojson(sources.ParticleFile);
  j["match_rule"] = "intersection over union of pixels >= 0.5, one to one, best overlap first";
  j["overall"] = FiguresJson(v.Overall);
  ojson byPolymer = ojson::object();
  for (const auto& [p, f] : v.ByPolymer) byPolymer[p] = FiguresJson(f);
  j["by_polymer"] = byPolymer;
  ojson bySize = ojson::object();
  for (const std::string& c : v.SizeClassOrder)
    if (const auto it = v.BySizeClass.find(c); it != v.BySizeClass.end())
      bySize[c] = FiguresJson(it->second);
  j["by_size_class"] = bySize;
  ojson confusion = ojson::object();
  for (const auto& [row, cells] : v.Confusion) {
    ojson r = ojson::object();
    for (const auto& [col, n] : cells) r[col] = n;
    confusion[row] = r;
  }
  j["confusion"] = confusion;
  ojson missed = ojson::array(), extra = ojson::array(), wrong = ojson::array();
  for (std::size_t k : v.Missed)
    missed.push_back({{"id", v.Known[k].Id},
                      {"polymer", v.Known[k].Polymer},
                      {"pixels", v.Known[k].Pixels.size()}});
  for (std::size_t f : v.Extra)
    extra.push_back({{"id", v.Found[f].Id},
                     {"reference", v.Found[f].Heading},
                     {"group", v.Found[f].Group},
                     {"score", Rounded4(v.Found[f].Score)},
                     {"pixels", v.Found[f].Pixels.size()}});
  for (std::size_t m : v.WrongPolymer) {
    const ValidationMatch& mm = v.Matches[m];
    wrong.push_back({{"known_id", v.Known[mm.Known].Id},
                     {"known_polymer", v.Known[mm.Known].Polymer},
                     {"found_id", v.Found[mm.Found].Id},
                     {"found_reference", v.Found[mm.Found].Heading},
                     {"found_group", v.Found[mm.Found].Group},
                     {"iou", Rounded4(mm.IoU)}});
  }
  j["missed"] = missed;
  j["extra"] = extra;
  j["wrong_polymer"] = wrong;
  if (!v.Sweep.empty()) {
    ojson sweep = ojson::array();
    for (const ReferenceSweep& s : v.Sweep) {
      ojson steps = ojson::array();
      for (const SweepStep& st : s.Steps) {
        ojson e = FiguresJson(st.At);
        e["threshold"] = Rounded4(st.Threshold);
        steps.push_back(e);
      }
      sweep.push_back(
          {{"reference", s.RefIndex},
           {"heading", s.Heading},
           {"first_threshold", Rounded4(s.FirstThreshold)},
           {"target_precision", v.Target},
           {"lowest_threshold_for_target", s.LowestThresholdForTarget < 0
                                               ? ojson(nullptr)
                                               : ojson(Rounded4(s.LowestThresholdForTarget))},
           {"steps", steps}});
    }
    j["sweep"] = sweep;
  }
  return j;
}

std::string ValidationText(const ValidationResult& v) {
  std::string s;
  char buf[512];
  auto line = [&](const std::string& label, const Figures& f) {
    std::snprintf(buf, sizeof buf,
                  "  %-16s found %4d (%4d right)  known %4d (%4d found)  "
                  "precision %7s  recall %7s  F1 %.3f\n",
                  label.c_str(), f.Found, f.FoundRight, f.Known, f.KnownRight,
                  Pct(f.Precision()).c_str(), Pct(f.Recall()).c_str(), f.F1());
    s += buf;
  };
  s += "matched by pixel overlap, intersection over union >= 0.5\n";
  line("all", v.Overall);
  s += "by polymer:\n";
  for (const auto& [p, f] : v.ByPolymer) line(p, f);
  s += "by size class (maximum Feret, um):\n";
  for (const std::string& c : v.SizeClassOrder)
    if (const auto it = v.BySizeClass.find(c); it != v.BySizeClass.end()) line(c, it->second);
  s += "missed (" + std::to_string(v.Missed.size()) + "):";
  for (std::size_t k : v.Missed) s += " " + v.Known[k].Id + " (" + v.Known[k].Polymer + ")";
  s += "\nextra (" + std::to_string(v.Extra.size()) + "):";
  for (std::size_t f : v.Extra) s += " " + v.Found[f].Id + " (" + v.Found[f].Heading + ")";
  s += "\nwrong polymer (" + std::to_string(v.WrongPolymer.size()) + "):";
  for (std::size_t m : v.WrongPolymer)
    s += " " + v.Known[v.Matches[m].Known].Id + " (" + v.Known[v.Matches[m].Known].Polymer +
         ") as " + v.Found[v.Matches[m].Found].Id + " (" + v.Found[v.Matches[m].Found].Heading +
         ")";
  s += "\n";
  for (const ReferenceSweep& sw : v.Sweep)
    s += "sweep: reference " + std::to_string(sw.RefIndex) + " '" + sw.Heading +
         "': lowest threshold for precision " + FormatGeneralDigits(v.Target, 4, '.') + ": " +
         (sw.LowestThresholdForTarget < 0 ? std::string("none")
                                          : Threshold(sw.LowestThresholdForTarget)) +
         "\n";
  return s;
}

std::string ValidationHtmlPage(const ValidationResult& v, const ValidationSources& sources) {
  std::string h =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<title>Validation against known particles</title>\n<style>\n"
      "body { font-family: sans-serif; margin: 2em auto; padding: 0 1em; max-width: 70em; "
      "color: #1a1a1a; }\nh1 { font-size: 1.6em; margin-bottom: 0.2em; }\n"
      "h2 { font-size: 1.2em; margin-top: 1.6em; border-bottom: 1px solid #ccc; }\n"
      "table { border-collapse: collapse; margin: 0.5em 0; }\n"
      "th, td { border: 1px solid #ccc; padding: 0.25em 0.6em; text-align: left; }\n"
      "th { background: #f0f0f0; }\ntd.n { text-align: right; font-variant-numeric: "
      "tabular-nums; }\n.note { color: #555; font-size: 0.9em; }\n</style>\n</head>\n<body>\n"
      "<h1>Validation against known particles</h1>\n";
  auto cell = [](const std::string& t, bool n = false) {
    return std::string(n ? "<td class=\"n\">" : "<td>") + HtmlEscape(t) + "</td>";
  };
  h += "<table>\n<tr><th>Project</th>" + cell(sources.ProjectFile) +
       "</tr>\n<tr><th>Known "
       "particles</th>" +
       cell(sources.TruthFile) + "</tr>\n<tr><th>Found particles</th>" +
       cell(sources.ParticleFile.empty() ? "found anew" : sources.ParticleFile) +
       "</tr>\n<tr><th>Match</th>" +
       cell("pixel intersection over union \u2265 0.5, one to one, best overlap first") +
       "</tr>\n</table>\n";
  auto figuresTable = [&](const std::string& title, const std::string& first,
                          const std::vector<std::pair<std::string, Figures>>& rows) {
    h += "<h2>" + HtmlEscape(title) + "</h2>\n<table>\n<tr><th>" + HtmlEscape(first) +
         "</th><th>Found</th><th>Found right</th><th>Known</th><th>Known found</th>"
         "<th>Precision</th><th>Recall</th><th>F1</th></tr>\n";
    for (const auto& [label, f] : rows)
      h += "<tr>" + cell(label) + cell(std::to_string(f.Found), true) +
           cell(std::to_string(f.FoundRight), true) + cell(std::to_string(f.Known), true) +
           cell(std::to_string(f.KnownRight), true) + cell(Pct(f.Precision()), true) +
           cell(Pct(f.Recall()), true) + cell(FormatFixed(f.F1(), 3, '.'), true) + "</tr>\n";
    h += "</table>\n";
  };
  std::vector<std::pair<std::string, Figures>> rows{{"all", v.Overall}};
  for (const auto& [p, f] : v.ByPolymer) rows.emplace_back(p, f);
  figuresTable("By polymer", "Polymer", rows);
  rows.clear();
  for (const std::string& c : v.SizeClassOrder)
    if (const auto it = v.BySizeClass.find(c); it != v.BySizeClass.end())
      rows.emplace_back(c, it->second);
  figuresTable("By size class (maximum Feret, \u00B5m)", "Size class", rows);

  const std::vector<std::string> cols = ConfusionColumns(v);
  h += "<h2>Confusion of polymers</h2>\n<p class=\"note\">Rows: the known polymer; columns: "
       "what the found particle matched with it was identified as.</p>\n<table>\n<tr><th></th>";
  for (const std::string& c : cols) h += "<th>" + HtmlEscape(c) + "</th>";
  h += "</tr>\n";
  for (const auto& [row, cells] : v.Confusion) {
    h += "<tr><th>" + HtmlEscape(row) + "</th>";
    for (const std::string& c : cols) {
      const auto it = cells.find(c);
      h += cell(it == cells.end() ? "" : std::to_string(it->second), true);
    }
    h += "</tr>\n";
  }
  h += "</table>\n";

  h += "<h2>Missed (" + std::to_string(v.Missed.size()) +
       ")</h2>\n<table>\n<tr><th>Known particle</th><th>Polymer</th><th>Pixels</th></tr>\n";
  for (std::size_t k : v.Missed)
    h += "<tr>" + cell(v.Known[k].Id) + cell(v.Known[k].Polymer) +
         cell(std::to_string(v.Known[k].Pixels.size()), true) + "</tr>\n";
  h += "</table>\n<h2>Extra (" + std::to_string(v.Extra.size()) +
       ")</h2>\n<table>\n<tr><th>Found particle</th><th>Reference</th><th>Group</th>"
       "<th>Score</th><th>Pixels</th></tr>\n";
  for (std::size_t f : v.Extra)
    h += "<tr>" + cell(v.Found[f].Id) + cell(v.Found[f].Heading) + cell(v.Found[f].Group) +
         cell(FormatFixed(v.Found[f].Score, 3, '.'), true) +
         cell(std::to_string(v.Found[f].Pixels.size()), true) + "</tr>\n";
  h += "</table>\n<h2>Wrong polymer (" + std::to_string(v.WrongPolymer.size()) +
       ")</h2>\n<table>\n<tr><th>Known particle</th><th>Polymer</th><th>Found particle</th>"
       "<th>Reference</th><th>IoU</th></tr>\n";
  for (std::size_t m : v.WrongPolymer) {
    const ValidationMatch& mm = v.Matches[m];
    h += "<tr>" + cell(v.Known[mm.Known].Id) + cell(v.Known[mm.Known].Polymer) +
         cell(v.Found[mm.Found].Id) + cell(v.Found[mm.Found].Heading) +
         cell(FormatFixed(mm.IoU, 3, '.'), true) + "</tr>\n";
  }
  h += "</table>\n";

  if (!v.Sweep.empty()) {
    h += "<h2>Threshold sweep</h2>\n<p class=\"note\">Each reference's found particles kept "
         "when their score reaches the threshold; recall over the known particles of the "
         "reference's polymer. Lowest threshold for precision " +
         HtmlEscape(FormatGeneralDigits(v.Target, 4, '.')) + " in bold.</p>\n";
    for (const ReferenceSweep& s : v.Sweep) {
      h += "<h3>" + HtmlEscape(s.Heading) + " (reference " + std::to_string(s.RefIndex) +
           ", first threshold " + Threshold(s.FirstThreshold) + "): lowest threshold " +
           (s.LowestThresholdForTarget < 0 ? std::string("none")
                                           : Threshold(s.LowestThresholdForTarget)) +
           "</h3>\n<table>\n<tr><th>Threshold</th><th>Found</th><th>Right</th><th>Precision</th>"
           "<th>Recall</th></tr>\n";
      for (const SweepStep& st : s.Steps) {
        const bool mark = st.Threshold == s.LowestThresholdForTarget;
        h += std::string(mark ? "<tr style=\"font-weight: bold\">" : "<tr>") +
             cell(Threshold(st.Threshold), true) + cell(std::to_string(st.At.Found), true) +
             cell(std::to_string(st.At.FoundRight), true) + cell(Pct(st.At.Precision()), true) +
             cell(Pct(st.At.Recall()), true) + "</tr>\n";
      }
      h += "</table>\n";
    }
  }
  h += "<p class=\"note\">Pelora " + HtmlEscape(sources.Version) + "</p>\n</body>\n</html>\n";
  return h;
}

}  // namespace pelora
