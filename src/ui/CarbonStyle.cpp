// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/CarbonStyle.h"

#include <qcustomplot.h>

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <memory>

namespace pelora::ui {

QColor CarbonWindow() {
  return QColor(45, 45, 48);
}
QColor CarbonBase() {
  return QColor(30, 30, 32);
}
QColor CarbonText() {
  return QColor(220, 220, 220);
}

namespace {

// Fusion draws the frames of check boxes and radio buttons a little darker than the
// window, which on this dark palette leaves an unchecked box invisible. The frames
// are drawn as on a light grey window instead; the marks keep the text colour.
class CarbonProxyStyle : public QProxyStyle {
 public:
  CarbonProxyStyle() : QProxyStyle(QStyleFactory::create("Fusion")) {}
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    if (element == PE_IndicatorCheckBox || element == PE_IndicatorRadioButton ||
        element == PE_IndicatorItemViewItemCheck) {
      std::unique_ptr<QStyleOption> copy;
      if (auto* item = qstyleoption_cast<const QStyleOptionViewItem*>(option))
        copy = std::make_unique<QStyleOptionViewItem>(*item);
      else if (auto* button = qstyleoption_cast<const QStyleOptionButton*>(option))
        copy = std::make_unique<QStyleOptionButton>(*button);
      else
        copy = std::make_unique<QStyleOption>(*option);
      copy->palette.setColor(QPalette::Window, QColor(200, 200, 200));
      QProxyStyle::drawPrimitive(element, copy.get(), painter, widget);
      return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
  }
};

}  // namespace

void ApplyCarbonStyle(QApplication& app) {
  app.setStyle(new CarbonProxyStyle);
  QPalette p;
  const QColor highlight(0, 122, 204);
  p.setColor(QPalette::Window, CarbonWindow());
  p.setColor(QPalette::WindowText, CarbonText());
  p.setColor(QPalette::Base, CarbonBase());
  p.setColor(QPalette::AlternateBase, QColor(40, 40, 43));
  p.setColor(QPalette::ToolTipBase, QColor(60, 60, 64));
  p.setColor(QPalette::ToolTipText, CarbonText());
  p.setColor(QPalette::PlaceholderText, QColor(140, 140, 140));
  p.setColor(QPalette::Text, CarbonText());
  p.setColor(QPalette::Button, QColor(58, 58, 62));
  p.setColor(QPalette::ButtonText, CarbonText());
  p.setColor(QPalette::BrightText, Qt::white);
  p.setColor(QPalette::Highlight, highlight);
  p.setColor(QPalette::HighlightedText, Qt::white);
  p.setColor(QPalette::Link, QColor(86, 156, 214));
  p.setColor(QPalette::Light, QColor(75, 75, 80));
  p.setColor(QPalette::Midlight, QColor(65, 65, 70));
  p.setColor(QPalette::Mid, QColor(50, 50, 54));
  p.setColor(QPalette::Dark, QColor(25, 25, 27));
  p.setColor(QPalette::Shadow, Qt::black);
  const QColor disabled(120, 120, 120);
  p.setColor(QPalette::Disabled, QPalette::WindowText, disabled);
  p.setColor(QPalette::Disabled, QPalette::Text, disabled);
  p.setColor(QPalette::Disabled, QPalette::ButtonText, disabled);
  p.setColor(QPalette::Disabled, QPalette::Button, QColor(48, 48, 51));
  app.setPalette(p);
  // The program's small window font; a system without Tahoma takes its nearest sans face.
  QFont font("Tahoma");
  font.setStyleHint(QFont::SansSerif);
  font.setPointSize(8);
  app.setFont(font);
  app.setProperty("peloraStyle", kStyleName);
}

void StyleChart(QCustomPlot& chart) {
  chart.setBackground(QBrush(CarbonBase()));
  chart.axisRect()->setBackground(QBrush(QColor(24, 24, 26)));
  const QPen axisPen(QColor(170, 170, 170));
  const QPen gridPen(QColor(60, 60, 64), 1, Qt::DotLine);
  for (QCPAxis* axis : chart.axisRect()->axes()) {
    axis->setBasePen(axisPen);
    axis->setTickPen(axisPen);
    axis->setSubTickPen(axisPen);
    axis->setTickLabelColor(CarbonText());
    axis->setLabelColor(CarbonText());
    axis->grid()->setPen(gridPen);
    axis->grid()->setZeroLinePen(Qt::NoPen);
  }
  if (chart.legend) {
    chart.legend->setBrush(QBrush(QColor(40, 40, 43)));
    chart.legend->setTextColor(CarbonText());
    chart.legend->setBorderPen(axisPen);
  }
}

}  // namespace pelora::ui
