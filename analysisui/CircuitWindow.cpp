/*
 * Fills a small table with the eigenvalues and the equilibrium of each piece of the circuit. The
 * constructor builds the labels once, and Refresh() reads the parameters through readParams_, asks
 * SpectrumOf() for each piece and rewrites the texts. The values are not kept between refreshes,
 * so the owner has to call Refresh() when they change.
 */
#include "analysisui/CircuitWindow.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>
#include <stdexcept>
#include <utility>

#include "analysisui/AnalysisTexts.h"
#include "controls/Language.h"
#include "model/Exact.h"
#include "model/ExactSystem.h"

namespace chua {
namespace {

namespace own = analysistext::circuit;

}  // namespace

QString GlanceNumber(long double v) {
  if (v == 0.0L) v = 0.0L;  // no "-0"
  return QString::number(static_cast<double>(v), 'g', 10);
}

QString EigenvalueText(long double re, long double im) {
  if (im == 0.0L) return GlanceNumber(re);
  return GlanceNumber(re) + (im > 0 ? QStringLiteral(" + ") : QStringLiteral(" − ")) +
         GlanceNumber(std::fabs(im)) + QStringLiteral("·i");
}

CircuitWindow::CircuitWindow(std::function<CircuitParams()> readParams, QWidget* owner)
    : QWidget(owner, Qt::Window), readParams_(std::move(readParams)) {
  setObjectName(QStringLiteral("Circuito"));
  setWindowTitle(Tr(own::kTitle));
  auto* column = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  const QString* heads[] = {&own::kPiece, &own::kEigenvalue1, &own::kEigenvalue2,
                            &own::kEquilibrium};
  for (int c = 0; c < 4; ++c) {
    auto* head = new QLabel(QStringLiteral("<b>%1</b>").arg(Tr(*heads[c])), this);
    grid->addWidget(head, 0, c);
  }
  const QString* pieces[] = {&own::kLower, &own::kCentral, &own::kUpper};
  for (int r = 0; r < exact::kPieces; ++r) {
    grid->addWidget(new QLabel(Tr(*pieces[r]), this), r + 1, 0);
    // Row 0 holds the heads and column 0 the piece names, so cells_[r][c] sits at grid place (r +
    // 1, c + 1).
    for (int c = 0; c < 3; ++c) {
      auto* cell = new QLabel(this);
      cell->setObjectName(QStringLiteral("celula%1%2").arg(r).arg(c));
      cell->setTextInteractionFlags(Qt::TextSelectableByMouse);
      grid->addWidget(cell, r + 1, c + 1);
      cells_[r][c] = cell;
    }
  }
  grid->setColumnStretch(3, 1);
  column->addLayout(grid);
  fault_ = new QLabel(this);
  fault_->setObjectName(QStringLiteral("falha"));
  fault_->setStyleSheet(QStringLiteral("color: #a00000"));
  column->addWidget(fault_);
  auto* note = new QLabel(Tr(own::kNote), this);
  note->setWordWrap(true);
  column->addWidget(note);
  column->addStretch(1);
  resize(720, 220);
}

void CircuitWindow::Open() {
  // Must come before Refresh(), which returns at once while the window is hidden.
  show();
  Refresh();
  raise();
  activateWindow();
}

void CircuitWindow::Refresh() {
  if (!isVisible()) return;
  fault_->clear();
  const CircuitParams p = readParams_();
  for (int r = 0; r < exact::kPieces; ++r) {
    // Each piece has its own try, so a failure in one leaves the others filled in. When several
    // fail, the label keeps the message of the last.
    try {
      const PieceSpectrum s = SpectrumOf(p, r);
      cells_[r][0]->setText(EigenvalueText(s.re[0], s.im[0]));
      cells_[r][1]->setText(EigenvalueText(s.re[1], s.im[1]));
      cells_[r][2]->setText(s.hasEquilibrium
                                ? Tr(own::kPoint).arg(GlanceNumber(s.iL), GlanceNumber(s.vC))
                                : Tr(own::kNoEquilibrium));
    } catch (const std::runtime_error& e) {
      for (QLabel* cell : cells_[r]) cell->setText(QStringLiteral("—"));
      fault_->setText(Tr(own::kFault).arg(QString::fromUtf8(e.what())));
    }
  }
}

}  // namespace chua
