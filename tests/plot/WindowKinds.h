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
#include "render/TracePlot.h"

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
  static constexpr bool kAxes = false;
};
template <>
struct WindowKind<TForm3> {
  static QString BoxName() { return QStringLiteral("PBPlott"); }
  static constexpr Method kMethod = Method::trapezoid;
  static QString CommandName() { return QStringLiteral("trapezoid"); }
  static constexpr bool kAxes = false;
};
template <>
struct WindowKind<ExactWindow> {
  static QString BoxName() { return QStringLiteral("PBexact"); }
  static constexpr Method kMethod = Method::exact;
  static QString CommandName() { return QStringLiteral("exact"); }
  static constexpr bool kAxes = true;  // a plot with axes, not the designed picture
};

using PlotWindowTypes = testing::Types<TForm2, TForm3, ExactWindow>;
// The windows that show the designed picture by default.
using DesignedWindowTypes = testing::Types<TForm2, TForm3>;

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

  // The inputs as the window draws them: with its default view.
  static TraceInputs Viewed(TraceInputs inputs) {
    inputs.axes = WindowKind<Window>::kAxes;
    return inputs;
  }
  // The picture the window draws of `inputs` at `size`.
  static QImage Expected(const TraceInputs& inputs, QSize size) {
    QImage picture = NewTracePicture(size);
    DrawTraceView(picture, Viewed(inputs), method());
    return picture;
  }

  TraceInputs inputs_;
  std::vector<QString> reports_;
  std::unique_ptr<Window> window_;
};

}  // namespace chua::test
