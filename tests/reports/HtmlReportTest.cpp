// SPDX-License-Identifier: GPL-3.0-or-later
// The report page holds everything it shows: images as data: URIs, the style inline, no
// address of another file or site; the ENVI header names its bands.
#include <gtest/gtest.h>

#include "core/Errors.h"
#include "reports/EnviProbabilityMaps.h"
#include "reports/HtmlReport.h"
#include "support/HtmlReferences.h"
#include "support/TempDir.h"

namespace pelora {
namespace {

using test::HtmlReferences;

TEST(HtmlReport, ThePageReferencesNothingOutsideItself) {
  test::TempDir dir;
  const std::string png = dir / "map.png", svg = dir / "bars.svg";
  test::WriteBytes(png, std::string("\x89PNG\r\n\x1a\n\0\1\2", 11));
  test::WriteBytes(svg, "<svg xmlns=\"http://www.w3.org/2000/svg\"/>");
  HtmlReportInput in;
  in.Sample.SampleName = "Lake <A> & \"B\"";
  in.Sample.VolumeL = 2;
  in.Version = "9.9";
  SummaryRow r;
  r.Sample = in.Sample.SampleName;
  r.Polymer = "PE";
  r.SizeClass = "10-20";
  r.Shape = "fibre";
  r.Count = 4;
  in.Rows = {r};
  in.Settings = {{"Project", "/data/p.ini"}};
  in.Figures = {{png, "MP map"}, {svg, "Composition"}};
  const std::string html = HtmlReportPage(in);
  const std::vector<std::string> refs = HtmlReferences(html);
  ASSERT_EQ(refs.size(), 2u) << html;
  EXPECT_EQ(refs[0], "data:image/png;base64," + Base64(test::ReadBytes(png)));
  EXPECT_EQ(refs[1], "data:image/svg+xml;base64," + Base64(test::ReadBytes(svg)));
  EXPECT_EQ(html.find("http"), std::string::npos);  // the SVG's namespace is inside base64
  EXPECT_NE(html.find("Lake &lt;A&gt; &amp; &quot;B&quot;"), std::string::npos);
  EXPECT_EQ(html.find("<A>"), std::string::npos);
  EXPECT_NE(html.find("Pelora 9.9"), std::string::npos);
  EXPECT_NE(html.find("<style>"), std::string::npos);

  // Without figures the page is whole too.
  in.Figures.clear();
  EXPECT_TRUE(HtmlReferences(HtmlReportPage(in)).empty());

  in.Figures = {{dir / "missing.png", "x"}};
  EXPECT_THROW(HtmlReportPage(in), IoError);
  in.Figures = {{dir / "map.tiff", "x"}};
  EXPECT_THROW(HtmlReportPage(in), RangeError);
}

TEST(HtmlReport, Base64OfEveryTailLength) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", ""},        {"f", "Zg=="},        {"fo", "Zm8="},
      {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {std::string("\xff\x00\x80", 3), "/wCA"}};
  for (const auto& [in, out] : cases) EXPECT_EQ(Base64(in), out);
}

TEST(HtmlReport, EnviHeaderNamesItsBands) {
  EXPECT_EQ(EnviHeaderText(3, 2, {"PE", "PP, blue", "{x}"}, "maps of p.ini", {-2.75, 700.25, 5.5}),
            "ENVI\ndescription = {maps of p.ini}\nsamples = 3\nlines = 2\nbands = 3\n"
            "header offset = 0\nfile type = ENVI Standard\ndata type = 4\ninterleave = bsq\n"
            "byte order = 0\nband names = {PE, PP_ blue, _x_}\n"
            "map info = {Arbitrary, 1, 1, -2.75, 700.25, 5.5, 5.5, units=Micrometers}\n"
            "data ignore value = -1\n");
}

}  // namespace
}  // namespace pelora
