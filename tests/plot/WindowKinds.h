#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

#include "controls/ErrorReporter.h"
#include "model/Method.h"
#include "plot/PlotWindows.h"

namespace chua::test {

// What the typed tests of the plot windows know of each window: the name of its paint box,
// its method, and that method's name on chua-sim's command line.
template <class Window>
struct WindowKind;

template <>
struct WindowKind<TForm2> {
  static QString BoxName() { return QStringLiteral("PBplot"); }
  static constexpr Method kMethod = Method::euler;
  static QString CommandName() { return QStringLiteral("euler"); }
};
template <>
struct WindowKind<TForm3> {
  static QString BoxName() { return QStringLiteral("PBPlott"); }
  static constexpr Method kMethod = Method::trapezoid;
  static QString CommandName() { return QStringLiteral("trapezoid"); }
};
template <>
struct WindowKind<ExactWindow> {
  static QString BoxName() { return QStringLiteral("PBexact"); }
  static constexpr Method kMethod = Method::exact;
  static QString CommandName() { return QStringLiteral("exact"); }
};

using PlotWindowTypes = testing::Types<TForm2, TForm3, ExactWindow>;

// A fresh window of either kind, shown, reading inputs the test changes between runs, with
// a collector in place of the error box. `Open` takes what a suite sets on the window before
// it is shown.
template <class Window>
class PlotWindowFixture : public testing::Test {
 protected:
  void Open(const std::function<void(Window&)>& configure = {}) {
    SetErrorReporter([this](const QString& message) { reports_.push_back(message); });
    inputs_ = ProgramTraceInputs();
    window_ = std::make_unique<Window>();
    window_->setInputProvider([this] { return inputs_; });
    if (configure) configure(*window_);
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  }

  void TearDown() override {
    window_.reset();
    SetErrorReporter({});
  }

  PaintBox& box() { return *window_->template findChild<PaintBox*>(boxName()); }

  static QString boxName() { return WindowKind<Window>::BoxName(); }
  static Method method() { return WindowKind<Window>::kMethod; }

  TraceInputs inputs_;
  std::vector<QString> reports_;
  std::unique_ptr<Window> window_;
};

}  // namespace chua::test
