// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading a figure back as its reader sees it: the PNG as an image, the SVG as XML.
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QXmlStreamReader>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Palette.h"

namespace pelora::test {

inline QImage ImageOf(const std::vector<std::uint8_t>& bytes) {
  return QImage::fromData(QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                     static_cast<qsizetype>(bytes.size())));
}

inline QColor ColourOf(const Rgb& c) {
  return QColor(c[0], c[1], c[2]);
}

// Where colour c lies in the image's columns [x0, x1): the mean position of its pixels,
// or (-1, -1) when none has it.
inline QPointF WhereIs(const QImage& image, const QColor& c, int x0 = 0, int x1 = -1) {
  if (x1 < 0) x1 = image.width();
  double sx = 0, sy = 0;
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = x0; x < x1; ++x)
      if (image.pixelColor(x, y) == c) {
        sx += x;
        sy += y;
        ++n;
      }
  return n ? QPointF(sx / n, sy / n) : QPointF(-1, -1);
}

// The SVG's character data when it is well-formed XML; the reader's error otherwise.
inline std::string SvgText(const std::vector<std::uint8_t>& bytes, bool& wellFormed) {
  QXmlStreamReader xml(QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                  static_cast<qsizetype>(bytes.size())));
  std::string text;
  while (!xml.atEnd())
    if (xml.readNext() == QXmlStreamReader::Characters)
      text += xml.text().toString().toStdString() + "\n";
  wellFormed = !xml.hasError();
  return wellFormed ? text : xml.errorString().toStdString();
}

}  // namespace pelora::test
