#pragma once

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>
#include <utility>

#include "app/Form1.h"
#include "app/Startup.h"
#include "controls/ErrorReporter.h"
#include "controls/NEdit.h"
#include "controls/WorkerThread.h"
#include "tests/support/Child.h"

namespace chua::test {

// The program's windows with a coarse grid and few cycles in the main window, so that every
// computation is short; whatever reaches the error reporter fails the test, and no worker may
// outlive the windows.
template <class Row>
class ShortRunFixture : public testing::TestWithParam<Row> {
 protected:
  void SetUp() override {
    SetErrorReporter([this](const QString& message) { reported.append(message); });
    program = std::make_unique<ProgramWindows>();
    for (const auto& [name, value] :
         {std::pair{"NEpontos", "101"}, std::pair{"NEpct", "101"}, std::pair{"NEciclos", "20"}}) {
      TNEdit* field = Child<TNEdit>(*program->form1, name);
      field->setText(QString::fromLatin1(value));
      field->ValidateOnExit();
    }
  }
  void TearDown() override {
    program.reset();
    EXPECT_EQ(WorkerThread::Live(), 0);
    SetErrorReporter({});
    EXPECT_TRUE(reported.isEmpty()) << reported.join(QStringLiteral("\n")).toStdString();
  }

  std::unique_ptr<ProgramWindows> program;
  QStringList reported;
};

}  // namespace chua::test
