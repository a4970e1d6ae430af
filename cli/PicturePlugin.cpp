// The entry of chua-sim's picture plug-in: the commands and pictures that need Qt Gui.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/CommandTable.h"
#include "cli/Commands.h"
#include "cli/PictureLibrary.h"
#include "io/FileError.h"

namespace chua::cli {
namespace {

// A --circuit file that cannot be read ends the command as the program's main reports it: the
// error's type is the plug-in's own, which the program's handler would not know.
template <int (*Command)(const CommandArgs&, std::FILE*, std::FILE*)>
int Reported(const CommandArgs& args, std::FILE* out, std::FILE* err) {
  try {
    return Command(args, out, err);
  } catch (const FileError& e) {
    std::fprintf(err, "chua-sim: %s\n", e.what());
    return 1;
  }
}

}  // namespace
}  // namespace chua::cli

extern "C" __attribute__((visibility("default"))) const chua::cli::PictureEntries*
chua_sim_pictures() {
  using namespace chua::cli;
  static const PictureEntries entries{
      PictureBuild(),        Reported<PlotCommand>, Reported<DiodeCommand>,
      WriteDiagramPictures,  WritePlanePictures,    WriteBasinPictures,
      WriteBranchPictures,
  };
  return &entries;
}
