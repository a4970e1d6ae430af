/*
 * Sorts the initial states of a driven circuit by the attractor each ends on. Follow runs one
 * state period by period into a Landing, and Identify turns landings into indices of a shared
 * list, adding an attractor when none matches. Complete and Finish then add exponents,
 * itineraries, trapping discs and partners, and the discs let later Follow calls end early. The
 * two drivers at the end run Follow on many threads but call Identify, Complete and Finish on the
 * calling thread only, because those change the list that Follow reads. Landings are named in
 * index order, so the result does not depend on thread timing.
 */
#include "analysis/Attractor.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <numeric>
#include <tuple>
#include <utility>

#include "analysis/Comparison.h"
#include "analysis/OrbitRun.h"
#include "analysis/ParallelMap.h"
#include "model/Sampler.h"
#include "model/FloatError.h"
#include "model/TimeBase.h"

namespace chua {
namespace {

// The largest radius tried for a trapping disc, as a share of the scale, and how many times
// it is halved before a cycle is left without one.
constexpr long double kWidestDisc = 0.5L;
constexpr int kDiscHalvings = 14;
// The rim points on which a disc is checked: the map is a homeomorphism of the plane, so the
// disc's image is the region inside its rim's image.
constexpr int kRimPoints = 64;
// The most periods a disc may take to come into its inner half (whole laps of the cycle, at
// least one).
constexpr std::size_t kMostDiscPeriods = 48;
// The samples per period from which an itinerary is read.
constexpr int kItinerarySamples = 256;
// Basin points are named in blocks of this many, in index order.
constexpr std::uint64_t kBlock = 4096;
// The first pass of a basin map runs at most this many points a side in full.
constexpr std::uint64_t kSurveySide = 20;

// The test is negated so that a voltage exactly on ±E1 belongs to the central piece C. With E1 =
// 1, vC = 1 gives C, 1.2 gives U and −1.2 gives L.
char PieceLetter(long double vC, long double E1) {
  if (!(E1 < std::fabs(vC))) return 'C';
  return vC > 0 ? 'U' : 'L';
}

// Finish orders aperiodic sets by this mean, since they have no canonical first point to compare.
// An empty list gives 0 rather than a division by zero.
long double MeanVC(const std::vector<CircuitState>& points) {
  long double sum = 0.0L;
  for (const CircuitState& s : points) sum += s.vC;
  return points.empty() ? 0.0L : sum / static_cast<long double>(points.size());
}

}  // namespace

// An estimate of 0.05 ± 0.02 counts as chaotic, but 0.01 ± 0.02 does not, since its interval
// reaches below zero.
bool IsChaotic(const Attractor& a) {
  return a.kind == AttractorKind::aperiodic && a.exponents.lambda1 - a.exponents.halfWidth > 0.0L;
}

AttractorCatalog::AttractorCatalog(const CircuitParams& p, const AttractorSettings& settings)
    : p_(p), settings_(settings), flow_(p), start_(settings.section.phase / p.w) {}

// Counts match distances to the nearest whole one, so that tiny differences between two runs
// seldom change an ordering. With a scale of 2 the unit is 0.002, and 0.5031 becomes 252.
long double AttractorCatalog::Rounded(long double v) const {
  return std::nearbyint(v / (kMatchShare * settings_.scale));
}

// Rotates the cycle without reordering it: the points must stay in orbit order, because MatchCycle
// compares cyclic shifts and Describe starts its runs from point 0.
void AttractorCatalog::Canonical(std::vector<CircuitState>& cycle) const {
  auto key = [&](const CircuitState& s) { return std::pair(Rounded(s.vC), Rounded(s.iL)); };
  const auto first = std::min_element(
      cycle.begin(), cycle.end(), [&](const auto& a, const auto& b) { return key(a) < key(b); });
  std::rotate(cycle.begin(), first, cycle.end());
  // Point j lies j periods after the first, which is put at t0 itself.
  for (std::size_t j = 0; j < cycle.size(); ++j)
    cycle[j].t = start_ + static_cast<long double>(j) * flow_.Period();
}

// Runs at most K + N − 1 advances, since the starting state is itself the first section point. The
// list of attractors is only read here, so the caller must not identify or complete anything while
// calls are running.
std::optional<Landing> AttractorCatalog::Follow(long double iL, long double vC, bool capture,
                                                const RunControl& control) const {
  const SectionSettings& section = settings_.section;
  const std::uint64_t total = section.transient + section.periods;
  const long double bound = kBoundShare * settings_.scale;
  Landing landing;
  std::uint64_t advanced = 0;
  // With total = 1000 and 130 periods run, 128 have been reported in batches, so 872 remain. Each
  // finished path calls this once, which makes every finished point add exactly the same amount of
  // progress.
  CircuitState state{start_, iL, vC, 0.0L};
  // Progress goes in batches of 64 periods; the rest of the K + N at the end.
  auto rest = [&] { control.Advance(total - (advanced & ~std::uint64_t{63})); };
  try {
    for (std::uint64_t n = 0;; ++n) {
      landing.periods = n;
      // Written as a negated "within" test so that a NaN, which fails both comparisons, is also
      // taken as unbounded.
      if (!(std::fabs(state.iL) <= bound && std::fabs(state.vC) <= bound)) {
        landing.kind = AttractorKind::unbounded;
        rest();
        return landing;
      }
      // Only the disc around point 0 is tested. A state that has settled near another point of a
      // cycle is caught a few periods later, when the orbit brings it round to point 0.
      if (capture)
        for (std::size_t a = 0; a < attractors_.size(); ++a)
          if (attractors_[a].disc > 0 &&
              StateDistance(state, attractors_[a].points[0]) <= attractors_[a].disc) {
            landing.kind = AttractorKind::periodic;
            landing.period = attractors_[a].period;
            landing.captured = a;
            rest();
            return landing;
          }
      // Sample n is kept from n = K to n = K + N − 1, which makes N samples. The test stands
      // before the break below so that the last one is included.
      if (n >= section.transient) landing.samples.push_back(state);
      if (n + 1 >= total) break;
      if (control.StopRequested()) return std::nullopt;
      // The target time is worked out from the start for each n instead of adding a period to the
      // last time, so rounding errors in time do not build up over a long run.
      state = flow_.Advance(state, start_ + static_cast<long double>(n + 1) * flow_.Period());
      ++advanced;
      if ((advanced & 63) == 0) control.Advance(64);
    }
  } catch (const std::exception& e) {
    // Samples taken before the fault are dropped, so an unbounded landing never carries a partial
    // section.
    landing.kind = AttractorKind::unbounded;
    landing.samples.clear();
    landing.fault = e.what();
    rest();
    return landing;
  }
  rest();
  landing.periods = total;
  if (const std::optional<int> period = DetectPeriod(landing.samples, settings_.period)) {
    landing.kind = AttractorKind::periodic;
    landing.period = *period;
    // Keeps the last p samples, the ones that have had the longest time to settle onto the cycle.
    landing.samples.erase(landing.samples.begin(), landing.samples.end() - *period);
  } else {
    landing.kind = AttractorKind::aperiodic;
  }
  return landing;
}

// Packs each point's cell into one number, iL in the upper 32 bits and vC in the lower. With a
// scale of 1 a cell is 1/32 wide, so iL = 0.05 falls in cell 1 and vC = −0.01 in cell −1. Adding
// 2^31 makes both halves positive, so a negative number in one half cannot disturb the other. The
// result is sorted and free of duplicates, as the binary search in MatchSet requires.
std::vector<std::uint64_t> AttractorCatalog::Cells(const std::vector<CircuitState>& points) const {
  const long double cell = settings_.scale / kCellsPerScale;
  std::vector<std::uint64_t> cells;
  for (const CircuitState& s : points) {
    // Within the bound a cell number stays far inside 32 bits.
    const auto i = static_cast<std::int64_t>(std::floor(s.iL / cell)) + (std::int64_t{1} << 31);
    const auto v = static_cast<std::int64_t>(std::floor(s.vC / cell)) + (std::int64_t{1} << 31);
    cells.push_back(static_cast<std::uint64_t>(i) << 32 | static_cast<std::uint64_t>(v));
  }
  std::sort(cells.begin(), cells.end());
  cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
  return cells;
}

// The same cycle may be sampled from a different starting point, so every rotation is tried:
// points (B, A) match a known (A, B) at shift 1. All p points must agree under one shift, and
// `cycle` must hold at least `period` points.
std::optional<std::size_t> AttractorCatalog::MatchCycle(const std::vector<CircuitState>& cycle,
                                                        int period) const {
  const long double reach = kMatchShare * settings_.scale;
  const std::size_t p = static_cast<std::size_t>(period);
  for (std::size_t a = 0; a < attractors_.size(); ++a) {
    const Attractor& known = attractors_[a];
    if (known.kind != AttractorKind::periodic || known.period != period) continue;
    for (std::size_t shift = 0; shift < p; ++shift) {
      bool same = true;
      for (std::size_t j = 0; j < p && same; ++j)
        same = StateDistance(cycle[(j + shift) % p], known.points[j]) <= reach;
      if (same) return a;
    }
  }
  return std::nullopt;
}

// Finds the known set that covers the largest share of the given cells. The share is of the new
// section's cells, not the known set's, so a short section can match a set described by many more
// points.
std::optional<std::size_t> AttractorCatalog::MatchSet(
    const std::vector<std::uint64_t>& cells) const {
  std::optional<std::size_t> best;
  long double bestShare = 0.0L;
  for (std::size_t a = 0; a < attractors_.size(); ++a) {
    const Attractor& known = attractors_[a];
    if (known.kind != AttractorKind::aperiodic || cells.empty()) continue;
    std::size_t hits = 0;
    for (std::uint64_t c : cells) {
      bool hit = false;
      // Looking at the eight neighbours as well keeps a point that falls just across a cell edge
      // from counting as a miss. The step di·2^32 + dv moves both halves of the packed number at
      // once.
      for (std::int64_t di = -1; di <= 1 && !hit; ++di)
        for (std::int64_t dv = -1; dv <= 1 && !hit; ++dv)
          hit =
              std::binary_search(known.cells.begin(), known.cells.end(),
                                 c + static_cast<std::uint64_t>(di * (std::int64_t{1} << 32) + dv));
      hits += hit;
    }
    const long double share =
        static_cast<long double>(hits) / static_cast<long double>(cells.size());
    // The strict comparison lets the earlier set win a tie, which keeps the choice deterministic.
    if (share >= kLeastOverlap && share > bestShare) {
      best = a;
      bestShare = share;
    }
  }
  return best;
}

// Appends only, so indices already handed out stay valid until Finish reorders the list.
std::size_t AttractorCatalog::Add(Attractor a) {
  attractors_.push_back(std::move(a));
  return attractors_.size() - 1;
}

// Must be called from one thread, and in a fixed order, because the first landing on an attractor
// creates its entry. Each call raises exactly one count, also when it calls itself for a slow
// cycle.
std::size_t AttractorCatalog::Identify(const Landing& landing) {
  auto counted = [&](std::size_t a) {
    ++attractors_[a].count;
    return a;
  };
  // This comes before the switch because a captured landing is marked periodic but may hold no
  // samples, or samples not cut to one cycle, which MatchCycle could not use.
  if (landing.captured) return counted(*landing.captured);
  switch (landing.kind) {
    case AttractorKind::unbounded: {
      // All unbounded landings share one entry, so the fault text of the first is the one that is
      // kept.
      for (std::size_t a = 0; a < attractors_.size(); ++a)
        if (attractors_[a].kind == AttractorKind::unbounded) return counted(a);
      Attractor a;
      a.fault = landing.fault;
      return counted(Add(std::move(a)));
    }
    case AttractorKind::periodic: {
      // Matching is tried twice. Samples still settling may miss a known cycle that the refined
      // points hit, or may show twice its period. Without the second test one cycle could be
      // listed more than once.
      if (auto a = MatchCycle(landing.samples, landing.period)) return counted(*a);
      Attractor a;
      a.kind = AttractorKind::periodic;
      a.points = Refine(landing.samples);
      a.period = static_cast<int>(a.points.size());
      if (auto known = MatchCycle(a.points, a.period)) return counted(*known);
      return counted(Add(std::move(a)));
    }
    case AttractorKind::aperiodic: {
      // The section is compared with known sets first, so the longer run below is made only for a
      // set that looks new.
      if (auto a = MatchSet(Cells(landing.samples))) return counted(*a);
      // A new set is described by a longer run from its last sample, which may yet show a
      // cycle that converges slowly.
      Attractor a;
      a.kind = AttractorKind::aperiodic;
      CircuitState from = landing.samples.back();
      // The state is moved back by whole periods, which leaves the source's phase and hence the
      // orbit unchanged.
      from.t = start_;
      try {
        ExactSampler sampler(p_, from);
        const SectionSettings set{.transient = 0, .periods = kSetPeriods, .phase = 0.0L};
        const OrbitEnd end =
            RunSampled(sampler, set, true, {},
                       [&](std::uint64_t, const CircuitState& s) { a.points.push_back(s); });
        a.exponents = end.exponents;
        RequireSettledFrame(a.exponents, p_,
                            static_cast<long double>(kSetPeriods) * flow_.Period());
      } catch (const std::exception&) {
        a.points = landing.samples;  // the longer run left the bound: keep what was seen
      }
      if (const std::optional<int> period = DetectPeriod(a.points, settings_.period)) {
        Landing cycle;
        cycle.kind = AttractorKind::periodic;
        cycle.period = *period;
        cycle.samples.assign(a.points.end() - *period, a.points.end());
        // The landing passed on is periodic, so this call cannot come back to the aperiodic case
        // and the recursion is one level deep.
        return Identify(cycle);
      }
      a.cells = Cells(a.points);
      return counted(Add(std::move(a)));
    }
  }
  return 0;
}

// Runs the cycle on, keeps the result only if every point stays within the match distance of what
// was seen, then looks for a shorter period. The returned cycle may therefore have fewer points
// than the one given, and the caller must take the period from its size.
std::vector<CircuitState> AttractorCatalog::Refine(std::vector<CircuitState> cycle) const {
  const std::size_t p = cycle.size();
  const long double reach = kMatchShare * settings_.scale;
  try {
    // K more periods (whole laps) from the first point bring a stable cycle to the rounding.
    CircuitState s = cycle[0];
    // Rounds K up to whole laps so that the run ends at the point it started from: K = 100 and p =
    // 3 give 102 periods. Any other count would compare refined points with the wrong neighbours.
    const std::uint64_t periods = (settings_.section.transient + p - 1) / p * p;
    for (std::uint64_t n = 1; n <= periods; ++n)
      s = flow_.Advance(s, cycle[0].t + static_cast<long double>(n) * flow_.Period());
    std::vector<CircuitState> refined(p);
    refined[0] = {start_, s.iL, s.vC, s.vin};
    for (std::size_t j = 1; j < p; ++j)
      refined[j] =
          flow_.Advance(refined[j - 1], start_ + static_cast<long double>(j) * flow_.Period());
    bool same = true;
    for (std::size_t j = 0; j < p && same; ++j) same = StateDistance(refined[j], cycle[j]) <= reach;
    if (same) cycle = std::move(refined);
  } catch (const std::exception&) {
    // A cycle that cannot be run further stays as it was seen.
  }
  // A state still settling onto a cycle whose multiplier is near −1 looks like one of twice
  // the period; the refined points show the shorter period.
  for (std::size_t q = 1; q < p; ++q) {
    if (p % q != 0) continue;
    bool repeats = true;
    for (std::size_t j = 0; j < p && repeats; ++j)
      repeats = StateDistance(cycle[j], cycle[(j + q) % p]) <= reach;
    if (repeats) {
      cycle.resize(q);
      break;
    }
  }
  Canonical(cycle);
  return cycle;
}

// Half a period later the source has the opposite sign, so negating the whole state gives a state
// at the original phase. That is why the time is kept as s.t: the image can be compared directly
// with the points of the same section.
CircuitState AttractorCatalog::HalfPeriodImage(const CircuitState& s) const {
  const CircuitState half = flow_.Advance(s, s.t + flow_.Period() / 2.0L);
  return {s.t, -half.iL, -half.vC, -half.vin};
}

// Fills in exponents, itinerary and disc in separate steps, so that a fault in one leaves its
// default value and does not stop the others.
void AttractorCatalog::Describe(Attractor& a) const {
  if (a.kind != AttractorKind::periodic) return;
  const std::size_t p = a.points.size();
  const SectionSettings& section = settings_.section;
  try {
    ExactSampler sampler(p_, a.points[0]);
    const SectionSettings over{.transient = 0, .periods = section.periods, .phase = 0.0L};
    a.exponents =
        RunSampled(sampler, over, true, {}, [](std::uint64_t, const CircuitState&) {}).exponents;
    RequireSettledFrame(a.exponents, p_,
                        static_cast<long double>(section.periods) * flow_.Period());
  } catch (const std::exception&) {
  }
  try {
    std::string pieces;
    CircuitState s = a.points[0];
    const long double step = flow_.Period() / kItinerarySamples;
    for (std::size_t k = 0; k < p * kItinerarySamples; ++k) {
      const char letter = PieceLetter(s.vC, p_.E1);
      // Runs of one letter are written once. An orbit read as C C U U C gives CUC, and the closing
      // C is then dropped as the lap's first piece again, leaving CU.
      if (pieces.empty() || pieces.back() != letter) pieces += letter;
      s = flow_.Advance(s, a.points[0].t + static_cast<long double>(k + 1) * step);
    }
    // The cycle closes on its first piece.
    if (pieces.size() > 1 && pieces.back() == pieces.front()) pieces.pop_back();
    a.itinerary = pieces;
  } catch (const std::exception&) {
  }
  // The widest disc around the first point that m whole laps of the cycle carry into its inner
  // half.
  for (long double r = kWidestDisc * settings_.scale; a.disc == 0; r /= 2) {
    // Radii go from 0.5 of the scale down to 0.5/2^14 of it, so at most 15 are tried. If none
    // works the disc stays 0, and Follow never captures on this cycle.
    if (r < kWidestDisc * settings_.scale / std::ldexp(1.0L, kDiscHalvings)) break;
    std::vector<CircuitState> rim(kRimPoints, a.points[0]);
    for (int k = 0; k < kRimPoints; ++k) {
      const long double angle = kTwoPi * k / kRimPoints;
      rim[k].iL += r * std::cos(angle);
      rim[k].vC += r * std::sin(angle);
    }
    try {
      // Only whole laps bring the rim back around point 0. A period of 5 allows 9 laps, or 45
      // periods, while a period of 60 still gets one.
      const std::size_t laps = std::max<std::size_t>(1, kMostDiscPeriods / p);
      for (std::size_t lap = 1; lap <= laps && a.disc == 0; ++lap) {
        bool inside = true;
        for (CircuitState& s : rim) {
          // Each rim point is advanced even after another has failed the test, because the next
          // lap goes on from where this one ended.
          s = flow_.Advance(s, a.points[0].t + static_cast<long double>(lap * p) * flow_.Period());
          inside = inside && StateDistance(s, a.points[0]) <= r / 2;
        }
        if (inside) a.disc = r;
      }
    } catch (const std::exception&) {
      // A rim that leaves the bound is no trap: a smaller one is tried.
    }
  }
}

// An attractor that is its own mirror image matches itself and becomes its own partner. One whose
// image is not yet in the list stays without a partner and is tried again on the next call, when
// the image may have been added.
void AttractorCatalog::FindPartners() {
  for (std::size_t a = 0; a < attractors_.size(); ++a) {
    Attractor& one = attractors_[a];
    if (one.partner) continue;
    if (one.kind == AttractorKind::unbounded) {
      one.partner = a;
      continue;
    }
    try {
      std::vector<CircuitState> image;
      for (const CircuitState& s : one.points) image.push_back(HalfPeriodImage(s));
      std::optional<std::size_t> other;
      if (one.kind == AttractorKind::periodic) {
        other = MatchCycle(image, one.period);
      } else {
        other = MatchSet(Cells(image));
      }
      if (other) {
        one.partner = *other;
        attractors_[*other].partner = a;
      }
    } catch (const std::exception&) {
    }
  }
}

void AttractorCatalog::Complete() {
  // The counter makes each attractor be described once, however often this is called. Finish can
  // reorder the list without upsetting it, because by then everything in the list has been
  // described.
  for (; described_ < attractors_.size(); ++described_) Describe(attractors_[described_]);
  FindPartners();
}

// Indices held from before this call, including those in landings not yet identified, no longer
// point to the same attractors and must be mapped through the result.
std::vector<std::size_t> AttractorCatalog::Finish() {
  Complete();
  std::vector<std::size_t> order(attractors_.size());
  std::iota(order.begin(), order.end(), 0);
  auto key = [&](std::size_t i) {
    const Attractor& a = attractors_[i];
    const long double v = a.kind == AttractorKind::periodic    ? Rounded(a.points[0].vC)
                          : a.kind == AttractorKind::aperiodic ? MeanVC(a.points)
                                                               : 0.0L;
    const long double c = a.kind == AttractorKind::periodic ? Rounded(a.points[0].iL) : 0.0L;
    // The kind comes first and relies on the enum's order: periodic, aperiodic, unbounded. Equal
    // keys keep the order in which they were found, as the sort is stable.
    return std::tuple(static_cast<int>(a.kind), a.period, v, c);
  };
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return key(a) < key(b); });
  // A symmetric pair side by side, in the place of its first member.
  std::vector<std::size_t> paired;
  std::vector<bool> placed(order.size(), false);
  for (std::size_t i : order) {
    if (placed[i]) continue;
    paired.push_back(i);
    placed[i] = true;
    // If A, B, C are in order and A's partner is C, the result is A, C, B. A partner that is
    // already placed, or the attractor itself, is not added again.
    if (const auto j = attractors_[i].partner; j && !placed[*j]) {
      paired.push_back(*j);
      placed[*j] = true;
    }
  }
  std::vector<std::size_t> where(order.size());
  for (std::size_t n = 0; n < paired.size(); ++n) where[paired[n]] = n;
  std::vector<Attractor> sorted;
  for (std::size_t i : paired) {
    sorted.push_back(std::move(attractors_[i]));
    // Partners still hold old indices here, so each is translated to its new place.
    if (sorted.back().partner) sorted.back().partner = where[*sorted.back().partner];
  }
  attractors_ = std::move(sorted);
  return where;
}

StateGrid DefaultStateGrid(const CircuitParams& p, const SectionSettings& section,
                           std::uint64_t side) {
  long double iL = 0.0L, vC = std::fabs(p.E1);
  for (int piece = 0; piece < exact::kPieces; ++piece) {
    const PieceSpectrum s = SpectrumOf(p, piece);
    if (!s.hasEquilibrium) continue;
    iL = std::fmax(iL, std::fabs(s.iL));
    vC = std::fmax(vC, std::fabs(s.vC));
  }
  // The run's own section counts only while it stays within the bound of that size.
  const long double bound = kBoundShare * std::fmax(std::fmax(iL, vC), std::fabs(p.F));
  long double runIL = 0.0L, runVC = 0.0L;
  try {
    RunOrbit(p, Method::exact, section, false, {}, [&](std::uint64_t, const CircuitState& s) {
      runIL = std::fmax(runIL, std::fabs(s.iL));
      runVC = std::fmax(runVC, std::fabs(s.vC));
    });
  } catch (const FloatError&) {
    // Infinity fails the test below, so a run that ended in a fault is left out entirely,
    // including the extremes it reached before the fault.
    runIL = runVC = std::numeric_limits<long double>::infinity();
  }
  if (runIL <= bound && runVC <= bound) {
    iL = std::fmax(iL, runIL);
    vC = std::fmax(vC, runVC);
  }
  // Keeps the box from having no size when E1 and all equilibria are zero. The next line does the
  // same for iL: with vC = 2 and iL = 0.1, iL becomes 0.2 and the box is ±0.3 by ±3.
  if (!(vC > 0.0L)) vC = 1.0L;
  iL = std::fmax(iL, vC / 10.0L);
  StateGrid grid;
  grid.x = {&CircuitParams::iL0, -1.5L * iL, 1.5L * iL, side};
  grid.y = {&CircuitParams::vC0, -1.5L * vC, 1.5L * vC, side};
  return grid;
}

long double AttractorScale(const CircuitParams& p, const SectionSettings& section,
                           const StateGrid& grid) {
  auto half = [](const StateGrid& g) {
    return std::fmax(g.x.to - g.x.from, g.y.to - g.y.from) / 2.0L;
  };
  // Only the box's extent is used, so one point a side is enough. If the default box is ±0.3 by
  // ±3, a zoomed grid of half-side 0.01 still gets a scale of 3.
  return std::fmax(half(DefaultStateGrid(p, section, 1)), half(grid));
}

namespace {

struct GridState {
  long double x, y, iL, vC;
};

// With 20 values in x, point 45 has x value 5 and y value 2. The axes may name iL0 and vC0 in
// either order, so the pair is sorted into iL and vC here.
GridState StateAt(const StateGrid& grid, std::uint64_t i) {
  GridState g;
  g.x = SweepValue(grid.x, i % grid.x.count);
  g.y = SweepValue(grid.y, i / grid.x.count);
  const bool xIsCurrent = grid.x.param == &CircuitParams::iL0;
  g.iL = xIsCurrent ? g.x : g.y;
  g.vC = xIsCurrent ? g.y : g.x;
  return g;
}

// Follows every listed point in parallel; false when stopped.
bool FollowAll(const AttractorCatalog& catalog, const StateGrid& grid,
               const std::vector<std::uint64_t>& indices, bool capture, const RunControl& control,
               std::vector<std::optional<Landing>>& landings) {
  // Clearing the slots first matters when a run is stopped: a result left from the previous block
  // would otherwise pass for one of this block. Each task then writes only its own slot.
  landings.assign(indices.size(), std::nullopt);
  ParallelMap(indices.size(), catalog.Settings().threads, control, [&](std::size_t n) {
    ClearFloatFlags();  // the fault flags belong to the thread
    const GridState g = StateAt(grid, indices[n]);
    landings[n] = catalog.Follow(g.iL, g.vC, capture, control);
  });
  return std::all_of(landings.begin(), landings.end(), [](const auto& l) { return l.has_value(); });
}

}  // namespace

std::optional<AttractorCatalog> FindAttractors(const CircuitParams& p, const StateGrid& grid,
                                               const AttractorSettings& settings,
                                               const RunControl& control) {
  AttractorCatalog catalog(p, settings);
  const std::uint64_t points = grid.Points();
  if (control.progress != nullptr)
    control.progress->SetTotal(points * OrbitPeriods(settings.section));
  std::vector<std::uint64_t> indices(points);
  std::iota(indices.begin(), indices.end(), 0);
  std::vector<std::optional<Landing>> landings;
  // Capture is off because the catalog is still empty and has no discs.
  if (!FollowAll(catalog, grid, indices, false, control, landings)) return std::nullopt;
  for (const auto& landing : landings) catalog.Identify(*landing);
  catalog.Finish();
  return catalog;
}

std::optional<AttractorCatalog> BasinMap(const CircuitParams& p, const StateGrid& grid,
                                         const AttractorSettings& settings,
                                         const RunControl& control,
                                         const std::function<void(const BasinPoint&)>& deliver) {
  AttractorCatalog catalog(p, settings);
  const std::uint64_t nx = grid.x.count, ny = grid.y.count;
  // The stride is rounded up so that at most 20 points a side are taken: 50 points give a stride
  // of 3 and 17 survey points.
  const std::uint64_t sx = (nx + kSurveySide - 1) / kSurveySide;
  const std::uint64_t sy = (ny + kSurveySide - 1) / kSurveySide;
  std::vector<std::uint64_t> survey;
  for (std::uint64_t j = 0; j < ny; j += sy)
    for (std::uint64_t i = 0; i < nx; i += sx) survey.push_back(j * nx + i);
  if (control.progress != nullptr)
    control.progress->SetTotal((survey.size() + grid.Points()) * OrbitPeriods(settings.section));
  std::vector<std::optional<Landing>> landings;
  if (!FollowAll(catalog, grid, survey, false, control, landings)) return std::nullopt;
  for (const auto& landing : landings) catalog.Identify(*landing);
  catalog.Finish();
  // Survey points are run again as part of the full map, so their first counts would otherwise be
  // added twice.
  catalog.ResetCounts();

  for (std::uint64_t first = 0; first < grid.Points(); first += kBlock) {
    const std::uint64_t last = std::min(grid.Points(), first + kBlock);
    std::vector<std::uint64_t> block(last - first);
    std::iota(block.begin(), block.end(), first);
    // Only discs known before the block starts are used. A cycle first met inside the block helps
    // the next one, which keeps the periods reported for each point independent of the number of
    // threads.
    const bool whole = FollowAll(catalog, grid, block, true, control, landings);
    const std::size_t known = catalog.Attractors().size();
    // Stops at the first point without a result, so what is delivered after a stop is a run of
    // points with no gap, even if later ones in the block had finished.
    for (std::size_t n = 0; n < block.size() && landings[n]; ++n) {
      const GridState g = StateAt(grid, block[n]);
      const std::size_t a = catalog.Identify(*landings[n]);
      const Attractor& reached = catalog.Attractors()[a];
      const int period = reached.kind == AttractorKind::periodic ? reached.period : 0;
      deliver({block[n], g.x, g.y, a, period, landings[n]->periods});
    }
    if (!whole) return std::nullopt;
    // Cycles met for the first time give their discs to the blocks after.
    if (catalog.Attractors().size() != known) catalog.Complete();
  }
  return catalog;
}

}  // namespace chua
