#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <limits>
#include <mutex>
#include <optional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "analysis/Measure.h"
#include "analysis/OrbitDiagram.h"
#include "analysis/ParallelMap.h"
#include "analysis/ParameterPlane.h"
#include "model/FloatError.h"
#include "tests/support/RowName.h"

namespace chua {
namespace {

// A result as MapItems wants it, with what its item saw.
struct Item {
  std::uint64_t index = 0;
  std::uint64_t square = 0;
  bool flagsClear = false;  // no fault flag pending when the item began
  std::string fault;
};

struct MapRow {
  const char* name;
  int threads;
  ItemRange items;
  std::size_t block;
  std::uint64_t throwsAt;    // the item that throws (none when outside the items)
  std::uint64_t stopsAfter;  // how many deliveries before the stop is requested
  Delivery delivery = Delivery::serial;
  friend void PrintTo(const MapRow& r, std::ostream* os) { *os << r.name; }
};

constexpr std::uint64_t kNever = std::numeric_limits<std::uint64_t>::max();

const MapRow kMapRows[] = {
    {"OneThread", 1, {0, 40}, 7, kNever, kNever},
    {"FourThreadsInBlocks", 4, {0, 500}, 64, kNever, kNever},
    {"AShardFromItsFirstItem", 4, {300, 420}, 16, kNever, kNever},
    {"BlockLargerThanTheItems", 3, {0, 10}, 1000, kNever, kNever},
    {"NoItems", 4, {5, 5}, 8, kNever, kNever},
    {"AThrowingItemIsItsOwnFault", 4, {0, 200}, 32, 77, kNever},
    {"StoppedHalfWay", 4, {0, 400}, 16, kNever, 100},
    {"ConcurrentInBlocks", 4, {0, 500}, 64, kNever, kNever, Delivery::concurrent},
    {"ConcurrentShardWithAThrowingItem", 4, {300, 420}, 16, 333, kNever, Delivery::concurrent},
    {"ConcurrentStoppedHalfWay", 4, {0, 400}, 16, kNever, 100, Delivery::concurrent},
};

class MapItemsTest : public testing::TestWithParam<MapRow> {};

TEST_P(MapItemsTest, EveryItemOnceBlockAfterBlockWithItsFaultAlone) {
  const MapRow& row = GetParam();
  StopFlag stop;
  Progress progress;
  std::vector<Item> delivered;
  std::mutex guard;  // concurrent deliveries guard themselves
  const RunEnd end = MapItems<Item>(
      row.items, row.block, row.threads, 3, {&stop, &progress},
      [&](Item& item) {
        item.flagsClear = PendingFloatFlags() == 0;
        // Leaves an overflow pending, which the next item on this thread must not see.
        volatile long double big = std::numeric_limits<long double>::max();
        big = big * 2.0L;
        if (item.index == row.throwsAt) throw std::runtime_error("item failed");
        item.square = item.index * item.index;
        return !stop.Requested() || item.index % 2 == 0;
      },
      [&](Item item) {
        const std::lock_guard lock(guard);
        delivered.push_back(item);
        if (delivered.size() == row.stopsAfter) stop.Request();
      },
      row.delivery);
  EXPECT_EQ(progress.Total(), (row.items.last - row.items.first) * 3);
  // A block is handed on whole before the next begins, so that ordering holds one at most.
  auto blockOf = [&](const Item& item) { return (item.index - row.items.first) / row.block; };
  for (std::size_t k = 1; k < delivered.size(); ++k)
    EXPECT_LE(blockOf(delivered[k - 1]), blockOf(delivered[k])) << "at " << k;
  std::set<std::uint64_t> indices;
  for (const Item& item : delivered) EXPECT_TRUE(indices.insert(item.index).second) << item.index;
  for (const Item& item : delivered) {
    EXPECT_TRUE(item.flagsClear) << item.index;
    if (item.index == row.throwsAt) {
      EXPECT_EQ(item.fault, "item failed");
    } else {
      EXPECT_EQ(item.fault, "");
      EXPECT_EQ(item.square, item.index * item.index);
    }
  }
  if (row.stopsAfter == kNever) {
    EXPECT_EQ(end, RunEnd::finished);
    ASSERT_EQ(indices.size(), row.items.last - row.items.first);
    if (!indices.empty()) {
      EXPECT_EQ(*indices.begin(), row.items.first);
      EXPECT_EQ(*indices.rbegin(), row.items.last - 1);
    }
  } else {
    EXPECT_EQ(end, RunEnd::stopped);
    EXPECT_GE(delivered.size(), row.stopsAfter);
    // The stop ends the block it comes in: nothing of a later block is delivered.
    EXPECT_LE(blockOf(delivered.back()), blockOf(delivered[row.stopsAfter - 1]));
  }
}

INSTANTIATE_TEST_SUITE_P(Table, MapItemsTest, testing::ValuesIn(kMapRows), test::RowName);

// Concurrent delivery runs on the items' threads at once: each delivery here waits for a second
// one to begin, which serial delivery would never let happen (the wait would time out).
TEST(MapItems, ConcurrentDeliveriesOverlap) {
  std::mutex mutex;
  std::condition_variable entered;
  int inside = 0;
  bool overlapped = false;
  const RunEnd end = MapItems<Item>(
      {0, 4}, 4, 4, 1, {}, [](Item&) { return true; },
      [&](Item) {
        std::unique_lock lock(mutex);
        if (++inside >= 2) overlapped = true;
        entered.notify_all();
        entered.wait_for(lock, std::chrono::seconds(10), [&] { return overlapped; });
        --inside;
      },
      Delivery::concurrent);
  EXPECT_EQ(end, RunEnd::finished);
  EXPECT_TRUE(overlapped);
}

// Each measure is found by its name, and the names `--measure` lists are the table's.
struct MeasureRow {
  const char* name;
  std::optional<Measure> measure;
  friend void PrintTo(const MeasureRow& r, std::ostream* os) { *os << r.name; }
};

const MeasureRow kMeasureRows[] = {
    {"period", Measure::period}, {"lyapunov", Measure::lyapunov},
    {"Period", std::nullopt},    {"lambda1", std::nullopt},
    {"", std::nullopt},
};

class MeasureTableTest : public testing::TestWithParam<MeasureRow> {};

TEST_P(MeasureTableTest, NamesFindTheirRowsAlone) {
  const MeasureRow& row = GetParam();
  EXPECT_EQ(MeasureNamed(row.name), row.measure);
  if (row.measure) {
    EXPECT_EQ(MeasureOf(*row.measure).name, row.name);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, MeasureTableTest, testing::ValuesIn(kMeasureRows),
                         [](const auto& info) {
                           return info.index == 4 ? std::string("Empty")
                                                  : std::string(info.param.name);
                         });

TEST(MeasureTable, TheNamesForTheMessageAreEveryRowsInOrder) {
  EXPECT_EQ(MeasureNames(), "period or lyapunov");
}

}  // namespace
}  // namespace chua
