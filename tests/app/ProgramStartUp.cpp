#include <QApplication>

#include <gtest/gtest.h>

#include "app/Startup.h"

namespace chua::test {
namespace {

// The program's own start-up on the tests' application, before the first test.
class ProgramStartUp : public ::testing::Environment {
 public:
  void SetUp() override { SetUpApplication(*qApp); }
};

[[maybe_unused]] ::testing::Environment* const kProgramStartUp =
    ::testing::AddGlobalTestEnvironment(new ProgramStartUp);

}  // namespace
}  // namespace chua::test
