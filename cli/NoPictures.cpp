/*
 * Supplies the picture writers for a build without Qt: each one draws nothing, sets the same
 * message and returns false, so the caller reports an error instead of leaving a picture out
 * silently.
 */
#include "cli/AnalysisPictures.h"

namespace chua::cli {

// MapCommand draws after committing its CSV outputs, so the rows are already written when this
// refusal is reported.
bool WriteDiagramPictures(const AnalysisOptions&, const DiagramPicturePoints&, const BranchTable*,
                          std::string& message) {
  message = "pictures need chua-sim built with Qt";
  return false;
}

bool WritePlanePictures(const AnalysisOptions&, const PlanePictureCells&, std::string& message) {
  message = "pictures need chua-sim built with Qt";
  return false;
}

bool WriteBasinPictures(const AnalysisOptions&, const std::vector<std::uint32_t>&,
                        const std::vector<Attractor>&, std::string& message) {
  message = "pictures need chua-sim built with Qt";
  return false;
}

bool WriteBranchPictures(const AnalysisOptions&, const Branch&, std::string& message) {
  message = "pictures need chua-sim built with Qt";
  return false;
}

}  // namespace chua::cli
