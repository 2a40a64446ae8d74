// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One self-contained HTML page per sample: the figures embedded as data: URIs, the style
// inline, no reference to any other file or site, so the page reads the same offline, mailed
// or archived.
#include <optional>
#include <string>
#include <vector>

#include "reports/SampleSummary.h"

namespace pelora {

// An image the caller drew (PNG, JPEG or SVG, told by the extension of File) and its caption.
// With Bytes empty the image is read from File; otherwise Bytes are the image, and File only
// names it (WriteSampleReport then writes it into the report folder under that file name).
// A figure not OnPage is only written beside the page: the SVG of a PNG the page shows.
struct HtmlFigure {
  std::string File;
  std::string Caption;
  std::string Bytes = {};
  bool OnPage = true;
};

struct HtmlReportInput {
  std::vector<SummaryRow> Rows;
  SampleQuantities Sample;
  std::optional<SampleQuantities> Blank;
  // Further facts shown with the metadata, in order: project, blank project, size class
  // edges, fibre ratio, ... as label and value.
  std::vector<std::pair<std::string, std::string>> Settings;
  std::string Version;
  std::vector<HtmlFigure> Figures;  // shown in order; none: the page says none were drawn
  // Sections (HTML) shown after the summary tables: the intervals, limits and review list.
  std::string QualitySections;
};

// The page as UTF-8 text. IoError naming a figure file that cannot be read, RangeError for
// one whose extension is no image type the page can embed.
std::string HtmlReportPage(const HtmlReportInput& input);

// "data:image/png;base64,..." of an image file, or of the image's bytes named `file`.
std::string ImageDataUri(const std::string& file);
std::string ImageDataUri(const std::string& file, const std::string& bytes);
std::string Base64(const std::string& bytes);
// Text with &, <, >, " and ' escaped.
std::string HtmlEscape(const std::string& text);

}  // namespace pelora
