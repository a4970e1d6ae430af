/*
 * Checks the search for a circuit's attractors and the map of their basins against circuits whose
 * long-term behaviour is known. One table of circuits runs through the search to check kinds,
 * periods, partners and counts, then stability, then independence of threads and grid. Single
 * tests check a cycle's points against the exact flow and its exponent against an eigenvalue. A
 * second table, of circuits with two attractors, compares the basin map with the full search, with
 * itself on other threads and with its own mirror image half a period on. A last test covers a
 * search stopped before it begins.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "analysis/Attractor.h"
#include "analysis/Comparison.h"
#include "model/Exact.h"
#include "tests/support/RowName.h"

namespace chua {
namespace {

// Grid points along each axis, so a default search starts from 8 × 8 = 64 states.
constexpr std::uint64_t kSide = 8;

// The scale is half the grid's longer side: for iL from −2 to 2 and vC from −3 to 3 it is max(4,
// 6) / 2 = 3.
AttractorSettings SettingsFor(const StateGrid& grid, int threads = 0) {
  AttractorSettings s;
  s.threads = threads;
  s.scale = std::fmax(grid.x.to - grid.x.from, grid.y.to - grid.y.from) / 2;
  return s;
}

// Uses EXPECT because an ASSERT, which returns without a value, does not compile in a function
// that returns one.
AttractorCatalog Find(const CircuitParams& p, std::uint64_t side = kSide, int threads = 0) {
  const StateGrid grid = DefaultStateGrid(p, SectionSettings{}, side);
  std::optional<AttractorCatalog> catalog = FindAttractors(p, grid, SettingsFor(grid, threads), {});
  EXPECT_TRUE(catalog.has_value());
  return std::move(*catalog);
}

// What the list says of one attractor.
struct Seen {
  AttractorKind kind;
  // 0 in the rows that are not periodic, where there is no period to count.
  int period;
  int partner;  // its partner's place in the list, -1 for none
};

struct KnownCase {
  const char* name;
  CircuitParams circuit;
  // In the order the search lists them: the tests compare entry by entry, and `partner` is an
  // index into this same list. A partner equal to the entry's own index marks a set that is its
  // own mirror image.
  std::vector<Seen> attractors;
  friend void PrintTo(const KnownCase& c, std::ostream* os) { *os << c.name; }
};

const KnownCase kKnown[] = {
    // The source drives the state through the three pieces on one symmetric cycle.
    {"GloballyAttractingCycle", {.F = 3.0L}, {{AttractorKind::periodic, 1, 0}}},
    // A weak source: each outer equilibrium keeps its own forced oscillation.
    {"SymmetricPairOfCycles",
     {.F = 0.1L},
     {{AttractorKind::periodic, 1, 1}, {AttractorKind::periodic, 1, 0}}},
    {"SymmetricPairOfTwoCycles",
     {.F = 0.58L},
     {{AttractorKind::periodic, 2, 1}, {AttractorKind::periodic, 2, 0}}},
    // Near their doubling the cycles settle so slowly that a run looks twice as long.
    {"PairSettlingSlowly",
     {.F = 0.565L},
     {{AttractorKind::periodic, 1, 1}, {AttractorKind::periodic, 1, 0}}},
    {"SymmetricThreeCycle", {.F = 0.7L}, {{AttractorKind::periodic, 3, 0}}},
    {"ThreeCycleBesideChaos",
     {.F = 0.61L},
     {{AttractorKind::periodic, 3, 0}, {AttractorKind::aperiodic, 0, 1}}},
    {"LinearEqualSlopes", {.m1 = 0.4L}, {{AttractorKind::periodic, 1, 0}}},
    {"LinearNoBreakPoint", {.E1 = 0.0L}, {{AttractorKind::periodic, 1, 0}}},
    // The double scroll: one chaotic set, its own image.
    {"DoubleScroll", {}, {{AttractorKind::aperiodic, 0, 0}}},
    // Outer pieces with a saddle: every state leaves.
    {"UnstableOuterPieces", {.m2 = 2.0L}, {{AttractorKind::unbounded, 0, 0}}},
};

class KnownAttractors : public testing::TestWithParam<KnownCase> {};

TEST_P(KnownAttractors, AreFoundWithTheirPeriodsAndPartners) {
  const AttractorCatalog catalog = Find(GetParam().circuit);
  const std::vector<Attractor>& found = catalog.Attractors();
  // Must stop the test on a mismatch, since the loop indexes both lists with the same n.
  ASSERT_EQ(found.size(), GetParam().attractors.size());
  std::uint64_t states = 0;
  for (std::size_t n = 0; n < found.size(); ++n) {
    const Seen& want = GetParam().attractors[n];
    EXPECT_EQ(found[n].kind, want.kind) << n;
    EXPECT_EQ(found[n].period, want.period) << n;
    ASSERT_TRUE(found[n].partner.has_value()) << n;
    EXPECT_EQ(*found[n].partner, static_cast<std::size_t>(want.partner)) << n;
    EXPECT_GT(found[n].count, 0u) << n;
    states += found[n].count;
  }
  // The counts share out the whole grid: each starting state is credited to one attractor, those
  // that leave included, so the sum is 64 and none is lost or counted twice.
  EXPECT_EQ(states, kSide * kSide);
}

TEST_P(KnownAttractors, ACycleIsStableAndAChaoticSetIsNot) {
  const AttractorCatalog catalog = Find(GetParam().circuit);
  for (const Attractor& a : catalog.Attractors()) {
    // Unbounded entries match neither branch and are not checked here.
    if (a.kind == AttractorKind::periodic) {
      EXPECT_LT(a.exponents.lambda1, 0.0L);
      EXPECT_FALSE(IsChaotic(a));
      EXPECT_GT(a.disc, 0.0L);
    } else if (a.kind == AttractorKind::aperiodic) {
      EXPECT_TRUE(IsChaotic(a)) << a.exponents.lambda1 << " ± " << a.exponents.halfWidth;
    }
  }
}

// The single-threaded 8 × 8 search is the baseline. The first variant changes only the threads;
// the second also changes the grid, to 13 × 13, so other starting states must lead to the same
// list in the same order.
TEST_P(KnownAttractors, AreTheSameWhateverTheThreadsAndTheGrid) {
  const AttractorCatalog one = Find(GetParam().circuit, kSide, 1);
  for (const auto& [side, threads] : {std::pair<std::uint64_t, int>{kSide, 4}, {13, 3}}) {
    const AttractorCatalog other = Find(GetParam().circuit, side, threads);
    ASSERT_EQ(other.Attractors().size(), one.Attractors().size()) << side;
    for (std::size_t n = 0; n < one.Attractors().size(); ++n) {
      const Attractor& a = one.Attractors()[n];
      const Attractor& b = other.Attractors()[n];
      EXPECT_EQ(a.kind, b.kind);
      EXPECT_EQ(a.period, b.period);
      EXPECT_EQ(a.itinerary, b.itinerary);
      EXPECT_EQ(a.partner, b.partner);
      // Only cycles have points that can be compared: on a chaotic set, tiny differences between
      // starting states grow until the sampled points have nothing in common.
      if (a.kind != AttractorKind::periodic) continue;
      EXPECT_NEAR(a.points[0].iL, b.points[0].iL, 1e-12L) << side;
      EXPECT_NEAR(a.points[0].vC, b.points[0].vC, 1e-12L) << side;
      if (side == kSide) {
        // On the same grid the results must agree bit for bit. An x87 long double holds its value
        // in 10 bytes and the rest of its storage is padding, which must stay out of the
        // comparison.
        EXPECT_EQ(std::memcmp(&a.points[0].vC, &b.points[0].vC, 10), 0);
        EXPECT_EQ(std::memcmp(&a.exponents.lambda1, &b.exponents.lambda1, 10), 0);
        // Compared only on equal grids, as 169 states give other counts than 64.
        EXPECT_EQ(a.count, b.count);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Table, KnownAttractors, testing::ValuesIn(kKnown), test::RowName);

// The cycle's points follow one another period by period, from the one of smallest vC, and
// its partner's points are its own half a period on, negated.
TEST(Attractor, ACycleStartsAtItsLowestPointAndItsPartnerIsItsImage) {
  const CircuitParams p{.F = 0.58L};
  const AttractorCatalog catalog = Find(p);
  const ExactFlow flow(p);
  for (const Attractor& a : catalog.Attractors()) {
    ASSERT_EQ(a.points.size(), 2u);
    EXPECT_LT(a.points[0].vC, a.points[1].vC);
    for (std::size_t j = 0; j < 2; ++j) {
      // One period on from either point is the other; the index wraps, so the last point leads
      // back to the first.
      const CircuitState next = flow.Advance(a.points[j], a.points[j].t + flow.Period());
      EXPECT_LT(StateDistance(next, a.points[(j + 1) % 2]), 1e-12L);
    }
    const Attractor& b = catalog.Attractors()[*a.partner];
    const CircuitState half = flow.Advance(a.points[0], a.points[0].t + flow.Period() / 2);
    const CircuitState image{a.points[0].t, -half.iL, -half.vC, 0.0L};
    // The image of the lowest point may fall on either of the partner's two points, so the nearer
    // one counts.
    EXPECT_LT(std::fmin(StateDistance(image, b.points[0]), StateDistance(image, b.points[1])),
              1e-12L);
  }
}

// For the linear circuit both exponents are the real part of the pieces' eigenvalues.
TEST(Attractor, TheLinearCyclesExponentIsTheEigenvaluesRealPart) {
  const CircuitParams p{.m1 = 0.4L};
  const AttractorCatalog catalog = Find(p);
  const Attractor& a = catalog.Attractors().at(0);
  // With equal slopes the pieces share one matrix, so the central piece's spectrum stands for the
  // whole circuit.
  const long double real = SpectrumOf(p, exact::kCentral).re[0];
  // The tolerance is the estimate's own half-width, so this also checks that the stated
  // uncertainty covers the true value.
  EXPECT_NEAR(a.exponents.lambda1, real, a.exponents.halfWidth);
}

// A grid symmetric about 0: point count − 1 − i is point i negated.
StateGrid SymmetricGrid() {
  StateGrid grid;
  grid.x = {&CircuitParams::iL0, -2.0L, 2.0L, 25};
  grid.y = {&CircuitParams::vC0, -3.0L, 3.0L, 25};
  return grid;
}

// Returns the attractor's place in the list for each grid point, and the list itself through
// `attractors` when that is not null.
std::vector<std::size_t> MapBasins(const CircuitParams& p, const StateGrid& grid,
                                   AttractorSettings settings,
                                   std::vector<Attractor>* attractors = nullptr) {
  std::vector<std::size_t> ids;
  std::optional<AttractorCatalog> catalog =
      BasinMap(p, grid, settings, {}, [&](const BasinPoint& point) {
        // Points must arrive in grid order whatever the threads, because callers use a position in
        // `ids` as the grid index.
        EXPECT_EQ(point.index, ids.size());
        ids.push_back(point.attractor);
      });
  EXPECT_TRUE(catalog.has_value());
  if (attractors != nullptr) *attractors = catalog->Attractors();
  return ids;
}

struct BasinCase {
  const char* name;
  CircuitParams circuit;
  friend void PrintTo(const BasinCase& c, std::ostream* os) { *os << c.name; }
};

// Both circuits have exactly two attractors that are each other's image, which the half-period
// test below relies on.
const BasinCase kBasinCases[] = {
    {"PairOfCycles", {.F = 0.1L}},
    {"PairOfTwoCycles", {.F = 0.58L}},
};

class Basins : public testing::TestWithParam<BasinCase> {};

// Stopping at a trapping disc names every state as its full run does.
TEST_P(Basins, StopsEarlyWhereAFullRunAgrees) {
  const StateGrid grid = SymmetricGrid();
  const AttractorSettings settings = SettingsFor(grid);
  std::vector<Attractor> early;
  // The ids are not needed here: the comparison is between the catalogues' counts and first
  // points.
  MapBasins(GetParam().circuit, grid, settings, &early);
  std::optional<AttractorCatalog> full = FindAttractors(GetParam().circuit, grid, settings, {});
  ASSERT_TRUE(full.has_value());
  ASSERT_EQ(early.size(), full->Attractors().size());
  for (std::size_t n = 0; n < early.size(); ++n) {
    EXPECT_EQ(early[n].count, full->Attractors()[n].count) << n;
    EXPECT_LT(StateDistance(early[n].points[0], full->Attractors()[n].points[0]), 1e-12L);
  }
}

TEST_P(Basins, IsTheSameWhateverTheThreads) {
  const StateGrid grid = SymmetricGrid();
  AttractorSettings settings = SettingsFor(grid, 1);
  const std::vector<std::size_t> one = MapBasins(GetParam().circuit, grid, settings);
  settings.threads = 5;
  EXPECT_EQ(MapBasins(GetParam().circuit, grid, settings), one);
}

// (iL, vC) at φ reaches A exactly when (−iL, −vC) at φ + π reaches A's image.
TEST_P(Basins, AtHalfAPeriodOnIsTheImageOfItsPartner) {
  const StateGrid grid = SymmetricGrid();
  AttractorSettings settings = SettingsFor(grid);
  settings.section.phase = 0.5L;
  std::vector<Attractor> here, there;
  const std::vector<std::size_t> at = MapBasins(GetParam().circuit, grid, settings, &here);
  // kTwoPi / 2 is π, half a period of the source, at which its drive has the opposite sign.
  settings.section.phase = 0.5L + kTwoPi / 2;
  const std::vector<std::size_t> on = MapBasins(GetParam().circuit, grid, settings, &there);
  ASSERT_EQ(here.size(), 2u);
  ASSERT_EQ(there.size(), 2u);
  // Which attractor of `there` each attractor of `here` is carried to, learned from the grid
  // points themselves.
  std::map<std::size_t, std::size_t> image;
  const std::uint64_t count = at.size();
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::size_t mirrored = on[count - 1 - i];  // the grid is symmetric about 0
    // emplace inserts only the first time an attractor is met; afterwards `where` is the earlier
    // entry, so each later point of that basin must agree with the first. With 625 points, point 0
    // is paired with point 624.
    const auto [where, added] = image.emplace(at[i], mirrored);
    EXPECT_EQ(where->second, mirrored) << i;
  }
  // Both basins must have been met on the grid, or the loop below would check fewer than two
  // attractors.
  ASSERT_EQ(image.size(), 2u);
  // Each basin maps onto the basin of its attractor's image, whose section half a period on
  // is the attractor's negated.
  for (const auto& [a, b] : image) {
    const CircuitState& c = here[a].points[0];
    long double nearest = 1e9L;
    // Tries each point because a cycle is listed from its smallest vC, and negation turns the
    // lowest point into the highest, so equal places in the two lists need not correspond.
    for (const CircuitState& s : there[b].points)
      nearest = std::fmin(nearest, StateDistance({s.t, -c.iL, -c.vC, 0.0L}, s));
    EXPECT_LT(nearest, 1e-9L) << a;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, Basins, testing::ValuesIn(kBasinCases), test::RowName);

// The stop is requested before either call, so both must return no catalogue, and the map must not
// hand over even one point.
TEST(Attractor, AStoppedSearchGivesNothing) {
  StopFlag stop;
  stop.Request();
  const CircuitParams p{.F = 0.1L};
  const StateGrid grid = SymmetricGrid();
  EXPECT_FALSE(FindAttractors(p, grid, SettingsFor(grid), {&stop, nullptr}).has_value());
  EXPECT_FALSE(BasinMap(p, grid, SettingsFor(grid), {&stop, nullptr}, [](const BasinPoint&) {
                 ADD_FAILURE() << "a point of a stopped map was delivered";
               }).has_value());
}

}  // namespace
}  // namespace chua
