// SPDX-License-Identifier: GPL-3.0-or-later
// pelora-cli --json: every command's object on the demo sample, read back with the library
// that writes it; the error object of each command; the objects that existed before the
// schema was written down, against what they held then.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/CliProcess.h"
#include "support/TempDir.h"

namespace pelora {
namespace {

using test::CliRun;

// Keys in the order printed, as a script reading the text sees them.
using json = nlohmann::ordered_json;

class JsonOutput : public ::testing::Test {
 public:
  test::TempDir dir;
  CliRun Cli(const std::string& args) {
    return test::RunCliLine(dir.Path(), PELORA_CLI, "--quiet --settings u.usd " + args);
  }
  // The whole of standard output is one object (parse throws on anything after it).
  static json Parse(const CliRun& r) {
    try {
      return json::parse(r.out);
    } catch (const json::exception& e) {
      ADD_FAILURE() << e.what() << "\n" << r.out;
      return json::object();
    }
  }
};

// Numbers equal as Singles (the objects print a Single with the fewest digits that read
// back as it); every key of `expected` present in `actual` with that value.
void ExpectHolds(const json& expected, const json& actual, const std::string& where) {
  if (expected.is_object()) {
    ASSERT_TRUE(actual.is_object()) << where;
    for (const auto& [key, value] : expected.items()) {
      ASSERT_TRUE(actual.contains(key)) << where << "." << key << " is missing";
      ExpectHolds(value, actual[key], where + "." + key);
    }
  } else if (expected.is_array()) {
    ASSERT_TRUE(actual.is_array()) << where;
    ASSERT_EQ(expected.size(), actual.size()) << where;
    for (std::size_t k = 0; k < expected.size(); ++k)
      ExpectHolds(expected[k], actual[k], where + "[" + std::to_string(k) + "]");
  } else if (expected.is_number()) {
    ASSERT_TRUE(actual.is_number()) << where << " is " << actual;
    const double e = expected.get<double>(), a = actual.get<double>();
    EXPECT_LE(std::abs(e - a), 1e-6 * std::max(1.0, std::abs(e))) << where;
  } else {
    EXPECT_EQ(expected, actual) << where;
  }
}

std::vector<std::string> Keys(const json& object) {
  std::vector<std::string> keys;
  for (const auto& item : object.items()) keys.push_back(item.key());
  return keys;
}

// One tile of 128 pixels, so the noise analysis and the tile export take it too.
const std::string kTile = "s/demo_xy_0000_0000.spe";
const std::string kLibrary = "s/DemoReferenceSpectra.txt";

TEST_F(JsonOutput, EveryCommandPrintsTheKeysOfTheSchema) {
  test::WriteBytes(dir / "results.txt", "x;y;g;p;ID\r\n1;2;3;4;5\r\n6;7;8;9;10\r\n");
  test::WriteBytes(dir / "grades.txt", "10\r\n90\r\n");
  struct Case {
    std::string args;
    std::vector<std::string> keys;  // after "schema"
  };
  // In the order a user would run them: each later command reads what an earlier wrote.
  const std::vector<Case> cases = {
      {"demo-data --tiles 1x1 --fpa 128 --bands 120 s",
       {"tiles_m", "tiles_n", "FPAsize", "nWaveNo", "tile_files", "machine_data_file",
        "library_file", "ground_truth_file", "truth_file", "particles", "plastic_particles",
        "written"}},
      {"info " + kTile,
       {"MachineType", "FPAsize", "FPAresolution", "SpecFPArawMode", "SpecFPAConvMode", "MaxNtiles",
        "nTilesToLoad", "mTileMin", "mTileMax", "nTileMin", "nTileMax", "TileSpan", "MosaicMaxM",
        "MosaicMaxN", "MeasuredPixels", "nWaveNo", "WaveNoFirst", "WaveNoLast", "tiles"}},
      {"derive " + kTile, {"Include2ndDerivative", "written"}},
      {"analyze --library " + kLibrary + " --project p.ini " + kTile,
       {"project", "tiles_done", "overview_band", "overview_wavenumber", "covered_pixels",
        "analysed_pixels", "masked_pixels", "warnings", "references", "unmatched", "written"}},
      {"project --project p.ini",
       {"project", "pathsRepaired", "machineType", "fpaSize", "pixelSize", "modes", "settings",
        "mosaic", "tiles", "library", "useAllSpectraRange", "probWeights", "references"}},
      {"probmap --project p.ini --ref 0 --csv pm.csv --png pm.png",
       {"project", "reference", "Heading", "map_box", "written"}},
      {"reweight --project p.ini --weights 0,1,1,0,1,1", {"project", "ProbWeights", "written"}},
      {"detect --project p.ini --truth s/GroundTruth.csv --csv r.csv --pixels px.csv --pmp p.pmp "
       "--png mp.png",
       {"FPAresolution", "MosaicMaxM", "MosaicMaxN", "MPcount", "MPlist", "GroundTruth",
        "plastic_count", "natural_count", "written"}},
      {"particles --project p.ini --pmp p.pmp --csv r2.csv",
       {"FPAresolution", "MosaicMaxM", "MosaicMaxN", "MPcount", "MPlist", "plastic_count",
        "natural_count", "written"}},
      {"report --project p.ini --pmp p.pmp --out rep",
       {"project", "sample", "blank_project", "particles", "limit_blanks", "recovery_file",
        "truth_file", "review", "rows", "page", "written"}},
      {"summary p.ini --out summary.csv", {"projects", "rows", "written"}},
      {"validate --project p.ini --pmp p.pmp --truth s/KnownParticles.csv --sweep --html v.html",
       {"project", "truth_file", "particle_file", "match_rule", "known_below_min_pixels", "overall",
        "by_polymer", "by_size_class", "confusion", "missed", "extra", "wrong_polymer", "sweep",
        "written"}},
      {"spectrum --pixel 3,3 --out sp.csv " + kTile,
       {"MapX", "MapY", "FPAfileName", "TileI", "TileJ", "WaveNo", "raw", "first_derivative",
        "second_derivative", "written"}},
      {"match sp.csv --library " + kLibrary + " --out m.csv", {"spectrum", "results", "written"}},
      {"export-tile " + kTile, {"written"}},
      {"overview --out ov.png " + kTile,
       {"band", "wavenumber", "min", "max", "width", "height", "written"}},
      {"noise --png sn.png " + kTile, {"written"}},
      {"best-spectra --out best.txt " + kTile, {"threshold", "areas", "written"}},
      {"library --library " + kLibrary + " --copy-to lib --from A --to T",
       {"library", "from", "to", "written"}},
      {"library --library " + kLibrary + " --set 0:name=PE-LD --add-pixel 3,3 --save ed.txt " +
           kTile,
       {"library", "RefSpectraCount", "written"}},
      {"convert-mode --from A --to T --out cm " + kTile, {"from", "to", "written"}},
      {"pipeline-export --project p.ini pe.csv",
       {"project", "MosaicMaxM", "MosaicMaxN", "written"}},
      {"pipeline-grade results.txt --grades grades.txt --out graded.txt",
       {"results", "graded_rows", "written"}},
      {"batch --library " + kLibrary + " --logbook log.txt b.ini=" + kTile,
       {"logbook", "interrupted", "entries"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const CliRun r = Cli(c.args + " --json");
    ASSERT_EQ(r.status, 0) << r.err;
    const json j = Parse(r);
    std::vector<std::string> expected = {"schema"};
    expected.insert(expected.end(), c.keys.begin(), c.keys.end());
    EXPECT_EQ(Keys(j), expected) << r.out;
    EXPECT_EQ(j["schema"], 1);
    // What a command says it wrote is there.
    if (j.contains("written"))
      for (const auto& f : j["written"]) {
        const std::string path = f;
        EXPECT_TRUE(std::filesystem::exists(path[0] == '/' ? path : dir / path)) << path;
      }
  }
  // The figures a script reads most, from the same runs.
  const CliRun batch = Cli("batch --library " + kLibrary + " --logbook log2.txt b.ini=" + kTile +
                           " missing.ini=nowhere/x.spe --json");
  EXPECT_EQ(batch.status, 1);
  const json entries = Parse(batch)["entries"];
  ASSERT_EQ(entries.size(), 2u) << batch.out;
  EXPECT_EQ(entries[0]["status"], "done");
  EXPECT_TRUE(entries[0]["error"].is_null());
  EXPECT_EQ(entries[1]["status"], "failed");
  EXPECT_TRUE(entries[1]["error"].is_string());
}

// Instrument files that are malformed in different ways, each refused before anything is
// written: one kind and one exit status for each kind of fault, wherever the reader finds it.
TEST_F(JsonOutput, MalformedInstrumentFilesGiveOneKindOfError) {
  ASSERT_EQ(Cli("demo-data --tiles 1x1 --fpa 16 --bands 40 s").status, 0);
  const auto header = [&](const std::string& name, const std::string& wavelengths) {
    test::WriteBytes(dir / (name + ".hdr"),
                     "ENVI\r\nsamples = 2\r\nlines = 2\r\nbands = 2\r\ninterleave = bsq\r\n"
                     "pixel size = {0.0000055, 0.0000055}\r\nwavelength units = cm-1\r\n"
                     "wavelength = {" +
                         wavelengths + "}\r\n");
    test::WriteBytes(dir / (name + ".dat"), std::string(2 * 2 * 2 * 4, '\0'));
  };
  header("good", "1000, 1002");
  header("down", "1002, 1000");
  header("late", "1000, 1002");
  {
    std::string late = test::ReadBytes(dir / "late.hdr");  // without its number of samples
    late.erase(late.find("samples"), late.find("lines") - late.find("samples"));
    test::WriteBytes(dir / "late.hdr", late);
  }
  header("other", "1000, 1002");
  std::filesystem::remove(dir / "other.dat");
  test::WriteBytes(dir / "stray.dat", "");
  std::string dx =
      "##TITLE=tile\n##$MAP_POINTS_IN_X=16\n##$MAP_DELTA_X=5,5\n##$MAP_DELTA_Y=6.5\n"
      "##FIRSTX=12x\n##LASTX=1006\n##DELTAX=2\n##NPOINTS=4\n##YUNITS=ABSORBANCE\n";
  test::WriteBytes(dir / "s_0_0.dx", dx);
  test::WriteBytes(dir / "blocker", "a file where the folder should be");
  const std::string machine = " --fpa 16 --pixel-size 5.5 --raw-mode A --conv-mode A";
  struct Case {
    std::string name, args;
    const char* kind;
    const char* file;  // the file the error names (nullptr: none)
  };
  const std::vector<Case> cases = {
      {"a header without its data file", "convert envi good.hdr", "convert", nullptr},
      {"a header whose data file is not chosen",
       "convert envi good.hdr other.hdr good.dat stray.dat", "convert", "other.hdr"},
      {"descending wavelengths in the first header", "convert envi down.hdr down.dat", "convert",
       "down.hdr"},
      {"a bad header after a good one", "convert envi good.hdr late.hdr good.dat late.dat",
       "convert", "late.hdr"},
      {"a header real that is not a number", "convert bruker s_0_0.dx", "convert", "s_0_0.dx"},
      {"a library copy into a folder that cannot be made",
       "library --library " + kLibrary + " --copy-to blocker/sub --from A --to T", "io",
       "blocker/sub"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool converts = c.args.rfind("convert", 0) == 0;
    const CliRun r = Cli(c.args + (converts ? machine : "") + " --json");
    EXPECT_EQ(r.status, 1) << r.err;
    const json e = Parse(r)["error"];
    EXPECT_EQ(e["kind"], c.kind) << r.out;
    if (c.file) {
      ASSERT_TRUE(e["file"].is_string()) << r.out;
      EXPECT_TRUE(e["file"].get<std::string>().ends_with(c.file)) << r.out;
    }
    // Told once, as the error, not first as a message of its own.
    const std::string message = e["message"];
    EXPECT_EQ(r.err, "pelora-cli: error: " + message + "\n");
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "MachineTypeData.ini"));
}

TEST_F(JsonOutput, AMissingFileIsOneErrorObject) {
  ASSERT_EQ(Cli("demo-data --tiles 1x1 --fpa 16 --bands 40 s").status, 0);
  struct Case {
    std::string args;
    const char* kind;
    int status;
  };
  // Options that name an existing file are refused by the parse (a usage error); the
  // tiles named on the line are read by the command (a file error).
  const std::vector<Case> cases = {
      {"info missing.spe", "io", 1},
      {"derive missing.spe", "io", 1},
      {"noise missing.spe", "io", 1},
      {"export-tile missing.spe", "io", 1},
      {"overview --out o.png missing.spe", "io", 1},
      {"spectrum --pixel 1,1 missing.spe", "io", 1},
      {"analyze --library " + kLibrary + " missing.spe", "io", 1},
      {"convert-mode --from A --to T --out cm missing.spe", "io", 1},
      {"convert agilent missing.dmt", "io", 1},
      {"analyze --library missing.txt " + kTile, "usage", 2},
      {"project --project missing.ini", "usage", 2},
      {"probmap --project missing.ini --ref 0 --csv a.csv", "usage", 2},
      {"reweight --project missing.ini --weights 0,1,1,0,1,1", "usage", 2},
      {"detect --project missing.ini", "usage", 2},
      {"particles --project missing.ini --pmp missing.pmp", "usage", 2},
      {"report --project missing.ini --out rep", "usage", 2},
      {"summary missing.ini --out s.csv", "usage", 2},
      {"pipeline-export --project missing.ini out.csv", "usage", 2},
      {"pipeline-grade missing.txt --grades missing.txt --out g.txt", "usage", 2},
      {"match missing.csv --library " + kLibrary, "usage", 2},
      {"library --library missing.txt --copy-to lib --from A --to T", "usage", 2},
      {"best-spectra --out b.txt missing.spe", "io", 1},
      {"batch --library missing.txt p.ini=" + kTile, "usage", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const CliRun r = Cli(c.args + " --json");
    EXPECT_EQ(r.status, c.status) << r.out << r.err;
    const json j = Parse(r);
    EXPECT_EQ(Keys(j), std::vector<std::string>({"schema", "error"})) << r.out;
    const json e = j["error"];
    EXPECT_EQ(Keys(e), std::vector<std::string>({"kind", "file", "line", "message"}));
    EXPECT_EQ(e["kind"], c.kind);
    ASSERT_TRUE(e["file"].is_string()) << r.out;
    EXPECT_EQ(std::filesystem::path(e["file"].get<std::string>()).stem(), "missing") << r.out;
    EXPECT_TRUE(e["line"].is_null());
    EXPECT_NE(e["message"].get<std::string>().find("missing"), std::string::npos);
    // The line on standard error stays as it was.
    EXPECT_NE(r.err.find("missing"), std::string::npos) << r.err;
  }
  // A number that is no number names the file and line.
  test::WriteBytes(dir / "q.csv", "cm-1,A\n1000,0.1\n1002,zz\n");
  const CliRun bad = Cli("match q.csv --library " + kLibrary + " --json");
  EXPECT_EQ(bad.status, 1);
  const json e = Parse(bad)["error"];
  EXPECT_EQ(e["kind"], "convert") << bad.out;
  EXPECT_EQ(std::filesystem::path(e["file"].get<std::string>()).filename(), "q.csv");
  EXPECT_EQ(e["line"], 3);
  // Without --json nothing is printed on standard output.
  const CliRun plain = Cli("info missing.spe");
  EXPECT_EQ(plain.status, 1);
  EXPECT_EQ(plain.out, "");
}

// What info, project, detect, particles and match printed for this sample before the
// objects were written with the library and given their schema number.
TEST_F(JsonOutput, TheEarlierObjectsKeepTheirKeysAndValues) {
  ASSERT_EQ(Cli("demo-data --tiles 2x1 --fpa 16 --bands 120 s").status, 0);
  const std::string tiles = "s/demo_xy_0000_0000.spe s/demo_xy_0001_0000.spe";
  ASSERT_EQ(Cli("analyze --library " + kLibrary + " --project p.ini " + tiles).status, 0);
  ASSERT_EQ(Cli("spectrum --pixel 3,3 --out sp.csv " + tiles).status, 0);
  struct Case {
    std::string args;
    const char* expected;  // the earlier object, or part of it for the long lists
    std::vector<std::string> keys;
  };
  const std::vector<Case> cases = {
      {"info " + tiles,
       R"({"MachineType": "Demo sample", "FPAsize": 16, "FPAresolution": 5.5,
           "SpecFPArawMode": "A", "SpecFPAConvMode": "A", "MaxNtiles": 0, "nTilesToLoad": 2,
           "mTileMin": 0, "mTileMax": 1, "nTileMin": 0, "nTileMax": 0, "TileSpan": 2,
           "MosaicMaxM": 32, "MosaicMaxN": 32, "nWaveNo": 120, "WaveNoFirst": 750,
           "WaveNoLast": 3900, "tiles": [
           {"FPAfileName": "s/demo_xy_0000_0000.spe", "mTile": 0, "nTile": 0, "iZero": 0, "jZero": 0},
           {"FPAfileName": "s/demo_xy_0001_0000.spe", "mTile": 1, "nTile": 0, "iZero": 16, "jZero": 0}]})",
       {"MachineType", "FPAsize", "FPAresolution", "SpecFPArawMode", "SpecFPAConvMode", "MaxNtiles",
        "nTilesToLoad", "mTileMin", "mTileMax", "nTileMin", "nTileMax", "TileSpan", "MosaicMaxM",
        "MosaicMaxN", "MeasuredPixels", "nWaveNo", "WaveNoFirst", "WaveNoLast", "tiles"}},
      {"project --project p.ini",
       R"({"project": "p.ini", "pathsRepaired": false, "machineType": "Demo sample",
           "fpaSize": 16, "pixelSize": 5.5, "modes": {"mapRaw": "A", "mapConverted": "A",
           "referenceRaw": "A", "referenceConverted": "A"}, "settings": {
           "WidthOfArrayToCreateDerivatives": 9, "PearsonsCorrelationWeights": [[0, 0], [1, 1], [1, 1]],
           "CorrelationTresholds": [[0.100000001490116, 0.100000001490116], [0, 0],
             [0.100000001490116, 0.100000001490116], [0, 0], [0.100000001490116, 0.100000001490116], [0, 0]],
           "CO2boundaries": [2250, 2450], "NoiseBoundaries": [2100, 2210], "MaxSignalRange": [950, 3600],
           "NoiceToMaxSignal": 3, "Include2ndDerivative": true, "SuppressNegativeCorrelation": true,
           "ExcludeCO2": true, "JoinParticlesInGroups": true, "FillParticleBoundaries": true,
           "MakeSP1whileConvert": false, "MakeSP2whileConvert": false, "IgnoreSmallMPs": 2,
           "HeatMapBoundaryMinScore": 0, "HeatMapBoundaryMaxScore": 1},
           "mosaic": {"MosaicMaxM": 32, "MosaicMaxN": 32}, "tiles": [
           {"file": "s/demo_xy_0000_0000.spe", "iZero": 0, "jZero": 0, "mTile": 0, "nTile": 0},
           {"file": "s/demo_xy_0001_0000.spe", "iZero": 16, "jZero": 0, "mTile": 1, "nTile": 0}],
           "library": "s/DemoReferenceSpectra.txt", "useAllSpectraRange": false,
           "probWeights": [[0, 1, 1], [0, 1, 1]]})",
       {"project", "pathsRepaired", "machineType", "fpaSize", "pixelSize", "modes", "settings",
        "mosaic", "tiles", "library", "useAllSpectraRange", "probWeights", "references"}},
      {"detect --project p.ini --truth s/GroundTruth.csv --pmp p.pmp",
       // One particle: the earlier output counted this one twice (the same pixels seeded
       // again for another group's reference, then given the first one's reference).
       R"({"FPAresolution": 5.5, "MosaicMaxM": 32, "MosaicMaxN": 32, "MPcount": 1,
           "GroundTruth": {"Placed": 1, "Found": 1, "FoundPercent": 100.0, "Reported": 1,
           "Unmatched": 0, "UnmatchedPercent": 0.0}})",
       {"FPAresolution", "MosaicMaxM", "MosaicMaxN", "MPcount", "MPlist", "GroundTruth",
        "plastic_count", "natural_count", "written"}},
      {"particles --project p.ini --pmp p.pmp",
       R"({"FPAresolution": 5.5, "MosaicMaxM": 32, "MosaicMaxN": 32, "MPcount": 1})",
       {"FPAresolution", "MosaicMaxM", "MosaicMaxN", "MPcount", "MPlist", "plastic_count",
        "natural_count", "written"}},
      {"match sp.csv --library " + kLibrary, R"({})", {"spectrum", "results", "written"}},
  };
  const json firstParticle = json::parse(R"({"rsC": 0, "rsG": 0, "MP": true,
      "maxP": 0.9790708, "maxrsC": 0, "maxX": 23, "maxY": 5, "nPixel": 7,
      "x": [23, 23, 24, 24, 23, 24, 23, 24], "y": [4, 5, 4, 5, 6, 6, 7, 7], "xMean": 24,
      "yMean": 6, "MajorDim": 4.1622777, "MinorDim": 2.4471977, "FeretMin": 2.8973665,
      "Volume": 1302.8881, "Mass": 1198.657, "Pno": 0, "MPno": 0, "Heading": "LDPE",
      "Group": "pe"})");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const CliRun r = Cli(c.args + " --json");
    ASSERT_EQ(r.status, 0) << r.err;
    const json j = Parse(r);
    std::vector<std::string> keys = {"schema"};
    keys.insert(keys.end(), c.keys.begin(), c.keys.end());
    EXPECT_EQ(Keys(j), keys);
    ExpectHolds(json::parse(c.expected), j, "");
    if (j.contains("MPlist")) {
      ASSERT_EQ(j["MPlist"].size(), 1u);
      EXPECT_EQ(Keys(j["MPlist"][0]), Keys(firstParticle));
      ExpectHolds(firstParticle, j["MPlist"][0], "MPlist[0]");
    }
    if (j.contains("references")) {
      ASSERT_EQ(j["references"].size(), 11u);
      ExpectHolds(json::parse(R"({"index": 4, "heading": "PET", "checked": true,
                                  "probFile": "s/pProb4.prp", "probFileExists": true})"),
                  j["references"][4], "references[4]");
    }
    if (j.contains("results")) {
      EXPECT_EQ(std::filesystem::path(j["spectrum"].get<std::string>()).filename(), "sp.csv");
      ASSERT_EQ(j["results"].size(), 11u);
      ExpectHolds(json::parse(R"([
          {"rank": 1, "group": "pvc", "heading": "PVC", "score": 0.3976, "reference": 6},
          {"rank": 2, "group": "ps", "heading": "PS", "score": 0.3637, "reference": 3},
          {"rank": 3, "group": "pc", "heading": "PC", "score": 0.2523, "reference": 8}])"),
                  json(std::vector<json>(j["results"].begin(), j["results"].begin() + 3)),
                  "results");
    }
  }
  // The conversion's object on the real ENVI sample.
  for (const char* f : {"CA small UF.hdr", "CA small UF.dat"})
    std::filesystem::copy_file(std::string(PELORA_REAL_DATA) + "/envi/" + f, dir / f);
  const CliRun r =
      Cli("convert envi 'CA small UF.hdr' 'CA small UF.dat' --fpa 16 --conv-mode A --json");
  ASSERT_EQ(r.status, 0) << r.err;
  const json j = Parse(r);
  EXPECT_EQ(Keys(j), std::vector<std::string>({"schema", "format", "tiles", "machineData",
                                               "machine_data_sources", "ignored_machine_data"}));
  ExpectHolds(json::parse(R"({"format": "envi", "machineData": {"Machine": "Unknown ENVI",
      "FPAsize": 16, "FPAresolution": 25.000, "SpectroscopyRawDataMode": "A",
      "SpectroscopyConvDataMode": "A", "MaxNtiles": 0},
      "machine_data_sources": {"FPAsize": "option", "FPAresolution": "header",
      "SpectroscopyRawDataMode": "default", "SpectroscopyConvDataMode": "default"},
      "ignored_machine_data": null})"),
              j, "");
  ASSERT_EQ(j["tiles"].size(), 1u);
  EXPECT_EQ(std::filesystem::path(j["tiles"][0].get<std::string>()).filename(),
            "CA small UF_xy_0000_0000.spe");
}

}  // namespace
}  // namespace pelora
