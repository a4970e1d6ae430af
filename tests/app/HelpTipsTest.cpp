/*
 * Asks the main window's fields for their tooltips and reads the text of the equations window. A
 * tooltip is obtained by sending the widget a help event directly and reading what QToolTip then
 * shows, so no mouse movement or hover delay is involved. The field checks run once per row of a
 * table, while the equations window is opened from its menu item, searched for phrases, hidden and
 * opened again.
 */
#include <QAction>
#include <QDialog>
#include <QHelpEvent>
#include <QTextBrowser>
#include <QToolTip>

#include "tests/app/ProgramFixture.h"
#include "tests/support/RowName.h"

namespace chua::test {
namespace {

// Each field's tooltip names the field's quantity and its unit; the points fields keep their
// designed hint first.
struct TipCase {
  const char* name;
  const char* field;
  const char* unit;
  const char* hint;  // the designed hint that comes first, or ""
};

const TipCase kTipCases[] = {
    {"L", "NEL", "henry (H)", ""},
    {"C", "NEC", "farad (F)", ""},
    {"R", "NER", "ohm (Ω)", ""},
    {"m1", "NEm1", "siemens (S)", ""},
    {"m2", "NEm2", "siemens (S)", ""},
    {"E1", "NEE1", "volt (V)", ""},
    {"F", "NEF", "volt (V)", ""},
    {"w", "NEw", "(rad/s)", ""},
    {"iL0", "NEiL0", "ampère (A)", ""},
    {"vC0", "NEvC0", "volt (V)", ""},
    {"Vmax", "NEvmax", "volt (V)", ""},
    {"Imax", "NEimax", "ampère (A)", ""},
    {"ciclos", "NEciclos", "em ciclos", ""},
    {"pontos", "NEpontos", "pontos por ciclo", "Menos de 100 dá erro muito grande"},
    {"pct", "NEpct", "pontos por ciclo", "Menos de 100 dá erro muito grande"},
};

// GoogleTest prints the row's name in its messages instead of the raw bytes of the struct.
void PrintTo(const TipCase& c, std::ostream* out) { *out << c.name; }

class HelpTipTest : public ProgramTest, public testing::WithParamInterface<TipCase> {};

// The tooltip the field shows when the mouse rests on it.
QString ShownTip(QWidget* widget) {
  // The event carries the same point twice, in the widget's own coordinates and in screen
  // coordinates.
  QHelpEvent event(QEvent::ToolTip, widget->rect().center(),
                   widget->mapToGlobal(widget->rect().center()));
  QApplication::sendEvent(widget, &event);
  // Read before the tip is hidden, as QToolTip gives an empty text when no tip is visible.
  const QString text = QToolTip::text();
  QToolTip::hideText();
  return text;
}

TEST_P(HelpTipTest, ShowsTheFieldsMeaningAndUnit) {
  const TipCase& c = GetParam();
  ShowMainWindow();
  auto* field = Find<TNEdit>(c.field);
  // The designed hint itself is unchanged.
  EXPECT_EQ(field->toolTip(), QString::fromUtf8(c.hint));
  // The shown tip is longer than the toolTip property checked above: the property holds the hint
  // alone, and the meaning and unit are added when the help event is handled.
  const QString tip = ShownTip(field);
  EXPECT_TRUE(tip.contains(QString::fromUtf8(c.unit))) << tip.toStdString();
  // True for any tip when the hint is empty, so this tests only the two points fields.
  EXPECT_TRUE(tip.startsWith(QString::fromUtf8(c.hint))) << tip.toStdString();
  // Demands real text beyond the hint. With no hint the tip needs at least 11 characters. The
  // points hint has 33 characters but 34 bytes, as á takes two in UTF-8, so there the tip needs at
  // least 45.
  EXPECT_GT(tip.size(), static_cast<qsizetype>(std::strlen(c.hint)) + 10);
}

INSTANTIATE_TEST_SUITE_P(Fields, HelpTipTest, testing::ValuesIn(kTipCases), RowName);

using HelpWindowTest = ProgramTest;

TEST_F(HelpWindowTest, TheDiodePreviewSaysWhatItsLinesAre) {
  ShowMainWindow();
  const QString tip = ShownTip(Find<QWidget>("PBdiodo"));
  for (const char* part : {"vermelho: i = G(v)", "cinza: a reta i = −v/R", "amarelo: os eixos"})
    EXPECT_TRUE(tip.contains(QString::fromUtf8(part))) << part;
}

TEST_F(HelpWindowTest, EquationsAndMethodsOpensItsText) {
  ShowMainWindow();
  // The window does not exist until its menu item is first chosen.
  EXPECT_EQ(form1().equations(), nullptr);
  Find<QAction>("equationsAction")->trigger();
  QDialog* dialog = form1().equations();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_FALSE(dialog->isModal());
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Equações e métodos"));
  // Plain text drops the formatting, so a formula is found even if markup divides it.
  const QString text = Child<QTextBrowser>(*dialog, "equationsText")->toPlainText();
  for (const char* part : {"L·diL/dt = F·cos(w·t) − R·iL − vC",
                           "C·dvC/dt = iL − G(vC)",
                           "G(v) = −m1·v, se |v| ≤ E1",
                           "G(v) = −m2·v − (m1 − m2)·E1, se v > E1",
                           "G(v) = −m2·v + (m1 − m2)·E1, se v < −E1",
                           "H (henry)",
                           "F (farad)",
                           "Ω (ohm)",
                           "S (siemens)",
                           "V (volt)",
                           "rad/s",
                           "A (ampère)",
                           "Método de Euler",
                           "Método dos trapézios",
                           "Solução exata",
                           "Seção estroboscópica",
                           "Período",
                           "Expoentes de Lyapunov",
                           "caos",
                           "nenhum",
                           "λ1 > 0 sem certeza"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part;
  // Chosen again, the same window comes forward.
  dialog->hide();
  Find<QAction>("equationsAction")->trigger();
  // The same pointer shows that the hidden window was reused and no second one made.
  EXPECT_EQ(form1().equations(), dialog);
  EXPECT_TRUE(dialog->isVisible());
}

}  // namespace
}  // namespace chua::test
