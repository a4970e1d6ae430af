#pragma once

#include <QApplication>
#include <QString>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <source_location>

#include "app/Form1.h"
#include "app/Startup.h"
#include "controls/ErrorReporter.h"
#include "controls/NEdit.h"
#include "plot/PlotWindows.h"
#include "tests/support/Child.h"

namespace chua::test {

// A fresh set of the program's windows per test, with the error box replaced by a collector.
class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetErrorReporter([this](const QString& message) { reported.append(message); });
    windows = std::make_unique<ProgramWindows>();
  }

  void TearDown() override {
    windows.reset();
    SetErrorReporter({});
  }

  TForm1& form1() { return *windows->form1; }
  TForm2& form2() { return *windows->form2; }
  TForm3& form3() { return *windows->form3; }

  // The main window's control named `name`; the test stops when it has none of that name.
  template <class Widget>
  Widget* Find(const char* name, std::source_location where = std::source_location::current()) {
    return Child<Widget>(form1(), name, where);
  }

  // Shows the main window and waits until the platform has exposed it.
  void ShowMainWindow() {
    form1().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form1()));
  }

  // Lets the platform deliver what is pending: exposures, paints, focus changes.
  static void Settle() {
    for (int i = 0; i < 5; ++i) {
      QApplication::processEvents();
      QTest::qWait(5);
    }
  }

  std::unique_ptr<ProgramWindows> windows;
  QStringList reported;
};

}  // namespace chua::test
