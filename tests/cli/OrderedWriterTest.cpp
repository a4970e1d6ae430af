/*
 * Feeds numbers to an OrderedWriter out of order, with a deliberately slow write callback, and
 * checks that all of them come out once and ascending. Each row sets the hold and the size of the
 * reversed blocks. MostWaiting must not exceed the hold.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "cli/OrderedWriter.h"

namespace chua::cli {
namespace {

struct HoldRow {
  const char* name;
  std::size_t hold;
  std::uint64_t block;  // items are put in blocks of this many, each block in reverse order
  friend void PrintTo(const HoldRow& r, std::ostream* os) { *os << r.name; }
};

constexpr HoldRow kHoldRows[] = {
    {"OneByOne", 4, 1},
    {"BlocksAsLargeAsTheHold", 8, 8},
    {"BlocksSmallerThanTheHold", 16, 5},
};

class OrderedWriterHold : public testing::TestWithParam<HoldRow> {};

TEST_P(OrderedWriterHold, ASlowWriterHoldsUpThePutsAndEveryItemIsWrittenInOrder) {
  const HoldRow& row = GetParam();
  std::vector<std::uint64_t> written;
  OrderedWriter<std::uint64_t> writer(
      0,
      [&](std::uint64_t& i) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        written.push_back(i);
      },
      row.hold);
  constexpr std::uint64_t kItems = 120;
  for (std::uint64_t first = 0; first < kItems; first += row.block) {
    const std::uint64_t last = std::min(kItems, first + row.block);
    // With blocks of 5 the first pass puts 4, 3, 2, 1, 0. Comparing before decrementing ends the
    // unsigned countdown even when first is 0.
    for (std::uint64_t i = last; i-- > first;) writer.Put(i, i);
  }
  // Finish comes before the checks read what the callback collected.
  writer.Finish();
  EXPECT_LE(writer.MostWaiting(), row.hold);
  ASSERT_EQ(written.size(), kItems);
  for (std::uint64_t i = 0; i < kItems; ++i) EXPECT_EQ(written[i], i);
}

INSTANTIATE_TEST_SUITE_P(Table, OrderedWriterHold, testing::ValuesIn(kHoldRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace chua::cli
