#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "analysis/Attractor.h"
#include "analysis/OrbitDiagram.h"
#include "analysis/ParameterPlane.h"
#include "cli/AnalysisOptions.h"

namespace chua::cli {

// Writes the orbit diagram (the swept value against the samples' vC) to the --png and --svg
// files of `o`; false with a message when a file cannot be written or pictures are not built.
bool WriteDiagramPictures(const AnalysisOptions& o, const std::vector<DiagramValue>& values,
                          std::string& message);

// Writes the plane's colour map (period, or λ1 with --measure lyapunov) to the --png and --svg
// files of `o`.
bool WritePlanePictures(const AnalysisOptions& o, const std::vector<PlanePoint>& points,
                        std::string& message);

// Writes the basin map (a colour per attractor, `ids` indexing `attractors`, one per point in
// index order) to the --png and --svg files of `o`.
bool WriteBasinPictures(const AnalysisOptions& o, const std::vector<std::uint32_t>& ids,
                        const std::vector<Attractor>& attractors, std::string& message);

}  // namespace chua::cli
