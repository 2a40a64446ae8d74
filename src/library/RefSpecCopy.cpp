// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/RefSpecCopy.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "core/Errors.h"
#include "core/NumberFormat.h"
#include "core/Paths.h"
#include "core/SpectroscopyMode.h"
#include "core/TextFile.h"
#include "core/platform/Platform.h"
#include "library/RefSpecFile.h"
#include "library/RefSpecLoader.h"

namespace fs = std::filesystem;

namespace pelora {

namespace {

void CheckMode(const std::string& mode, const std::string& which) {
  if (mode != "A" && mode != "T" && mode != "%T")
    throw ConvertError(which + " must be \"A\", \"T\" or \"%T\", not \"" + mode + "\"");
}

std::string ModeLine(const std::string& mode, const std::string& rest) {
  return "SpectroscopyMode=" + mode + rest;
}

}  // namespace

RefSpecCopyModes InitialRefSpecCopyModes(const ReferenceLibrary& library) {
  const std::string& m = library.SpecRefRawMode;
  std::string mode = m == "A" || m == "T" || m == "%T" ? m : "A";
  return {mode, mode};
}

std::optional<std::string> ContradictedRefSpecMode(const std::string& file,
                                                   const std::string& fromMode) {
  const std::string stated = ReadRefSpecFileMode(file);
  if (stated.empty() || ToUpper(stated) == ToUpper(fromMode)) return std::nullopt;
  return stated;
}

bool ConfirmRefSpecFromMode(Host& host, const std::string& file, const std::string& fromMode) {
  const auto stated = ContradictedRefSpecMode(file, fromMode);
  if (!stated) return true;
  return host.Confirm(FileMessage(file, "its mode line says its values are " + *stated +
                                            ", but the format of the loaded reference spectra "
                                            "is chosen as " +
                                            fromMode + ". Convert anyway, reading them as " +
                                            fromMode + "?"));
}

std::string WriteConvertedRefSpectra(const RefSpecCopyRequest& request) {
  CheckMode(request.FromMode, "the mode of the loaded reference spectra");
  CheckMode(request.ToMode, "the mode to convert the reference spectra into");
  const std::string& source = request.SourceFile;
  if (!fs::is_regular_file(platform::PathFromUtf8(source)))
    throw IoError(FileMessage(source, "the reference spectra file does not exist"));
  std::error_code ec;
  fs::create_directories(platform::PathFromUtf8(request.TargetFolder), ec);
  if (!fs::is_directory(platform::PathFromUtf8(request.TargetFolder)))
    throw IoError(
        FileMessage(request.TargetFolder,
                    "Directory could not be created" + (ec ? ": " + ec.message() : std::string())));
  std::string target = platform::Utf8FromPath(platform::PathFromUtf8(request.TargetFolder) /
                                              platform::PathFromUtf8(FileNameOf(source)));
  if (fs::exists(platform::PathFromUtf8(target)) &&
      fs::equivalent(platform::PathFromUtf8(source), platform::PathFromUtf8(target), ec))
    throw IoError(FileMessage(target, "the copy would replace the file it is made from"));

  auto lines = ReadTextLines(source);
  int header = FindRefSpecHeader(lines);
  if (header < 0)
    throw IoError(
        FileMessage(source, "no header line: no line holds \"Wavenumber\" followed by a tab"));
  auto headerCells = SplitCells(lines[header]);
  std::vector<bool> referenceColumn(headerCells.size(), false);
  for (std::size_t c = 0; c < headerCells.size(); ++c)
    referenceColumn[c] = !IsWavenumberCell(headerCells[c]) && !Trim(headerCells[c]).empty();

  std::vector<std::string> outLines;
  bool modeWritten = false;
  for (int li = 0; li < header; ++li) {
    const std::string& line = lines[li];
    if (ToLower(line).find("spectroscopymode=") != std::string::npos) {
      auto tab = line.find('\t');
      outLines.push_back(
          ModeLine(request.ToMode, tab == std::string::npos ? "\t" : line.substr(tab)));
      modeWritten = true;
    } else {
      outLines.push_back(line);
    }
  }
  // The copy names its mode, so that loading it proposes the right one.
  if (!modeWritten)
    outLines.insert(outLines.begin(),
                    ModeLine(request.ToMode,
                             std::string(std::max<std::size_t>(1, headerCells.size() - 1), '\t')));
  outLines.push_back(lines[header]);

  for (std::size_t li = header + 1; li < lines.size(); ++li) {
    auto cells = SplitCells(lines[li]);
    std::string line;
    for (std::size_t c = 0; c < cells.size(); ++c) {
      if (c > 0) line += '\t';
      const std::string& cell = cells[c];
      bool isValue = c < referenceColumn.size() && referenceColumn[c] && !Trim(cell).empty();
      if (!isValue) {
        line += cell;
        continue;
      }
      auto v = TryParseFloat(cell);
      if (!v || !std::isfinite(*v))
        throw ConvertError(FileMessage(source, "line " + std::to_string(li + 1) + ": value of '" +
                                                   headerCells[c] + "': '" + Trim(cell) +
                                                   "' is not a number"));
      if (request.FromMode == request.ToMode) {
        line += cell;
        continue;
      }
      // Seven significant digits: as many as the Single the value is held in.
      float value = ConvertValueGuarded(static_cast<float>(*v), request.FromMode, request.ToMode);
      char sep = cell.find(',') != std::string::npos ? ',' : '.';
      line += FormatGeneralDigits(value, 7, sep);
    }
    outLines.push_back(line);
  }
  TextWriter out;
  for (const auto& l : outLines) out.Line(l);
  out.Save(target);
  return target;
}

std::string SaveConvertedRefSpectra(Host& host, const RefSpecCopyRequest& request) {
  std::error_code ec;
  fs::create_directories(platform::PathFromUtf8(request.TargetFolder), ec);
  if (!fs::is_directory(platform::PathFromUtf8(request.TargetFolder)))
    throw IoError(
        FileMessage(request.TargetFolder,
                    "Directory could not be created" + (ec ? ": " + ec.message() : std::string())));
  BusyScope busy(host);
  return WriteConvertedRefSpectra(request);
}

}  // namespace pelora
