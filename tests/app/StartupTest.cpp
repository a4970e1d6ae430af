/*
 * Checks what the program's three windows hold right after start-up, and how the main window's
 * controls feed the values that a plot window reads. The tests build on ProgramTest and look the
 * controls up by object name. Two tables, kFieldCases and kControlCases, hold the designed layout
 * and drive the parameterised tests; kFieldCases also serves to compare the whole parameter set
 * with its defaults. Tests that follow the focus must first show and activate the window and wait
 * until it is active.
 */
#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>

#include <array>
#include <string>

#include "tests/app/ProgramFixture.h"
#include "tests/support/RowName.h"

namespace chua::test {
namespace {

// Whether a window's controls are public members; the main window keeps them to itself, and
// the tests reach them by their names as everything else does.
// clang-format off
template <class Form>
concept ControlsArePublic =
    requires(Form& f) { f.NEL; } || requires(Form& f) { f.Button1; } ||
    requires(Form& f) { f.RGXItems; } || requires(Form& f) { f.PBdiodo; } ||
    requires(Form& f) { f.analysisMenu; } || requires(Form& f) { f.OD1; };
// clang-format on
struct OpenForm {
  // Satisfies the first alternative of ControlsArePublic. No object of this type is made: the
  // concept looks at the expression f.NEL without evaluating it.
  TNEdit* NEL;
};
// Shows that the concept can hold, so the negated check below does not pass merely because the
// concept is false for whatever type it is given.
static_assert(ControlsArePublic<OpenForm>);
// Stops the build as soon as one of the six names can be reached from outside TForm1. Access is
// checked during substitution, so a private member makes its requires-expression false instead of
// ending in a compile error.
static_assert(!ControlsArePublic<TForm1>);

using StartupTest = ProgramTest;

TEST_F(StartupTest, WindowsHaveTheirCaptionsAndOnlyTheMainWindowIsShown) {
  ShowMainWindow();
  EXPECT_EQ(QApplication::applicationName(), QStringLiteral("Circuito de Chua"));
  EXPECT_EQ(form1().windowTitle(), QStringLiteral("Simulador do Circuito não-autônomo de Chua"));
  EXPECT_EQ(form2().windowTitle(), QStringLiteral("Método de Euler"));
  EXPECT_EQ(form3().windowTitle(), QStringLiteral("Método dos trapézios"));
  EXPECT_TRUE(form1().isVisible());
  EXPECT_TRUE(form2().isHidden());
  EXPECT_TRUE(form3().isHidden());
  // A plot window that had already computed or drawn something during start-up would show it here
  // as a valid cache or a stored picture.
  EXPECT_FALSE(form2().cache().valid());
  EXPECT_FALSE(form2().cache().hasPicture());
  EXPECT_FALSE(form3().cache().valid());
  EXPECT_FALSE(form3().cache().hasPicture());
}

TEST_F(StartupTest, MainWindowHasItsDesignedPositionAndClientSize) {
  ShowMainWindow();
  EXPECT_EQ(form1().pos(), QPoint(43, 46));
  EXPECT_EQ(form1().centralWidget()->size(), QSize(465, 467));
  EXPECT_EQ(form1().width(), 465);
  // The menu bar takes its height from style and font, so the window's full height is built from
  // the live menu bar on top of the 467 pixels of the client area.
  EXPECT_EQ(form1().height(), 467 + form1().menuBar()->height());
  // The font must be set in pixels to fit a layout given in pixels; for a font set in points
  // pixelSize() returns -1 and this fails.
  EXPECT_EQ(form1().font().pixelSize(), 11);
}

TEST_F(StartupTest, QtTextsArePortugueseWhateverTheUsersLanguage) {
  // translate() returns the English source text when no installed translator knows it, so this
  // fails if the Portuguese texts of Qt itself are not loaded.
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancelar"));
  EXPECT_EQ(QCoreApplication::translate("QColorDialog", "Select Color"),
            QStringLiteral("Selecionar cor"));
}

// One numeric field of the main window as it stands at start-up.
struct FieldCase {
  const char* name;
  const char* labelName;
  const char* labelText;
  // The label's corner alone is tabulated, because its size follows from its text and font.
  QPoint labelPos;
  QRect rect;
  const char* text;
  const char* hint;
  // The pointer to member lets one test body reach a different circuit value for each row, as in
  // params.*member.
  long double CircuitParams::*member;
  // Written with the L suffix in the table: 0.37L is the long double nearest to 0.37, while a
  // plain 0.37 would be a double widened afterwards and would fail the exact comparison.
  long double value;
  // True where leaving the field must repaint PBdiodo, false where it must leave it alone.
  bool redrawsPreview;
};

// Shared by the two rows for points per cycle, NEpontos and NEpct; the other rows expect an empty
// hint.
constexpr const char* kPointsHint = "Menos de 100 dá erro muito grande";

// clang-format off
const FieldCase kFieldCases[] = {
    {"NEL", "Label1", "L", {16, 24}, {40, 16, 121, 21},
     "1", "", &CircuitParams::L, 1.0L, false},
    {"NEC", "Label2", "C", {16, 48}, {40, 40, 121, 21},
     "0.37", "", &CircuitParams::C, 0.37L, false},
    {"NER", "Label4", "R", {16, 72}, {40, 64, 121, 21},
     "1.85", "", &CircuitParams::R, 1.85L, true},
    {"NEm1", "Label5", "m1", {16, 96}, {40, 88, 121, 21},
     "0.7", "", &CircuitParams::m1, 0.7L, true},
    {"NEm2", "Label6", "m2", {16, 120}, {40, 112, 121, 21},
     "0.4", "", &CircuitParams::m2, 0.4L, true},
    {"NEE1", "Label7", "E1", {16, 144}, {40, 136, 121, 21},
     "1", "", &CircuitParams::E1, 1.0L, true},
    {"NEF", "Label3", "F", {16, 168}, {40, 160, 121, 21},
     "0.6", "", &CircuitParams::F, 0.6L, true},
    {"NEiL0", "Label12", "iL(0)", {184, 24}, {232, 16, 121, 21},
     "0", "", &CircuitParams::iL0, 0.0L, false},
    {"NEvC0", "Label13", "vC(0)", {184, 48}, {232, 40, 121, 21},
     "1", "", &CircuitParams::vC0, 1.0L, false},
    {"NEw", "Label14", "w", {184, 72}, {232, 64, 121, 21},
     "1.1", "", &CircuitParams::w, 1.1L, true},
    {"NEvmax", "Label8", "Vmax", {184, 96}, {232, 88, 121, 21},
     "5", "", &CircuitParams::vmax, 5.0L, true},
    {"NEimax", "Label9", "Imax", {184, 120}, {232, 112, 121, 21},
     "5", "", &CircuitParams::imax, 5.0L, true},
    {"NEciclos", "Label10", "Ciclos(~)", {184, 144}, {232, 136, 121, 21},
     "100", "", &CircuitParams::ciclos, 100.0L, false},
    {"NEpontos", "Label11", "Pontos/ciclo p/Euler", {168, 168}, {288, 160, 65, 21},
     "10000", kPointsHint, &CircuitParams::pontos, 10000.0L, false},
    {"NEpct", "Label18", "Pontos/ciclo p/trapézios", {168, 192}, {288, 184, 65, 21},
     "1000", kPointsHint, &CircuitParams::pct, 1000.0L, false},
};
// clang-format on

class FieldStartupTest : public ProgramTest, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(FieldStartupTest, ShowsItsDesignedPlaceTextHintAndLabel) {
  const FieldCase& c = GetParam();
  auto* field = Find<TNEdit>(c.name);
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->geometry(), c.rect);
  EXPECT_EQ(field->text(), QString::fromUtf8(c.text));
  EXPECT_EQ(field->toolTip(), QString::fromUtf8(c.hint));
  EXPECT_EQ(field->field_type(), tipo_campo::real_field);
  // Compared exactly, without a tolerance: the field must hold the very long double that the row's
  // literal stands for, not a value that passed through double.
  EXPECT_EQ(field->panel_real(), c.value);

  auto* label = Find<QLabel>(c.labelName);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), QString::fromUtf8(c.labelText));
  // With this corner fixed, the check below limits the width: Label1 starts at x = 16 and NEL at
  // 40, so the label may take at most 24 pixels and end at 39.
  EXPECT_EQ(label->pos(), c.labelPos);
  // A label stays clear of the field it names.
  EXPECT_LE(label->geometry().right(), field->x() - 1);
}

TEST_P(FieldStartupTest, ItsValueIsTheCircuitValueAWindowReads) {
  const FieldCase& c = GetParam();
  // Not enough by itself: L, E1 and vC0 all start at 1, and vmax and imax both at 5, so two
  // swapped fields could still pass here.
  EXPECT_EQ(form1().ReadCircuitParams().*c.member, c.value);
  // A value that no other field holds, so the member read is this field's alone.
  Find<TNEdit>(c.name)->setPanelReal(-7.25L);
  // -7.25 has an exact binary form, so the round trip through the field can be compared for
  // equality.
  EXPECT_EQ(form1().ReadCircuitParams().*c.member, -7.25L);
}

TEST_P(FieldStartupTest, LeavingItRedrawsThePreviewOnlyWhenBound) {
  const FieldCase& c = GetParam();
  ShowMainWindow();
  form1().activateWindow();
  // Keyboard focus belongs to the active window. Without this wait the field might not have it
  // yet, and there would be nothing to leave.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form1()));
  auto* field = Find<TNEdit>(c.name);
  field->setFocus(Qt::TabFocusReason);
  // Settles before the counter is installed, so that paints caused by showing the window and by
  // focusing the field are not taken for redraws.
  Settle();
  ASSERT_TRUE(field->hasFocus());

  struct PaintCounter : QObject {
    int paints = 0;
    // Returning false passes the event on, so the box still paints while it is being counted.
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Paint) ++paints;
      return false;
    }
  } counter;
  Find<PaintBox>("PBdiodo")->installEventFilter(&counter);
  // Moving to a button makes the field lose the focus without handing it to a second numeric
  // field, whose own reactions would blur the result.
  Find<QPushButton>("Bcor")->setFocus(Qt::TabFocusReason);
  Settle();
  Find<PaintBox>("PBdiodo")->removeEventFilter(&counter);

  // Asks just whether there was a paint: Qt may merge several update requests into one paint
  // event, so their number is no fixed quantity.
  EXPECT_EQ(counter.paints > 0, c.redrawsPreview);
  EXPECT_TRUE(reported.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(MainWindow, FieldStartupTest, ::testing::ValuesIn(kFieldCases),
                         test::RowName);

// How a control's size follows its design.
enum class Sizing {
  exact,
  widensForText,  // the designed width is the least; a wider face widens it to its caption
  fitsText,       // a label: only its corner is designed
};

// Any other control of the main window with its rectangle, caption and hint.
struct ControlCase {
  const char* name;
  // For Sizing::fitsText the corner alone is compared, which is why the label rows give a size of
  // 0 by 0.
  QRect rect;
  const char* caption;
  const char* hint;
  // The default lets rows of fixed size leave the last column out.
  Sizing sizing = Sizing::exact;
};

// clang-format off
const ControlCase kControlCases[] = {
    {"Button1", {16, 216, 105, 25}, "Simular (Euler)", "Método explícito de Euler"},
    {"Button2", {16, 248, 105, 25}, "Simular (Trapézios)", ""},
    {"Bcor", {16, 280, 105, 25}, "Escolher cor", ""},
    {"RGX", {8, 312, 97, 89}, "X", ""},
    {"RGY", {112, 312, 97, 89}, "Y", ""},
    {"CBlista", {16, 192, 97, 17}, "Listar parâmetros", "", Sizing::widensForText},
    {"PBdiodo", {216, 216, 233, 233}, "", ""},
    {"Image1", {360, 16, 97, 49}, "", ""},
    {"Label15", {360, 72, 0, 0}, "m1 = -di/dv central", "", Sizing::fitsText},
    {"Label16", {360, 88, 0, 0}, "m2 = -di/dv p/ |v|>E1", "", Sizing::fitsText},
    {"Label17", {360, 104, 0, 0}, "E1 = v da quebra", "", Sizing::fitsText},
    {"Label19", {360, 120, 0, 0}, "Vin = F cos(wt)", "", Sizing::fitsText},
};
// clang-format on

// The caption of a control of any of the kinds in the table.
QString CaptionOf(const QWidget* widget) {
  if (auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text();
  if (auto* group = qobject_cast<const QGroupBox*>(widget)) return group->title();
  if (auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
  // For a widget of another kind the null string returned here compares equal to the empty string
  // made from the table's "".
  return {};
}

class ControlStartupTest : public ProgramTest, public ::testing::WithParamInterface<ControlCase> {};

TEST_P(ControlStartupTest, StandsAtItsDesignedPlaceWithItsCaptionAndHint) {
  const ControlCase& c = GetParam();
  auto* widget = Find<QWidget>(c.name);
  ASSERT_NE(widget, nullptr);
  EXPECT_EQ(widget->pos(), c.rect.topLeft());
  switch (c.sizing) {
    case Sizing::exact: EXPECT_EQ(widget->size(), c.rect.size()); break;
    case Sizing::widensForText:
      // The height stays as designed in this case; just the width may grow, and it must reach both
      // the designed width and the one the caption asks for.
      EXPECT_EQ(widget->height(), c.rect.height());
      EXPECT_GE(widget->width(), c.rect.width());
      EXPECT_GE(widget->width(), widget->sizeHint().width());
      break;
    case Sizing::fitsText: EXPECT_GE(widget->width(), widget->sizeHint().width()); break;
  }
  // Nothing is cut by the edge of the 465 × 467 client area.
  EXPECT_LE(widget->geometry().right(), 464);
  // bottom() is the last pixel inside the widget, one less than top plus height: for PBdiodo it is
  // 216 + 233 - 1 = 448.
  EXPECT_LE(widget->geometry().bottom(), 466);
  EXPECT_EQ(CaptionOf(widget), QString::fromUtf8(c.caption));
  EXPECT_EQ(widget->toolTip(), QString::fromUtf8(c.hint));
}

INSTANTIATE_TEST_SUITE_P(MainWindow, ControlStartupTest, ::testing::ValuesIn(kControlCases),
                         test::RowName);

TEST_F(StartupTest, TabOrderFollowsTheDesign) {
  ShowMainWindow();
  form1().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form1()));
  const QStringList expected{"NEL",    "NEC",      "NER",     "NEm1",     "NEm2", "NEE1", "NEvmax",
                             "NEimax", "NEciclos", "Button1", "NEpontos", "RGX",  "RGY",  "NEiL0",
                             "NEvC0",  "CBlista",  "NEpct",   "Button2",  "Bcor", "NEF",  "NEw"};
  Find<TNEdit>("NEL")->setFocus(Qt::TabFocusReason);
  Settle();
  QStringList visited;
  // One Tab follows each of the 21 names, so the last Tab leaves NEw and must land on NEL again,
  // which is checked after the loop.
  for (int i = 0; i < expected.size(); ++i) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    // A radio group takes the focus on one of its items.
    if (qobject_cast<QRadioButton*>(focus)) focus = focus->parentWidget();
    visited.append(focus->objectName());
    QTest::keyClick(focus, Qt::Key_Tab);
    Settle();
  }
  // Comparing the whole list at the end shows the complete order when it differs, instead of
  // stopping at the first wrong control.
  EXPECT_EQ(visited, expected);
  // The order closes into a ring.
  EXPECT_EQ(QApplication::focusWidget(), Find<TNEdit>("NEL"));
  EXPECT_TRUE(reported.isEmpty());
}

// A radio group's items as the user sees them, top to bottom.
QStringList ItemsOf(const QGroupBox* group) {
  QStringList items;
  // Both start values mean that no item has been seen yet; -1 lies above the first possible row,
  // so a first radio button at y = 0 would be accepted.
  int previousTop = -1;
  int left = -1;
  for (const QRadioButton* radio : group->findChildren<QRadioButton*>()) {
    // One column: every item at the same left, each below the previous one.
    if (left >= 0) {
      EXPECT_EQ(radio->x(), left);
    }
    // findChildren gives the buttons in the order of the child list, not by position. This check
    // makes that order the one from top to bottom as well.
    EXPECT_GT(radio->y(), previousTop);
    // Below the caption and inside the frame.
    EXPECT_TRUE(group->contentsRect().contains(radio->geometry())) << radio->text().toStdString();
    left = radio->x();
    previousTop = radio->y();
    items.append(radio->text());
  }
  return items;
}

TEST_F(StartupTest, AxisGroupsChooseILAgainstVC) {
  const QStringList items{"tempo", "iL", "vC", "vin"};
  EXPECT_EQ(ItemsOf(Find<QGroupBox>("RGX")), items);
  EXPECT_EQ(ItemsOf(Find<QGroupBox>("RGY")), items);
  // The ids are the items' positions counted from 0: iL is 1 and vC is 2 in the list above.
  EXPECT_EQ(Find<QButtonGroup>("RGXItems")->checkedId(), 1);
  EXPECT_EQ(Find<QButtonGroup>("RGYItems")->checkedId(), 2);
  EXPECT_EQ(Find<QButtonGroup>("RGXItems")->checkedButton()->text(), QStringLiteral("iL"));
  EXPECT_EQ(Find<QButtonGroup>("RGYItems")->checkedButton()->text(), QStringLiteral("vC"));
  EXPECT_EQ(form1().XVariable(), PlotVariable::iL);
  EXPECT_EQ(form1().YVariable(), PlotVariable::vC);
}

TEST_F(StartupTest, ListingIsOnAndTheTraceIsWhite) {
  EXPECT_TRUE(Find<QCheckBox>("CBlista")->isChecked());
  EXPECT_EQ(form1().TraceColour(), QColor(255, 255, 255));
  // The dialog is compared with the same white as the trace, since the two hold their colours
  // separately.
  auto* dialog = form1().findChild<QColorDialog*>(QStringLiteral("ColorDialog1"));
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->currentColor(), QColor(255, 255, 255));
  EXPECT_TRUE(dialog->isHidden());
}

TEST_F(StartupTest, FileMenuOffersReadAndSaveWithoutShortcuts) {
  // The object name and the title differ: Salvar1 is the whole menu, shown as Arquivos, while the
  // command shown as Salvar is Salvar2.
  auto* menu = form1().findChild<QMenu*>(QStringLiteral("Salvar1"));
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->title(), QStringLiteral("Arquivos"));
  const QList<QAction*> top = form1().menuBar()->actions();
  ASSERT_FALSE(top.isEmpty());  // the whole menu bar is checked in HelpMenuTest
  EXPECT_EQ(top.front()->menu(), menu);
  const QList<QAction*> commands = menu->actions();
  // Must stop the test on failure, because the lines below index the list up to 6.
  ASSERT_EQ(commands.size(), 7);
  EXPECT_EQ(commands[0]->objectName(), QStringLiteral("Ler1"));
  EXPECT_EQ(commands[0]->text(), QStringLiteral("Ler"));
  EXPECT_EQ(commands[1]->objectName(), QStringLiteral("Salvar2"));
  EXPECT_EQ(commands[1]->text(), QStringLiteral("Salvar"));
  // Then the submenu of the example circuits.
  ASSERT_NE(commands[2]->menu(), nullptr);
  EXPECT_EQ(commands[2]->menu()->objectName(), QStringLiteral("examplesMenu"));
  EXPECT_EQ(commands[2]->text(), QStringLiteral("Exemplos"));
  // Then, apart, the sessions and the recent files.
  EXPECT_TRUE(commands[3]->isSeparator());
  EXPECT_EQ(commands[4]->objectName(), QStringLiteral("openSessionAction"));
  EXPECT_EQ(commands[4]->text(), QStringLiteral("Abrir sessão…"));
  EXPECT_EQ(commands[5]->objectName(), QStringLiteral("saveSessionAction"));
  EXPECT_EQ(commands[5]->text(), QStringLiteral("Salvar sessão…"));
  ASSERT_NE(commands[6]->menu(), nullptr);
  EXPECT_EQ(commands[6]->menu()->objectName(), QStringLiteral("recentMenu"));
  EXPECT_EQ(commands[6]->text(), QStringLiteral("Recentes"));
  for (const QAction* command : commands) EXPECT_TRUE(command->shortcut().isEmpty());
}

TEST_F(StartupTest, PictureShowsTheSchematicUnscaledAtItsCorner) {
  auto* picture = Find<QLabel>("Image1");
  const QPixmap pixmap = picture->pixmap();
  EXPECT_EQ(pixmap.size(), QSize(94, 46));
  // The picture is 94 by 46 and its label 97 by 49 in kControlCases, so scaling would stretch it;
  // unscaled it leaves 3 pixels free at the right and below.
  EXPECT_FALSE(picture->hasScaledContents());
  EXPECT_EQ(picture->alignment(), Qt::AlignLeft | Qt::AlignTop);
}

TEST_F(StartupTest, PlotWindowsReadTheMainWindowAtStart) {
  const TraceInputs inputs = form1().ReadTraceInputs();
  const TraceInputs program = ProgramTraceInputs();
  EXPECT_EQ(inputs.x, PlotVariable::iL);
  EXPECT_EQ(inputs.y, PlotVariable::vC);
  EXPECT_EQ(inputs.xText, QStringLiteral("iL"));
  EXPECT_EQ(inputs.yText, QStringLiteral("vC"));
  EXPECT_EQ(inputs.colour, QColor(255, 255, 255));
  EXPECT_TRUE(inputs.listing);
  EXPECT_EQ(inputs.fieldTexts, program.fieldTexts);
  // Ties the form to the defaults of CircuitParams: changing a start value in one of them without
  // the other fails here, and the row's name tells which.
  const CircuitParams defaults;
  for (const FieldCase& c : kFieldCases)
    EXPECT_EQ(inputs.params.*c.member, defaults.*c.member) << c.name;
}

TEST_F(StartupTest, PlotWindowsReadTheChoicesAndTextsOfTheMoment) {
  // Ids 0 and 3 are tempo and vin, both different from the choices at start-up, so values kept
  // from then would be noticed.
  Find<QButtonGroup>("RGXItems")->button(0)->setChecked(true);
  Find<QButtonGroup>("RGYItems")->button(3)->setChecked(true);
  Find<QCheckBox>("CBlista")->setChecked(false);
  // Typed text without leaving the field: the listing shows it, the value stays.
  Find<TNEdit>("NEL")->setText(QStringLiteral("1e0"));
  // Unlike setText above, this sets the value and the text together: the value is 2.5 and the
  // field then shows "2.5".
  Find<TNEdit>("NEimax")->setPanelReal(2.5L);

  const TraceInputs inputs = form1().ReadTraceInputs();
  EXPECT_EQ(inputs.x, PlotVariable::tempo);
  EXPECT_EQ(inputs.y, PlotVariable::vin);
  EXPECT_EQ(inputs.xText, QStringLiteral("tempo"));
  EXPECT_EQ(inputs.yText, QStringLiteral("vin"));
  EXPECT_FALSE(inputs.listing);
  EXPECT_EQ(inputs.fieldText(Param::L), QStringLiteral("1e0"));
  EXPECT_EQ(inputs.params.L, 1.0L);
  EXPECT_EQ(inputs.fieldText(Param::imax), QStringLiteral("2.5"));
  EXPECT_EQ(inputs.params.imax, 2.5L);
}

}  // namespace
}  // namespace chua::test
