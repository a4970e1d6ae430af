#include <QLabel>
#include <QRect>

#include "tests/app/ProgramFixture.h"
#include "tests/support/RowName.h"

namespace chua::test {
namespace {

// Where a control stands once the client area is 200 pixels wider than designed: each column
// of fields takes half the extra width, the schematic and its notes move to the right edge.
struct WideCase {
  const char* name;
  QRect designed;
  QRect wide;
};

// clang-format off
const WideCase kWideCases[] = {
    {"NEL", {40, 16, 121, 21}, {40, 16, 221, 21}},
    {"NEF", {40, 160, 121, 21}, {40, 160, 221, 21}},
    {"NEiL0", {232, 16, 121, 21}, {332, 16, 221, 21}},
    {"NEciclos", {232, 136, 121, 21}, {332, 136, 221, 21}},
    {"NEpontos", {288, 160, 65, 21}, {388, 160, 165, 21}},
    {"NEpct", {288, 184, 65, 21}, {388, 184, 165, 21}},
    {"Label12", {184, 24, 0, 0}, {284, 24, 0, 0}},
    {"Label11", {168, 168, 0, 0}, {268, 168, 0, 0}},
    {"Label1", {16, 24, 0, 0}, {16, 24, 0, 0}},
    {"Image1", {360, 16, 97, 49}, {560, 16, 97, 49}},
    {"Label15", {360, 72, 0, 0}, {560, 72, 0, 0}},
};
// clang-format on

void PrintTo(const WideCase& c, std::ostream* out) { *out << c.name; }

class MainWindowLayoutTest : public ProgramTest, public testing::WithParamInterface<WideCase> {
 protected:
  // The control's rectangle, or only its place when the row gives no size (a label).
  QRect Placed(const char* name, const QRect& like) {
    auto* widget = Find<QWidget>(name);
    return like.isEmpty() ? QRect(widget->pos(), QSize(0, 0)) : widget->geometry();
  }
};

TEST_P(MainWindowLayoutTest, FieldsWidenWithTheWindowAndComeBackAtTheDesignedSize) {
  const WideCase& c = GetParam();
  ShowMainWindow();
  QWidget* client = form1().centralWidget();
  const QSize designed = client->size();
  ASSERT_EQ(designed.width(), 465);
  EXPECT_EQ(Placed(c.name, c.designed), c.designed);
  form1().resize(form1().width() + 200, form1().height() + 100);
  Settle();
  ASSERT_EQ(client->width(), 665);
  EXPECT_EQ(Placed(c.name, c.wide), c.wide);
  form1().resize(form1().width() - 200, form1().height() - 100);
  Settle();
  EXPECT_EQ(Placed(c.name, c.designed), c.designed);
}

INSTANTIATE_TEST_SUITE_P(Controls, MainWindowLayoutTest, testing::ValuesIn(kWideCases), RowName);

using MainWindowNarrowTest = ProgramTest;

TEST_F(MainWindowNarrowTest, ANarrowerWindowKeepsTheDesignedFields) {
  ShowMainWindow();
  form1().resize(300, 300);
  Settle();
  EXPECT_EQ(Find<TNEdit>("NEiL0")->geometry(), QRect(232, 16, 121, 21));
}

}  // namespace
}  // namespace chua::test
