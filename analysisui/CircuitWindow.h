#pragma once

#include <QString>
#include <QWidget>

#include <array>
#include <functional>

#include "model/CircuitParams.h"

class QLabel;

namespace chua {

// "Circuito": the circuit at a glance, for the main window's values as they are now. For each
// of the diode's three pieces, the eigenvalues of its 2×2 system and the equilibrium of the
// circuit without its source when it lies in that piece (as `chua-sim info` gives them).
// Refresh() follows the main window; a value that cannot be computed shows its fault instead.
class CircuitWindow : public QWidget {
  Q_OBJECT

 public:
  CircuitWindow(std::function<CircuitParams()> readParams, QWidget* owner);

  // Shows the window, brought up to date.
  void Open();
  // Reads the values again and rewrites the table; nothing while the window is hidden.
  void Refresh();

  // The table's cells per piece (lower, central, upper): eigenvalue 1, eigenvalue 2, equilibrium.
  QLabel* cell(int piece, int column) const { return cells_[piece][column]; }
  QLabel* faultLabel() const { return fault_; }

 private:
  std::function<CircuitParams()> readParams_;
  std::array<std::array<QLabel*, 3>, 3> cells_{};
  QLabel* fault_;
};

// How the window writes a number: ten significant digits, a zero without its sign.
QString GlanceNumber(long double v);
// An eigenvalue as the window writes it: "re" when im is 0, else "re + im·i" or "re − |im|·i".
QString EigenvalueText(long double re, long double im);

}  // namespace chua
