#pragma once
#include <QDialog>
#include <optional>
#include <string>
#include <vector>
namespace pelora::ui {
class WhichParticleToAddPixelWindow : public QDialog {
  Q_OBJECT
 public:
  explicit WhichParticleToAddPixelWindow(QWidget* parent = nullptr) : QDialog(parent) {}
  std::optional<int> Choose(const std::vector<std::string>&) { return 0; }
};
}
