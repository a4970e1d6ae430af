#pragma once

#include <gtest/gtest.h>

#include <QString>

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

}  // namespace chua::test
