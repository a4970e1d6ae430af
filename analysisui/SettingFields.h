#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QString>

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "analysis/Orbit.h"
#include "analysis/Sweep.h"
#include "io/SessionFile.h"
#include "model/CircuitParams.h"
#include "model/Method.h"
#include "model/Params.h"

class QGridLayout;

namespace chua {

// The small controls of the analysis windows' settings, and reading them.

// A line of the settings: `label` and `field` at (row, column pair).
void AddSetting(QGridLayout* layout, int row, int column, const QString& label, QWidget* field);

QSpinBox* NewCountField(QWidget* parent, const char* name, int min, int max, int value);
QLineEdit* NewRealField(QWidget* parent, const char* name, long double value);
// A chooser of the methods, by their window titles; its data are the Method values. The
// exact solution is chosen at first.
QComboBox* NewMethodChooser(QWidget* parent);
// A chooser of the swept circuit values, by name; its data are the Param values.
QComboBox* NewParamChooser(QWidget* parent, const char* name, Param chosen);

Method ChosenMethod(const QComboBox* chooser);
Param ChosenParam(const QComboBox* chooser);
// The number in a real field ("." or the settings' decimal separator); throws
// std::runtime_error "<text> is not a valid number" when it is none.
long double RealValue(const QLineEdit* field);
// Shows `value` in a real field with the fewest digits that give it back, from its first
// digit on.
void ShowReal(QLineEdit* field, long double value);
// Shows in `from` and `to` the range a value just chosen is swept over: a quarter of `value`
// either side (one either side of zero).
void ShowRangeAround(long double value, QLineEdit* from, QLineEdit* to);
// Throws std::runtime_error with the window's text when a run of the analysis would have
// w ≤ 0: the main window's w, or where a sweep steps w, its range.
void RequirePositiveW(const CircuitParams& p, std::initializer_list<const Sweep*> sweeps);
// Throws std::runtime_error with the windows' text when the circuit, method and settings
// give no section (RefuseSection).
void RequireSection(const CircuitParams& p, Method method, const SectionSettings& s);
// A window's controls in a session (io/SessionFile.h) under `key`, and back: a setting the
// session does not give leaves its control as it is. A choice is saved as the position of its
// item in `names` (the session's names, in the chooser's order).
void SaveCount(WindowSession& session, std::string_view key, const QSpinBox* field);
void SaveReal(WindowSession& session, std::string_view key, const QLineEdit* field);
void SaveMethod(WindowSession& session, const QComboBox* chooser);
void SaveParam(WindowSession& session, std::string_view key, const QComboBox* chooser);
void SaveChoice(WindowSession& session, std::string_view key, const QComboBox* chooser,
                std::span<const std::string_view> names);
void ApplyCount(const WindowSession& session, std::string_view key, QSpinBox* field);
void ApplyReal(const WindowSession& session, std::string_view key, QLineEdit* field);
void ApplyMethod(const WindowSession& session, QComboBox* chooser);
void ApplyParam(const WindowSession& session, std::string_view key, QComboBox* chooser);
void ApplyChoice(const WindowSession& session, std::string_view key, QComboBox* chooser,
                 std::span<const std::string_view> names);

// One control a window keeps in a session, under its key; a window lists its controls once and
// saving and applying both read the list, in its order.
struct SessionSetting {
  enum class Kind { count, real, param, method, choice };
  std::string_view key;
  Kind kind;
  QWidget* control;
  std::span<const std::string_view> names = {};  // a choice's session names
  bool quiet = false;  // applied without the control's change signals
};
void SaveSettings(WindowSession& session, std::span<const SessionSetting> settings);
void ApplySettings(const WindowSession& session, std::span<const SessionSetting> settings);

// The fewest digits that give `value` back (ShortestRealText).
QString ShortestText(long double value);

}  // namespace chua
