#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "analysis/Attractor.h"
#include "analysis/Continuation.h"
#include "analysis/OrbitDiagram.h"
#include "analysis/ParameterPlane.h"
#include "cli/AnalysisOptions.h"
#include "io/OrbitText.h"

namespace chua::cli {

// A long double in its 10 meaningful bytes: exact, without the padding.
inline constexpr std::size_t kPackedBytes = 10;

// What the orbit diagram's picture needs of the values, taken as they are written: each
// value and its samples' vC, exactly (10 bytes a sample), nothing else.
class DiagramPicturePoints {
 public:
  void Add(const CircuitResult& v);
  std::size_t Values() const { return values_.size(); }
  std::size_t Samples() const { return vC_.size() / kPackedBytes; }
  long double Value(std::size_t value) const { return values_[value]; }
  // The samples of value `value` are [First(value), First(value + 1)).
  std::size_t First(std::size_t value) const {
    return value < firsts_.size() ? firsts_[value] : Samples();
  }
  long double VC(std::size_t sample) const;

 private:
  std::vector<long double> values_;
  std::vector<std::size_t> firsts_;
  std::vector<unsigned char> vC_;
};

// Writes the orbit diagram (the swept value against the samples' vC) to the --png and --svg
// files of `o`, with `branches` (when given) drawn over it and inside its vC range; false with
// a message when a file cannot be written or pictures are not built.
bool WriteDiagramPictures(const AnalysisOptions& o, const DiagramPicturePoints& points,
                          const BranchTable* branches, std::string& message);

// Writes the continued branch (vC of each of the orbit's points against the value, stable
// solid, unstable dashed, each bifurcation marked) to the --png and --svg files of `o`,
// 800x500 unless --size says otherwise.
bool WriteBranchPictures(const AnalysisOptions& o, const Branch& branch, std::string& message);

// What the plane's picture needs of its points, taken as they are written: a byte per point
// (its period up to 8, chaos, fault) and, for the map of λ1, λ1 exactly (10 bytes).
class PlanePictureCells {
 public:
  static constexpr unsigned char kFault = 0x40, kChaotic = 0x20;
  static constexpr unsigned char kPeriod = 0x0f;  // 0: none

  PlanePictureCells(std::size_t count, bool exponent);
  void Add(const PlanePoint& p);
  std::size_t Count() const { return codes_.size(); }
  unsigned char Code(std::size_t i) const { return codes_[i]; }
  long double Lambda1(std::size_t i) const;

 private:
  std::vector<unsigned char> codes_;
  std::vector<unsigned char> lambda1_;  // empty unless exponent
};

// Writes the plane's colour map (period, or λ1 with --measure lyapunov) to the --png and --svg
// files of `o`.
bool WritePlanePictures(const AnalysisOptions& o, const PlanePictureCells& cells,
                        std::string& message);

// Writes the basin map (a colour per attractor, `ids` indexing `attractors`, one per point in
// index order) to the --png and --svg files of `o`.
bool WriteBasinPictures(const AnalysisOptions& o, const std::vector<std::uint32_t>& ids,
                        const std::vector<Attractor>& attractors, std::string& message);

}  // namespace chua::cli
