#pragma once
#include <QWidget>
#include <functional>
class QCustomPlot;
namespace pelora::ui {
class Desktop;
class ExportMPmapWindow : public QWidget {
  Q_OBJECT
 public:
  ExportMPmapWindow(Desktop& desktop, QWidget* parent = nullptr) : QWidget(parent, Qt::Window), d_(desktop) {}
  void SetChart(QCustomPlot*, std::function<void(bool)>) {}
  Desktop& d_;
};
}
