#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "analysis/Exponents.h"
#include "analysis/Orbit.h"
#include "analysis/Period.h"
#include "analysis/Sweep.h"
#include "model/CircuitParams.h"
#include "model/Exact.h"
#include "model/RunControl.h"

namespace chua {

// How the attractors reached from initial states at phase φ are told apart. Every state
// starts at t0 = φ/w and is sampled by the exact flow at t0 + n·T.
struct AttractorSettings {
  SectionSettings section;  // K: the most periods before the N sampled ones; φ
  PeriodSettings period;    // how a cycle is recognised in the N samples
  // The length distances are measured by (the larger half-side of the box of initial
  // states): cycles match within kMatchShare of it, a state beyond kBoundShare of it is
  // unbounded, and the cells of an aperiodic set are kCellsPerScale to it.
  long double scale = 1.0L;
  int threads = 0;  // 0: every core
};

inline constexpr long double kMatchShare = 1e-3L;
inline constexpr long double kBoundShare = 1e4L;
inline constexpr long double kCellsPerScale = 32.0L;
// An aperiodic section belongs to a known set when this share of its cells lies in the set's
// cells or their neighbours.
inline constexpr long double kLeastOverlap = 0.5L;
// The section points that describe a new aperiodic set (and give its exponents).
inline constexpr std::uint64_t kSetPeriods = 1000;

enum class AttractorKind { periodic, aperiodic, unbounded };

// What one initial state was seen to end on, before it is named.
struct Landing {
  AttractorKind kind = AttractorKind::unbounded;
  int period = 0;
  std::vector<CircuitState> samples;    // periodic: its p cycle points; aperiodic: the N samples
  std::uint64_t periods = 0;            // the periods run before it was recognised
  std::string fault;                    // the arithmetic fault taken for unboundedness, if any
  std::optional<std::size_t> captured;  // the known attractor whose trapping disc it entered
};

// One attractor of a computation.
struct Attractor {
  AttractorKind kind = AttractorKind::unbounded;
  int period = 0;
  // Periodic: its p cycle points in orbit order from the canonical one (the smallest (vC, iL)
  // after rounding to the match distance). Aperiodic: kSetPeriods section points.
  std::vector<CircuitState> points;
  std::vector<std::uint64_t> cells;    // aperiodic: the occupied cells, sorted
  Exponents exponents;                 // from `points[0]` over N periods (aperiodic: kSetPeriods)
  std::string itinerary;               // periodic: the diode pieces passed, e.g. "CUCL"
  std::optional<std::size_t> partner;  // its image under (iL, vC, φ) → (−iL, −vC, φ + π)
  std::uint64_t count = 0;             // the initial states that reached it
  // Periodic: the radius of a disc around points[0] that some whole laps of the cycle carry
  // into its inner half (0: none found), so that a state inside it stays on this attractor.
  long double disc = 0.0L;
  std::string fault;  // unbounded: the first fault met, if any
};

// Whether an aperiodic attractor counts as chaotic: the 95% interval of λ1 above zero.
bool IsChaotic(const Attractor& a);

// The attractors of one computation, named in a deterministic order whatever the threads.
class AttractorCatalog {
 public:
  AttractorCatalog(const CircuitParams& p, const AttractorSettings& settings);

  // The attractor `landing` is on, added when no known one matches: captured, or a cycle of
  // the same period within the match distance up to a cyclic shift (a new cycle is first run
  // K periods further, and a repetition of a shorter one taken for it), or an aperiodic set
  // overlapping a known one's cells, or the one unbounded attractor. Counts it.
  std::size_t Identify(const Landing& landing);

  // Where the state (iL, vC) at t0 = φ/w goes: followed for at most K + N periods, ended
  // early when it leaves the bound (unbounded) or, with `capture`, when it enters the
  // trapping disc of a known cycle. Counts its periods as progress (all K + N, however
  // early it ends); nothing when stopped. Never throws: a fault makes it unbounded. Safe to
  // call from many threads while nothing is identified.
  std::optional<Landing> Follow(long double iL, long double vC, bool capture,
                                const RunControl& control) const;

  // Gives the attractors found so far their exponents, itineraries, partners and discs, and
  // puts them in their canonical order (periodic by period and point, then aperiodic, then
  // unbounded; a symmetric pair side by side). Returns where each old index went.
  std::vector<std::size_t> Finish();

  // Exponents, itinerary, disc and partners of those added since Finish (kept in order).
  void Complete();

  // Forgets how many states reached each attractor (a survey's counts before the map's).
  void ResetCounts() {
    for (Attractor& a : attractors_) a.count = 0;
  }

  const std::vector<Attractor>& Attractors() const { return attractors_; }
  const ExactFlow& Flow() const { return flow_; }
  const AttractorSettings& Settings() const { return settings_; }

 private:
  void Describe(Attractor& a) const;
  void FindPartners();
  std::vector<std::uint64_t> Cells(const std::vector<CircuitState>& points) const;
  std::optional<std::size_t> MatchCycle(const std::vector<CircuitState>& cycle, int period) const;
  std::optional<std::size_t> MatchSet(const std::vector<std::uint64_t>& cells) const;
  std::size_t Add(Attractor a);
  long double Rounded(long double v) const;
  void Canonical(std::vector<CircuitState>& cycle) const;
  CircuitState HalfPeriodImage(const CircuitState& s) const;
  std::vector<CircuitState> Refine(std::vector<CircuitState> cycle) const;

  CircuitParams p_;
  AttractorSettings settings_;
  ExactFlow flow_;
  long double start_;  // t0 = φ/w
  std::vector<Attractor> attractors_;
  std::size_t described_ = 0;
};

// The initial states (x, y) of an NX × NY grid over iL0 and vC0 (each axis names one of the
// two), point i at (x value i mod NX, y value i div NX).
struct StateGrid {
  Sweep x{&CircuitParams::iL0, -1.0L, 1.0L, 20};
  Sweep y{&CircuitParams::vC0, -1.0L, 1.0L, 20};
  std::uint64_t Points() const { return x.count * y.count; }
};

// The default box of initial states: centred on 0 (the circuit is symmetric), 1.5 times the
// largest |iL| and |vC| among the isolated equilibria of the unforced pieces and the section
// of the circuit's own run (K transient, N sampled periods; left out when it goes beyond
// kBoundShare times the largest of the others and F), vC at least E1 and iL at least a
// tenth of the vC half-side. Throws as the exact flow does for a circuit it cannot run.
StateGrid DefaultStateGrid(const CircuitParams& p, const SectionSettings& section,
                           std::uint64_t side);

// The length AttractorSettings::scale holds for `grid`: the larger half-side of the default
// box, or of the grid's own box when that is larger, so that a zoomed map keeps the
// tolerances of the whole. Throws as DefaultStateGrid does.
long double AttractorScale(const CircuitParams& p, const SectionSettings& section,
                           const StateGrid& grid);

// The attractors reached from every point of `grid`, full runs in parallel, named in index
// order then put in canonical order. Sets the progress total; nothing when stopped.
std::optional<AttractorCatalog> FindAttractors(const CircuitParams& p, const StateGrid& grid,
                                               const AttractorSettings& settings,
                                               const RunControl& control);

// One initial state of a basin map and where it went.
struct BasinPoint {
  std::uint64_t index = 0;
  long double x = 0.0L, y = 0.0L;
  std::size_t attractor = 0;  // an index into the catalog's list
  int period = 0;             // that attractor's period; 0 when it is not a cycle
  std::uint64_t periods = 0;  // the periods run before its attractor was recognised
};

// The basins of `grid`: first the attractors of a subgrid of at most 20 × 20 of its points
// (full runs), then every point, stopped as soon as it enters a known cycle's trapping disc,
// in blocks whose landings are named in index order. `deliver` gets every point in index
// order, on the calling thread. Attractors found after the first pass are appended in the
// order they are met. Returns nothing when stopped (the points delivered so far stand).
std::optional<AttractorCatalog> BasinMap(const CircuitParams& p, const StateGrid& grid,
                                         const AttractorSettings& settings,
                                         const RunControl& control,
                                         const std::function<void(const BasinPoint&)>& deliver);

}  // namespace chua
