#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "cli/AnalysisOptions.h"
#include "cli/AnalysisPictures.h"
#include "cli/CommandTable.h"
#include "cli/Options.h"
#include "model/Version.h"

namespace chua::cli {

// What chua-sim's picture plug-in offers: the commands that draw (each whole, from its
// arguments) and the analysis pictures of --png and --svg. Only the plug-in links Qt, so the
// commands that draw nothing start without loading it.
struct PictureEntries {
  // The build's version and the sizes of the types passed across, which a plug-in of another
  // build would not share.
  const char* build;
  int (*plot)(const CommandArgs& args, std::FILE* out, std::FILE* err);
  int (*diode)(const CommandArgs& args, std::FILE* out, std::FILE* err);
  bool (*diagramPictures)(const AnalysisOptions& o, const DiagramPicturePoints& points,
                          const BranchTable* branches, std::string& message);
  bool (*planePictures)(const AnalysisOptions& o, const PlanePictureCells& cells,
                        std::string& message);
  bool (*basinPictures)(const AnalysisOptions& o, const std::vector<std::uint32_t>& ids,
                        const std::vector<Attractor>& attractors, std::string& message);
  bool (*branchPictures)(const AnalysisOptions& o, const Branch& branch, std::string& message);
};

// The plug-in's file, and the name of the function it exports: `const PictureEntries* F()`.
inline constexpr char kPictureFile[] = "chua-sim-pictures.so";
inline constexpr char kPictureEntry[] = "chua_sim_pictures";

// This build's PictureEntries::build.
inline const char* PictureBuild() {
  static const std::string build = std::string(kVersion) + " " + std::to_string(sizeof(Options)) +
                                   " " + std::to_string(sizeof(AnalysisOptions)) + " " +
                                   std::to_string(sizeof(PictureEntries));
  return build.c_str();
}

// The plug-in's entries, opened at the first call, from the program's own folder or its
// install's library folder; null, with the reason in `message`, when it is missing, does not
// load or is from another build.
const PictureEntries* PictureCode(std::string& message);

// `plot` and `diode` as the program's command table runs them: in the plug-in, or status 1
// with what is missing. (The analysis pictures of AnalysisPictures.h go there the same way.)
int PluginPlot(const CommandArgs& args, std::FILE* out, std::FILE* err);
int PluginDiode(const CommandArgs& args, std::FILE* out, std::FILE* err);

}  // namespace chua::cli
