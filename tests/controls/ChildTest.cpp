/*
 * Looks up labels in a small widget tree and checks both outcomes of Child: a single match is
 * returned, while none or several record a non-fatal failure and throw MissingChild. SetUp builds
 * a new tree for each case and shares it through the tree pointer. A null failure text in the
 * table selects the first outcome; other text must appear in the recorded failure.
 */
#include "tests/support/Child.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/RowName.h"

namespace chua::test {
namespace {

struct ChildCase {
  const char* name;
  const char* wanted;
  const char* failure;  // null: found
};

const ChildCase kChildCases[] = {
    {"unique", "one", nullptr},
    {"nested", "deep", nullptr},
    {"missing", "absent", "0 objects of type QLabel named \"absent\" in window, not one"},
    {"twice", "twice", "2 objects of type QLabel named \"twice\" in window, not one"},
    {"otherType", "button", "0 objects of type QLabel named \"button\" in window, not one"},
};

// The tree the cases look in; a static, because a failure's expectation runs its statement
// apart from the test's locals.
QWidget* tree = nullptr;

class ChildTest : public testing::TestWithParam<ChildCase> {
 protected:
  void SetUp() override {
    window = std::make_unique<QWidget>();
    window->setObjectName(QStringLiteral("window"));
    const auto add = [](QWidget* parent, auto* widget, const char* name) {
      widget->setParent(parent);
      widget->setObjectName(QString::fromLatin1(name));
      return widget;
    };
    add(window.get(), new QLabel, "one");
    add(window.get(), new QLabel, "twice");
    add(window.get(), new QLabel, "twice");
    add(window.get(), new QPushButton, "button");
    // The inner call returns the new parent, so this label is a grandchild of window and the
    // nested case needs a search below the direct children.
    add(add(window.get(), new QWidget, "inner"), new QLabel, "deep");
    tree = window.get();
  }
  void TearDown() override { tree = nullptr; }
  std::unique_ptr<QWidget> window;
};

// Fails the test where it is called and stops it, unless there is exactly one.
TEST_P(ChildTest, FindsTheOneOfThatTypeAndNameOrFailsAndStops) {
  static const char* wanted;
  wanted = GetParam().wanted;
  if (!GetParam().failure) {
    QLabel* label = Child<QLabel>(*tree, wanted);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->objectName(), QString::fromLatin1(wanted));
    return;
  }
  static bool stopped;
  // The static outlives a case: without this reset, true left by one case would hide a missing
  // throw in the next.
  stopped = false;
  EXPECT_NONFATAL_FAILURE(
      {
        try {
          Child<QLabel>(*tree, wanted);
        } catch (const MissingChild&) {
          // Catching inside the statement lets the expectation go on to check the recorded
          // failure.
          stopped = true;
        }
      },
      GetParam().failure);
  EXPECT_TRUE(stopped);
}

INSTANTIATE_TEST_SUITE_P(Table, ChildTest, testing::ValuesIn(kChildCases), RowName);

}  // namespace
}  // namespace chua::test
