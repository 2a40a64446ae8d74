// SPDX-License-Identifier: GPL-3.0-or-later
#include "figures/OffscreenPlot.h"

#include <qcustomplot.h>

#include <QApplication>
#include <QBuffer>
#include <QImageWriter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <cstdio>

#include "core/Errors.h"

namespace pelora::figures {

void EnsureApplication() {
  if (QCoreApplication::instance()) return;
  // A process that draws figures without a window of its own never needs a display:
  // a cluster node has none, and a terminal's DISPLAY may point at a screen long gone.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt's notes about the platform (no runtime folder, no window manager) tell a user
  // of the command line nothing; its errors still go to stderr.
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
      std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
  });
  static int argc = 1;
  static char name[] = "pelora-cli";
  static char* argv[] = {name, nullptr};
  // Kept for the life of the process: destroying it among the static destructors would
  // race the Qt globals it uses.
  static QApplication* app = new QApplication(argc, argv);
  (void)app;
}

QFont FigureFont(int pixelSize, bool bold) {
  QFont f("DejaVu Sans");
  f.setStyleHint(QFont::SansSerif);
  f.setPixelSize(pixelSize);
  f.setBold(bold);
  return f;
}

void StyleFigure(QCustomPlot& plot) {
  plot.setBackground(Qt::white);
  const QPen axisPen(QColor(40, 40, 40));
  const QPen gridPen(QColor(225, 225, 225), 1, Qt::SolidLine);
  for (QCPAxis* axis : plot.axisRect()->axes()) {
    axis->setBasePen(axisPen);
    axis->setTickPen(axisPen);
    axis->setSubTickPen(axisPen);
    axis->setTickLabelFont(FigureFont(13));
    axis->setLabelFont(FigureFont(14));
    axis->setTickLabelColor(Qt::black);
    axis->setLabelColor(Qt::black);
    axis->grid()->setPen(gridPen);
    axis->grid()->setZeroLinePen(Qt::NoPen);
  }
  if (plot.legend) {
    plot.legend->setFont(FigureFont(13));
    plot.legend->setBorderPen(QPen(QColor(120, 120, 120)));
    plot.legend->setBrush(Qt::white);
  }
}

namespace {

std::vector<std::uint8_t> Bytes(const QByteArray& b) {
  return std::vector<std::uint8_t>(b.begin(), b.end());
}

std::vector<std::uint8_t> PaintSvg(QCustomPlot& plot, int width, int height) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator svg;
  svg.setOutputDevice(&buffer);
  svg.setSize(QSize(width, height));
  svg.setViewBox(QRect(0, 0, width, height));
  svg.setResolution(96);  // the pixels of the image forms are CSS pixels in a browser
  svg.setTitle("Pelora figure");
  QCPPainter painter;
  if (!painter.begin(&svg)) return {};
  plot.toPainter(&painter, width, height);
  painter.end();
  QByteArray text = buffer.data();
  // A map's cells are blocks in every viewer, as in the PNG, not a blur of the few pixels
  // its image holds; and a reader without the figure font takes its own sans-serif one.
  text.replace("image-rendering=\"optimizeSpeed\"",
               "image-rendering=\"optimizeSpeed\" style=\"image-rendering:pixelated\"");
  text.replace("font-family=\"DejaVu Sans\"", "font-family=\"DejaVu Sans, sans-serif\"");
  return Bytes(text);
}

std::vector<std::uint8_t> PaintPdf(QCustomPlot& plot, int width, int height) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter pdf(&buffer);
  pdf.setResolution(96);
  pdf.setPageSize(QPageSize(QSizeF(width, height) * 72.0 / 96.0, QPageSize::Point));
  pdf.setPageMargins(QMarginsF());
  QCPPainter painter;
  if (!painter.begin(&pdf)) return {};
  plot.toPainter(&painter, width, height);
  painter.end();
  return Bytes(buffer.data());
}

QImage PaintImage(QCustomPlot& plot, int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  QCPPainter painter;
  if (!painter.begin(&image)) return {};
  painter.setMode(QCPPainter::pmNoCaching);
  plot.toPainter(&painter, width, height);
  painter.end();
  return image;
}

std::vector<std::uint8_t> EncodeImage(const QImage& image, FigureFormat format) {
  if (image.isNull()) return {};
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, QByteArray::fromStdString(FigureExtension(format)));
  // PNG: zlib's default level, lossless; JPEG: high quality, the maps have hard edges.
  if (format == FigureFormat::Jpeg) writer.setQuality(95);
  if (!writer.write(image)) return {};
  return Bytes(buffer.data());
}

std::vector<std::uint8_t> Drawn(std::vector<std::uint8_t> bytes, FigureFormat format,
                                const std::string& shown) {
  if (bytes.empty())
    throw IoError(FileMessage(shown, "could not be drawn as " + FigureExtension(format)));
  return bytes;
}

}  // namespace

std::vector<std::uint8_t> PaintPlot(QCustomPlot& plot, FigureFormat format, int width, int height,
                                    const std::string& shown, const std::function<void()>& fit) {
  return PaintPlotLater(plot, format, width, height, shown, fit).get();
}

std::future<std::vector<std::uint8_t>> PaintPlotLater(QCustomPlot& plot, FigureFormat format,
                                                      int width, int height,
                                                      const std::string& shown,
                                                      const std::function<void()>& fit) {
  if (width <= 0 || height <= 0)
    throw RangeError(FileMessage(shown, "a figure of " + std::to_string(width) + " x " +
                                            std::to_string(height) + " pixels"));
  // A widget never shown gets its resize event only when shown: the plot's own idea of
  // its size is set here.
  plot.resize(width, height);
  plot.setViewport(QRect(0, 0, width, height));
  plot.replot(QCustomPlot::rpImmediateRefresh);
  if (fit) {
    fit();
    plot.replot(QCustomPlot::rpImmediateRefresh);
  }
  std::promise<std::vector<std::uint8_t>> now;
  switch (format) {
    case FigureFormat::Svg:
      now.set_value(Drawn(PaintSvg(plot, width, height), format, shown));
      return now.get_future();
    case FigureFormat::Pdf:
      now.set_value(Drawn(PaintPdf(plot, width, height), format, shown));
      return now.get_future();
    default:
      // QImage and its writer are reentrant: only the painting needs the plot's thread.
      return std::async(std::launch::async,
                        [image = PaintImage(plot, width, height), format, shown] {
                          return Drawn(EncodeImage(image, format), format, shown);
                        });
  }
}

}  // namespace pelora::figures
