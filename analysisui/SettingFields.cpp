/*
 * Builds the settings' input controls, reads and checks their values, and carries them to and from
 * a saved session. The functions keep no state of their own: each works on the control or session
 * it is given. Reading a real number and checking a request throw std::runtime_error with a text
 * for the user, while applying a session passes over missing keys and unknown names. SaveSettings
 * and ApplySettings walk a window's list of SessionSetting entries and pick the function for each
 * by its kind.
 */
#include "analysisui/SettingFields.h"

#include <QSignalBlocker>

#include <QGridLayout>
#include <QLabel>
#include <QLocale>

#include <algorithm>
#include <climits>
#include <cmath>
#include <stdexcept>

#include "analysisui/AnalysisRequest.h"
#include "analysisui/AnalysisTexts.h"
#include "analysisui/ValueLabels.h"
#include "controls/Language.h"
#include "model/NumberText.h"

namespace chua {

// Caption and field take two grid columns per setting: column 3 here means grid columns 6 and 7.
// The field needs its parent already, as the caption is given the same one.
void AddSetting(QGridLayout* layout, int row, int column, const QString& label, QWidget* field) {
  auto* caption = new QLabel(label, field->parentWidget());
  caption->setBuddy(field);
  layout->addWidget(caption, row, 2 * column, Qt::AlignRight);
  layout->addWidget(field, row, 2 * column + 1);
}

QSpinBox* NewCountField(QWidget* parent, const char* name, int min, int max, int value) {
  auto* field = new QSpinBox(parent);
  field->setObjectName(QString::fromLatin1(name));
  // Set before the value: a new QSpinBox ranges from 0 to 99 and would cut a value of 2000 down to
  // 99.
  field->setRange(min, max);
  field->setValue(value);
  return field;
}

QLineEdit* NewRealField(QWidget* parent, const char* name, long double value) {
  auto* field = new QLineEdit(parent);
  field->setObjectName(QString::fromLatin1(name));
  ShowReal(field, value);
  return field;
}

QComboBox* NewMethodChooser(QWidget* parent) {
  auto* chooser = new QComboBox(parent);
  chooser->setObjectName(QStringLiteral("metodo"));
  // The enumerator travels as item data, so ChosenMethod does not depend on the order of the
  // items.
  for (const MethodInfo& m : kMethods) chooser->addItem(MethodTitle(m.id), static_cast<int>(m.id));
  // The exact solution first: it is the most accurate and, for the analyses, the fastest.
  chooser->setCurrentIndex(chooser->findData(static_cast<int>(Method::exact)));
  return chooser;
}

QComboBox* NewParamChooser(QWidget* parent, const char* name, Param chosen) {
  auto* chooser = new QComboBox(parent);
  chooser->setObjectName(QString::fromLatin1(name));
  for (Param p : kSweepParams) {
    chooser->addItem(ParamName(p), static_cast<int>(p));
    // count() - 1 is the item just added. If chosen is not among kSweepParams, the first item
    // stays current.
    if (p == chosen) chooser->setCurrentIndex(chooser->count() - 1);
  }
  return chooser;
}

Method ChosenMethod(const QComboBox* chooser) {
  return static_cast<Method>(chooser->currentData().toInt());
}

Param ChosenParam(const QComboBox* chooser) {
  return static_cast<Param>(chooser->currentData().toInt());
}

// Accepts the locale's decimal mark as well as a point: where the mark is a comma, 0,45 becomes
// 0.45 before parsing. The error quotes the text as typed.
long double RealValue(const QLineEdit* field) {
  QString text = field->text().trimmed();
  const QString point = QLocale().decimalPoint();
  if (point != QStringLiteral(".")) text.replace(point, QStringLiteral("."));
  if (const std::optional<long double> value = ParseReal(text.toStdString())) return *value;
  throw std::runtime_error(
      (field->text() + QStringLiteral(" is not a valid number")).toStdString());
}

void RequirePositiveW(const CircuitParams& p, std::initializer_list<const Sweep*> sweeps) {
  if (SmallestValue(p, &CircuitParams::w, sweeps) > 0.0L) return;
  bool swept = false;
  for (const Sweep* sweep : sweeps) swept = swept || sweep->param == &CircuitParams::w;
  throw std::runtime_error(
      Tr(swept ? analysistext::kSweptWPositive : analysistext::kWPositive).toStdString());
}

QString ShortestText(long double value) { return QString::fromLatin1(ShortestRealText(value)); }

void ShowReal(QLineEdit* field, long double value) {
  field->setText(ShortestText(value));
  // The leading digits in sight: a long text would otherwise show only its end.
  field->setCursorPosition(0);
}

void ShowRangeAround(long double value, QLineEdit* from, QLineEdit* to) {
  // A quarter of the size, so 0.6 gives 0.45 to 0.75 and -8 gives -10 to -6. fabs keeps from below
  // to for negative values, and zero, whose quarter would leave no range, gets -1 to 1.
  const long double reach = value == 0.0L ? 1.0L : std::fabs(value) / 4.0L;
  ShowReal(from, value - reach);
  ShowReal(to, value + reach);
}

void RequireSection(const CircuitParams& p, Method method, const SectionSettings& s) {
  if (const SectionRefusal refusal = RefuseSection(p, method, s); !refusal.empty())
    throw std::runtime_error(refusal.portuguese);
}

void SaveCount(WindowSession& session, std::string_view key, const QSpinBox* field) {
  session.SetCount(key, static_cast<std::uint64_t>(field->value()));
}

void SaveReal(WindowSession& session, std::string_view key, const QLineEdit* field) {
  // Throws when the field holds no number; keys saved before it are then already in the session.
  session.SetReal(key, RealValue(field));
}

void SaveMethod(WindowSession& session, const QComboBox* chooser) {
  // Saved by name, so a session does not depend on the enumerators' numbers.
  session.Set("method", std::string(MethodOf(ChosenMethod(chooser)).name));
}

void SaveParam(WindowSession& session, std::string_view key, const QComboBox* chooser) {
  session.Set(key, std::string(ParamOf(ChosenParam(chooser)).name));
}

void SaveChoice(WindowSession& session, std::string_view key, const QComboBox* chooser,
                std::span<const std::string_view> names) {
  const auto index = static_cast<std::size_t>(std::max(chooser->currentIndex(), 0));
  if (index < names.size()) session.Set(key, std::string(names[index]));
}

void ApplyCount(const WindowSession& session, std::string_view key, QSpinBox* field) {
  // Capped before the cast to int, which could not hold 3000000000; setValue then cuts the value
  // to the field's own range.
  if (const std::optional<std::uint64_t> v = session.Count(key))
    field->setValue(static_cast<int>(std::min<std::uint64_t>(*v, INT_MAX)));
}

void ApplyReal(const WindowSession& session, std::string_view key, QLineEdit* field) {
  if (const std::optional<long double> v = session.Real(key)) ShowReal(field, *v);
}

void ApplyMethod(const WindowSession& session, QComboBox* chooser) {
  const std::optional<std::string_view> name = session.Text("method");
  if (!name) return;
  if (const std::optional<Method> m = MethodNamed(*name))
    chooser->setCurrentIndex(chooser->findData(static_cast<int>(*m)));
}

void ApplyParam(const WindowSession& session, std::string_view key, QComboBox* chooser) {
  const std::optional<std::string_view> name = session.Text(key);
  if (!name) return;
  // A known parameter may be absent from this chooser: findData then gives -1, which would clear
  // the choice.
  if (const std::optional<Param> p = ParamNamed(*name))
    if (const int index = chooser->findData(static_cast<int>(*p)); index >= 0)
      chooser->setCurrentIndex(index);
}

void ApplyChoice(const WindowSession& session, std::string_view key, QComboBox* chooser,
                 std::span<const std::string_view> names) {
  const std::optional<std::string_view> name = session.Text(key);
  if (!name) return;
  const auto found = std::find(names.begin(), names.end(), *name);
  // Chosen by place, so names must follow the order of the chooser's items.
  if (found != names.end()) chooser->setCurrentIndex(static_cast<int>(found - names.begin()));
}

// Each kind must match the control's class, since static_cast checks nothing at run time.
// Kind::method saves under the fixed key "method" and ignores s.key.
void SaveSettings(WindowSession& session, std::span<const SessionSetting> settings) {
  using Kind = SessionSetting::Kind;
  for (const SessionSetting& s : settings) {
    switch (s.kind) {
      case Kind::count: SaveCount(session, s.key, static_cast<QSpinBox*>(s.control)); break;
      case Kind::real: SaveReal(session, s.key, static_cast<QLineEdit*>(s.control)); break;
      case Kind::param: SaveParam(session, s.key, static_cast<QComboBox*>(s.control)); break;
      case Kind::method: SaveMethod(session, static_cast<QComboBox*>(s.control)); break;
      case Kind::choice:
        SaveChoice(session, s.key, static_cast<QComboBox*>(s.control), s.names);
        break;
    }
  }
}

// Applies in list order, which matters where a change of one control rewrites another: the plane
// window's parameter choosers reset their range fields, so they must come before them.
void ApplySettings(const WindowSession& session, std::span<const SessionSetting> settings) {
  using Kind = SessionSetting::Kind;
  for (const SessionSetting& s : settings) {
    // With quiet set, the control's signals are held back until the end of this turn of the loop;
    // a blocker on null does nothing.
    const QSignalBlocker blocker(s.quiet ? s.control : nullptr);
    switch (s.kind) {
      case Kind::count: ApplyCount(session, s.key, static_cast<QSpinBox*>(s.control)); break;
      case Kind::real: ApplyReal(session, s.key, static_cast<QLineEdit*>(s.control)); break;
      case Kind::param: ApplyParam(session, s.key, static_cast<QComboBox*>(s.control)); break;
      case Kind::method: ApplyMethod(session, static_cast<QComboBox*>(s.control)); break;
      case Kind::choice:
        ApplyChoice(session, s.key, static_cast<QComboBox*>(s.control), s.names);
        break;
    }
  }
}

}  // namespace chua
