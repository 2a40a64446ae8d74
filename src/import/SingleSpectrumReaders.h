// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The three single spectrum inputs of "Single spectra":
//   .csv  "cm-1,A" then "4000.0,0.00111" (wavenumber, value, further fields ignored)
//   .dx   JCAMP-DX with ##FIRSTX, ##LASTX, ##DELTAX, ##NPOINTS, ##YFACTOR, ##YUNITS, ##XYDATA ...
//   ##END= .jcm  a JCAMP-like export: "##XYDATA" then "wavenumber<TAB>value" lines, then "##END"
// Every reader returns the points in ascending wavenumber order, whatever the file's order,
// because the matching relies on it.
#include <optional>
#include <string>
#include <vector>

#include "core/Errors.h"
#include "core/SingleSpectrumData.h"

namespace pelora {

// A .dx header real that is not a number. Text() is the fixed text of the message;
// what(), the message the analyst sees, names the file and the label before it.
class DxEntryError : public ConvertError {
 public:
  DxEntryError(const std::string& fileName, const std::string& label, const std::string& value);
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

// `decimalSeparator` is the system's one (Workspace::Format.DecimalSeparator).
SingleSpectrumData ParseSingleSpectrumCsv(const std::vector<std::string>& lines,
                                          char decimalSeparator, const std::string& fileName);
SingleSpectrumData ParseSingleSpectrumDx(const std::vector<std::string>& lines,
                                         const std::string& fileName);
SingleSpectrumData ParseSingleSpectrumJcm(const std::vector<std::string>& lines,
                                          char decimalSeparator, const std::string& fileName);

// The file-name conveniences: read the file (IoError naming it when missing), then parse.
SingleSpectrumData ReadSingleSpectrumCsv(const std::string& path, char decimalSeparator);
SingleSpectrumData ReadSingleSpectrumDx(const std::string& path);
SingleSpectrumData ReadSingleSpectrumJcm(const std::string& path, char decimalSeparator);

enum class SingleSpectrumFormat { Csv, Dx, Jcm };

// The open dialog filter of each "Single spectra" entry.
std::string SingleSpectrumFilter(SingleSpectrumFormat format);
// Reads the file of the given format with the system's decimal separator.
SingleSpectrumData ReadSingleSpectrum(const std::string& path, SingleSpectrumFormat format,
                                      char decimalSeparator);

}  // namespace pelora
