/*
 * Drives TNEdit fields with simulated keys, clicks and focus moves, under number settings with a
 * decimal point and with a comma. FieldWindow supplies the setting: it switches the default
 * locale, collects error reports and shows two fields and a button, then restores locale and
 * reporter when destroyed. Most tests type into the first field, move the focus and check the
 * text, the stored value, the exited signal and the reports. A number's text becomes the value
 * when the field is left; refused text is reported, leaves the old value and brings the focus
 * back.
 */
#include "controls/NEdit.h"

#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "controls/ErrorReporter.h"
#include "tests/support/RowName.h"

namespace chua {
namespace {

struct LocaleRow {
  const char* name;
  QLocale::Language language;
  QLocale::Territory territory;
  char separator;
};

constexpr LocaleRow kLocales[] = {
    {"PointSettings", QLocale::English, QLocale::UnitedStates, '.'},
    {"PortugueseSettings", QLocale::Portuguese, QLocale::Brazil, ','},
};

void PrintTo(const LocaleRow& row, std::ostream* out) { *out << row.name; }

// Plain == takes 0.0 and -0.0 as equal, so the sign bit is compared too. The row that types "-."
// needs this, as it expects -0.0.
bool SameValue(long double a, long double b) {
  return a == b && std::signbit(a) == std::signbit(b);
}

// The text as the field writes it under the row's number settings.
QString WithSeparator(const char* text, const LocaleRow& locale) {
  return QString::fromLatin1(text).replace(u'.', QLatin1Char(locale.separator));
}

// Records the reasons of the focus-out events a widget receives.
class FocusOutRecorder : public QObject {
 public:
  explicit FocusOutRecorder(QWidget* widget) { widget->installEventFilter(this); }
  std::vector<Qt::FocusReason> reasons;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::FocusOut)
      reasons.push_back(static_cast<QFocusEvent*>(event)->reason());
    // Returning false passes the event on, so the watched field still does its own work on losing
    // the focus.
    return false;
  }
};

// A fresh window with two fields, a labelled shortcut to the second and a button, shown and
// active, under the row's number settings, with the reports collected instead of shown.
class FieldWindow {
 public:
  // QLocale() is a copy of the current default, so it has to be taken before setDefault changes
  // it.
  explicit FieldWindow(const LocaleRow& locale) : previousLocale_(QLocale()) {
    QLocale::setDefault(QLocale(locale.language, locale.territory));
    // The reporter holds this object's address. That is why the class cannot be copied and why its
    // destructor removes the reporter.
    SetErrorReporter([this](const QString& message) { messages << message; });

    auto* layout = new QVBoxLayout(&window);
    // The window is the parent of the fields, label and button and deletes them, so the plain
    // pointers below own nothing.
    first = new TNEdit(&window);
    first->setObjectName(QStringLiteral("first"));
    auto* label = new QLabel(QStringLiteral("&Segundo"), &window);
    second = new TNEdit(&window);
    second->setObjectName(QStringLiteral("second"));
    // The "&S" in the label makes Alt+S a shortcut that moves the focus to its buddy, the second
    // field.
    label->setBuddy(second);
    button = new QPushButton(QStringLiteral("Simular"), &window);
    layout->addWidget(first);
    layout->addWidget(label);
    layout->addWidget(second);
    layout->addWidget(button);
    // Tests recognise a first field whose value was left alone by this 7.
    first->setPanelReal(7.0L);
    second->setPanelReal(1.0L);

    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    // Kept as a flag because ASSERT macros cannot be used in a constructor; tests that depend on
    // focus assert it themselves.
    windowActive = QTest::qWaitForWindowActive(&window);
  }

  ~FieldWindow() {
    SetErrorReporter({});
    QLocale::setDefault(previousLocale_);
  }

  FieldWindow(const FieldWindow&) = delete;
  FieldWindow& operator=(const FieldWindow&) = delete;

  // Gives the field the focus and replaces its text by typing.
  bool Type(TNEdit* field, const QString& text) {
    field->setFocus(Qt::TabFocusReason);
    // Focus can arrive late, so this waits up to a second and reports failure instead of typing
    // into the wrong widget.
    if (!QTest::qWaitFor([field] { return field->hasFocus(); }, 1000)) return false;
    field->clear();
    QTest::keyClicks(field, text);
    // False if the field dropped or altered a character, so a test does not go on with other text
    // than it meant to type.
    return field->text() == text;
  }

  QWidget window;
  TNEdit* first = nullptr;
  TNEdit* second = nullptr;
  QPushButton* button = nullptr;
  QStringList messages;
  bool windowActive = false;

 private:
  QLocale previousLocale_;
};

// Joins both names, as in "PortugueseSettings_Comma", because the same row runs once for each
// locale and test names must differ.
template <class Row>
std::string LocaleAndRowName(const testing::TestParamInfo<std::tuple<LocaleRow, Row>>& info) {
  return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}

struct RealTextRow {
  const char* name;
  const char* text;
  std::optional<long double> underPoint;  // the value taken under "." settings
  std::optional<long double> underComma;  // the value taken under "," settings
};

void PrintTo(const RealTextRow& row, std::ostream* out) { *out << row.name; }

// An empty optional means that the text is refused. A point is taken under both settings, a comma
// under comma settings alone, and mixing them is refused. A blank may lead but not trail. "1e5000"
// is refused because it exceeds the largest long double, about 1.19e4932 in the 80-bit format,
// while "1e-5000" is too small and becomes 0.
const RealTextRow kRealTextRows[] = {
    {"ExponentForm", "3.7e-1", 0.37L, 0.37L},
    {"Point", "1.5", 1.5L, 1.5L},
    {"Comma", "1,5", std::nullopt, 1.5L},
    {"CommaWithExponent", "2,5e3", std::nullopt, 2500.0L},
    {"PointAndComma", "1.2,3", std::nullopt, std::nullopt},
    {"LeadingBlank", " 5", 5.0L, 5.0L},
    {"TrailingBlank", "5 ", std::nullopt, std::nullopt},
    {"PointAlone", ".", 0.0L, 0.0L},
    {"MinusPoint", "-.", -0.0L, -0.0L},
    {"ExponentAlone", "e5", 0.0L, 0.0L},
    {"Minus", "-", std::nullopt, std::nullopt},
    {"Plus", "+", std::nullopt, std::nullopt},
    {"ExponentLetter", "E", std::nullopt, std::nullopt},
    {"Empty", "", std::nullopt, std::nullopt},
    {"Letters", "abc", std::nullopt, std::nullopt},
    {"Hexadecimal", "$1F", std::nullopt, std::nullopt},
    {"BeyondRange", "1e5000", std::nullopt, std::nullopt},
    {"TinyIsZero", "1e-5000", 0.0L, 0.0L},
};

class RealTextTest : public testing::TestWithParam<std::tuple<LocaleRow, RealTextRow>> {};

TEST_P(RealTextTest, LeavingTheFieldTakesANumberOrReportsTheText) {
  const auto& [locale, row] = GetParam();
  FieldWindow w(locale);
  ASSERT_TRUE(w.windowActive);
  QSignalSpy exits(w.first, &TNEdit::exited);
  const QString typed = QString::fromLatin1(row.text);
  ASSERT_TRUE(w.Type(w.first, typed));

  QTest::keyClick(w.first, Qt::Key_Tab);

  // The typed text stays as it is, accepted or not; leaving the field does not rewrite it in the
  // field's own number format.
  EXPECT_EQ(w.first->text(), typed);
  const std::optional<long double> expected =
      locale.separator == '.' ? row.underPoint : row.underComma;
  if (expected) {
    EXPECT_TRUE(SameValue(w.first->panel_real(), *expected));
    EXPECT_EQ(exits.count(), 1);
    EXPECT_TRUE(w.messages.isEmpty());
    EXPECT_TRUE(w.second->hasFocus());
  } else {
    EXPECT_EQ(w.messages, QStringList{typed + QStringLiteral(" is not a valid number")});
    EXPECT_EQ(w.first->panel_real(), 7.0L);
    EXPECT_EQ(exits.count(), 0);
    // The focus may come back only after the key event has been handled, hence the wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.first->hasFocus(); }, 1000));
    EXPECT_EQ(w.first->selectedText(), typed);
    EXPECT_EQ(w.first->text(), typed);
    // Checked again after the focus has returned: the return must not report the same text a
    // second time.
    EXPECT_EQ(w.messages.size(), 1);
    EXPECT_EQ(exits.count(), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Texts, RealTextTest,
                         testing::Combine(testing::ValuesIn(kLocales),
                                          testing::ValuesIn(kRealTextRows)),
                         LocaleAndRowName<RealTextRow>);

struct IntegerTextRow {
  const char* name;
  const char* text;
  std::optional<qint32> expected;
};

void PrintTo(const IntegerTextRow& row, std::ostream* out) { *out << row.name; }

// "$" marks hexadecimal, so $1F is 16 + 15 = 31, and a sign before it is refused. The smallest
// value is written as -2147483647 - 1 because 2147483648 does not fit an int. There is one
// expected value per row, as the locale makes no difference to integers.
const IntegerTextRow kIntegerTextRows[] = {
    {"Hexadecimal", "$1F", 31},
    {"Largest", "2147483647", 2147483647},
    {"Smallest", "-2147483648", -2147483647 - 1},
    {"LeadingBlank", " 5", 5},
    {"BeyondLargest", "2147483648", std::nullopt},
    {"SignedHexadecimal", "-$1F", std::nullopt},
    {"Fraction", "1.5", std::nullopt},
    {"Comma", "1,5", std::nullopt},
    {"Empty", "", std::nullopt},
};

class IntegerTextTest : public testing::TestWithParam<std::tuple<LocaleRow, IntegerTextRow>> {};

TEST_P(IntegerTextTest, LeavingTheFieldTakesAnIntegerOrReportsTheText) {
  const auto& [locale, row] = GetParam();
  FieldWindow w(locale);
  ASSERT_TRUE(w.windowActive);
  w.first->setFieldType(tipo_campo::int_field);
  // An old value other than 0 shows that refused text leaves it alone instead of clearing it.
  w.first->setPanelInt(-4);
  QSignalSpy exits(w.first, &TNEdit::exited);
  const QString typed = QString::fromLatin1(row.text);
  ASSERT_TRUE(w.Type(w.first, typed));

  QTest::keyClick(w.first, Qt::Key_Tab);

  EXPECT_EQ(w.first->text(), typed);
  // The field stores its integer and its real value separately, so an integer entry leaves the 7
  // from FieldWindow in place.
  EXPECT_EQ(w.first->panel_real(), 7.0L);
  if (row.expected) {
    EXPECT_EQ(w.first->panel_int(), *row.expected);
    EXPECT_EQ(exits.count(), 1);
    EXPECT_TRUE(w.messages.isEmpty());
  } else {
    EXPECT_EQ(w.messages, QStringList{typed + QStringLiteral(" is not a valid number")});
    EXPECT_EQ(w.first->panel_int(), -4);
    EXPECT_EQ(exits.count(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.first->hasFocus(); }, 1000));
  }
}

INSTANTIATE_TEST_SUITE_P(Texts, IntegerTextTest,
                         testing::Combine(testing::ValuesIn(kLocales),
                                          testing::ValuesIn(kIntegerTextRows)),
                         LocaleAndRowName<IntegerTextRow>);

enum class FocusMove { tab, backtab, click, shortcut, program, otherWindow, popup };

struct FocusMoveRow {
  const char* name;
  FocusMove move;
  Qt::FocusReason reason;
  // Whether this move makes the field check its text, store the value and emit exited.
  bool checks;
};

void PrintTo(const FocusMoveRow& row, std::ostream* out) { *out << row.name; }

// Moves to another control of the same window check the text. Activating another window or opening
// a popup does not, although the field loses the focus there too.
constexpr FocusMoveRow kFocusMoveRows[] = {
    {"Tab", FocusMove::tab, Qt::TabFocusReason, true},
    {"Backtab", FocusMove::backtab, Qt::BacktabFocusReason, true},
    {"MouseClickOnButton", FocusMove::click, Qt::MouseFocusReason, true},
    {"LabelShortcut", FocusMove::shortcut, Qt::ShortcutFocusReason, true},
    {"ProgramSetsFocus", FocusMove::program, Qt::OtherFocusReason, true},
    {"OtherWindowActivated", FocusMove::otherWindow, Qt::ActiveWindowFocusReason, false},
    {"PopupOpened", FocusMove::popup, Qt::PopupFocusReason, false},
};

class FocusMoveTest : public testing::TestWithParam<std::tuple<LocaleRow, FocusMoveRow>> {};

TEST_P(FocusMoveTest, OnlyLeavingForAnotherControlOfTheWindowChecks) {
  const auto& [locale, row] = GetParam();
  FieldWindow w(locale);
  ASSERT_TRUE(w.windowActive);
  QSignalSpy exits(w.first, &TNEdit::exited);
  ASSERT_TRUE(w.Type(w.first, WithSeparator("2.5", locale)));
  // Installed after Type, so that focus changes made while typing are not recorded.
  FocusOutRecorder recorder(w.first);

  QWidget otherWindow;
  QMenu menu(&w.window);
  menu.addAction(QStringLiteral("Copiar"));
  switch (row.move) {
    case FocusMove::tab: QTest::keyClick(w.first, Qt::Key_Tab); break;
    // Qt treats Tab with Shift as a step backwards, which gives the Backtab reason.
    case FocusMove::backtab: QTest::keyClick(w.first, Qt::Key_Tab, Qt::ShiftModifier); break;
    case FocusMove::click: QTest::mouseClick(w.button, Qt::LeftButton); break;
    case FocusMove::shortcut: QTest::keyClick(w.first, Qt::Key_S, Qt::AltModifier); break;
    // setFocus without an argument passes OtherFocusReason, as the table expects.
    case FocusMove::program: w.second->setFocus(); break;
    case FocusMove::otherWindow:
      otherWindow.show();
      otherWindow.activateWindow();
      QApplication::setActiveWindow(&otherWindow);
      ASSERT_TRUE(QTest::qWaitForWindowActive(&otherWindow));
      break;
    case FocusMove::popup:
      menu.popup(w.window.mapToGlobal(QPoint(10, 10)));
      ASSERT_TRUE(QTest::qWaitFor([&] { return menu.isVisible(); }, 1000));
      break;
  }

  // Exactly one focus loss with the expected reason; without it the checks below would be testing
  // a different move.
  ASSERT_EQ(recorder.reasons, std::vector<Qt::FocusReason>{row.reason});
  EXPECT_TRUE(w.messages.isEmpty());
  // The typed 2.5 differs from the starting 7, so the value alone tells whether a check took
  // place.
  EXPECT_EQ(w.first->panel_real(), row.checks ? 2.5L : 7.0L);
  EXPECT_EQ(exits.count(), row.checks ? 1 : 0);
  menu.close();
}

INSTANTIATE_TEST_SUITE_P(Moves, FocusMoveTest,
                         testing::Combine(testing::ValuesIn(kLocales),
                                          testing::ValuesIn(kFocusMoveRows)),
                         LocaleAndRowName<FocusMoveRow>);

class FieldTest : public testing::TestWithParam<LocaleRow> {};

TEST_P(FieldTest, NewFieldIsARealFieldOfZero) {
  TNEdit field;
  EXPECT_EQ(field.panel_real(), 0.0L);
  EXPECT_EQ(field.panel_int(), 0);
  EXPECT_EQ(field.field_type(), tipo_campo::real_field);
  // The zero is not written out: a new field stays blank until a setter gives it text.
  EXPECT_TRUE(field.text().isEmpty());
}

// A window definition sets the text, then the values, then the kind, each by its setter.
TEST_P(FieldTest, CreationShowsTheValueOfTheKind) {
  FieldWindow w(GetParam());
  TNEdit real;
  real.setText(QStringLiteral("abc"));
  real.setPanelReal(100.0L);
  real.setFieldType(tipo_campo::real_field);
  EXPECT_EQ(real.text(), QStringLiteral("100"));

  TNEdit integer;
  integer.setText(QStringLiteral("abc"));
  integer.setPanelInt(100);
  // The field is still a real field here, so the integer is stored but the text remains. Changing
  // the kind below is what writes it.
  EXPECT_EQ(integer.text(), QStringLiteral("abc"));
  integer.setFieldType(tipo_campo::int_field);
  EXPECT_EQ(integer.text(), QStringLiteral("100"));

  TNEdit text;
  text.setText(QStringLiteral("abc"));
  text.setPanelInt(5);
  // A text field shows neither stored number, so this change leaves the text alone.
  text.setFieldType(tipo_campo::text_field);
  EXPECT_EQ(text.text(), QStringLiteral("abc"));
}

TEST_P(FieldTest, SettersWriteOnlyTheTextOfTheFieldsKind) {
  const LocaleRow& locale = GetParam();
  FieldWindow w(locale);
  TNEdit field;
  field.setPanelReal(0.37L);
  EXPECT_EQ(field.text(), WithSeparator("0.37", locale));
  // Small numbers are written with an exponent, a capital E and the locale's separator, so this
  // one reads "-1,5E-7" under comma settings.
  field.setPanelReal(-1.5e-7L);
  EXPECT_EQ(field.text(), WithSeparator("-1.5E-7", locale));
  field.setPanelInt(9);
  EXPECT_EQ(field.text(), WithSeparator("-1.5E-7", locale));

  field.setFieldType(tipo_campo::int_field);
  EXPECT_EQ(field.text(), QStringLiteral("9"));
  // Stored without being shown; it appears further down when the field becomes a real field again.
  field.setPanelReal(2.5L);
  EXPECT_EQ(field.text(), QStringLiteral("9"));
  EXPECT_EQ(field.panel_int(), 9);
  field.setPanelInt(-2147483647 - 1);
  EXPECT_EQ(field.text(), QStringLiteral("-2147483648"));

  field.setFieldType(tipo_campo::real_field);
  EXPECT_EQ(field.text(), WithSeparator("2.5", locale));
  EXPECT_EQ(field.panel_real(), 2.5L);

  // The switch keeps whatever text was showing, and the two setters after it change values but not
  // text.
  field.setFieldType(tipo_campo::text_field);
  EXPECT_EQ(field.text(), WithSeparator("2.5", locale));
  field.setPanelReal(4.0L);
  field.setPanelInt(4);
  EXPECT_EQ(field.text(), WithSeparator("2.5", locale));
  EXPECT_EQ(field.panel_real(), 4.0L);
  EXPECT_EQ(field.panel_int(), 4);
}

TEST_P(FieldTest, TextChangesNoValueUntilTheFieldIsLeft) {
  FieldWindow w(GetParam());
  ASSERT_TRUE(w.windowActive);
  w.first->setPanelReal(1.85L);
  w.first->setPanelInt(3);
  // Neither setText nor typing touches the stored values; the focus stays in the field, so no
  // check runs.
  w.first->setText(QStringLiteral("12"));
  ASSERT_TRUE(w.Type(w.first, QStringLiteral("34")));
  EXPECT_EQ(w.first->panel_real(), 1.85L);
  EXPECT_EQ(w.first->panel_int(), 3);
}

// Under Portuguese settings the field writes "0,37" and must take its own text back.
TEST_P(FieldTest, LeavingAFieldWithItsOwnTextKeepsTheValue) {
  FieldWindow w(GetParam());
  ASSERT_TRUE(w.windowActive);
  QSignalSpy exits(w.first, &TNEdit::exited);
  w.first->setPanelReal(0.37L);
  w.first->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.first->hasFocus(); }, 1000));

  QTest::keyClick(w.first, Qt::Key_Tab);

  EXPECT_TRUE(w.messages.isEmpty());
  // Compared exactly: the text written for 0.37 must read back as the very same long double, or
  // merely passing through a field would change its value.
  EXPECT_TRUE(SameValue(w.first->panel_real(), 0.37L));
  EXPECT_EQ(exits.count(), 1);
}

TEST_P(FieldTest, CorrectedTextIsCheckedAgainOnTheNextExit) {
  FieldWindow w(GetParam());
  ASSERT_TRUE(w.windowActive);
  QSignalSpy exits(w.first, &TNEdit::exited);
  ASSERT_TRUE(w.Type(w.first, QStringLiteral("abc")));
  QTest::keyClick(w.first, Qt::Key_Tab);
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.first->hasFocus(); }, 1000));

  // The selected text is replaced by what the user types next.
  QTest::keyClicks(w.first, QStringLiteral("2"));
  EXPECT_EQ(w.first->text(), QStringLiteral("2"));
  QTest::keyClick(w.first, Qt::Key_Tab);

  EXPECT_EQ(w.messages, QStringList{QStringLiteral("abc is not a valid number")});
  EXPECT_EQ(w.first->panel_real(), 2.0L);
  // Only the second exit counts, as the first was refused.
  EXPECT_EQ(exits.count(), 1);
  EXPECT_TRUE(w.second->hasFocus());
}

TEST_P(FieldTest, ReturningTheFocusDoesNotCheckTheFieldItLeaves) {
  FieldWindow w(GetParam());
  ASSERT_TRUE(w.windowActive);
  QSignalSpy secondExits(w.second, &TNEdit::exited);
  // Text that would be refused if this field were checked. The second field gets the focus for a
  // moment and loses it when the first takes it back; a check at that point would raise a second
  // report and set the two fields pulling at the focus.
  w.second->setText(QStringLiteral("xyz"));
  ASSERT_TRUE(w.Type(w.first, QStringLiteral("abc")));

  QTest::keyClick(w.first, Qt::Key_Tab);
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.first->hasFocus(); }, 1000));
  // Gives focus changes or reports still in the event queue time to show up before the counts are
  // read.
  QTest::qWait(20);

  EXPECT_EQ(w.messages, QStringList{QStringLiteral("abc is not a valid number")});
  EXPECT_EQ(secondExits.count(), 0);
  EXPECT_EQ(w.second->text(), QStringLiteral("xyz"));
  EXPECT_TRUE(w.first->hasFocus());
}

// While the error box of another handler is up, the focus moves belong to the box.
TEST_P(FieldTest, NoCheckWhileAnErrorIsBeingReported) {
  FieldWindow w(GetParam());
  ASSERT_TRUE(w.windowActive);
  QSignalSpy exits(w.first, &TNEdit::exited);
  ASSERT_TRUE(w.Type(w.first, QStringLiteral("abc")));
  QStringList reported;
  bool focusMoved = false;
  // Replaces the reporter of FieldWindow, so messages land in `reported`. It moves the focus
  // during the report, as a real box would, while the first field holds text that a check would
  // refuse.
  SetErrorReporter([&](const QString& message) {
    reported << message;
    w.second->setFocus(Qt::TabFocusReason);
    focusMoved = w.second->hasFocus();
  });

  ReportError(QStringLiteral("Floating point overflow"));

  // Shows that the field really lost the focus, so the missing check is not due to a move that did
  // not happen.
  EXPECT_TRUE(focusMoved);
  EXPECT_EQ(reported, QStringList{QStringLiteral("Floating point overflow")});
  EXPECT_EQ(w.first->panel_real(), 7.0L);
  EXPECT_EQ(exits.count(), 0);
}

TEST_P(FieldTest, TextFieldNeverReportsAndAlwaysNotifies) {
  FieldWindow w(GetParam());
  ASSERT_TRUE(w.windowActive);
  w.first->setFieldType(tipo_campo::text_field);
  QSignalSpy exits(w.first, &TNEdit::exited);
  int left = 0;
  // The empty text and "abc" would be refused in a number field. Typing the next text takes the
  // focus from the second field, whose "1" is valid, so that adds no message either.
  for (const char* text : {"abc", "", "1,5", "5 "}) {
    ASSERT_TRUE(w.Type(w.first, QString::fromLatin1(text)));
    QTest::keyClick(w.first, Qt::Key_Tab);
    ++left;
    EXPECT_EQ(exits.count(), left) << text;
    EXPECT_EQ(w.first->text(), QString::fromLatin1(text));
  }
  EXPECT_TRUE(w.messages.isEmpty());
  EXPECT_EQ(w.first->panel_real(), 7.0L);
}

INSTANTIATE_TEST_SUITE_P(Settings, FieldTest, testing::ValuesIn(kLocales), test::RowName);

}  // namespace
}  // namespace chua
