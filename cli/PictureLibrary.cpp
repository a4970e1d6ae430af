/*
 * Loads the drawing code from a shared library on first need and passes on to it the two drawing
 * commands and the analysis pictures. Each forwarder asks PictureCode for a table of function
 * pointers, which Open finds, loads and checks once per process. Without a table a command ends
 * with status 1, and a picture writer returns false with the reason in its message.
 */
#include "cli/PictureLibrary.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "io/Quoted.h"

namespace chua::cli {
namespace {

// The folder of the running program, with its final slash ("" when unknown).
std::string ProgramFolder() {
  char path[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path);
  // readlink cuts a long path silently and adds no end mark, so a result that fills the buffer
  // counts as unknown.
  if (n <= 0 || n == sizeof path) return {};
  const std::string program(path, static_cast<std::size_t>(n));
  // "/opt/bin/chua-sim" gives "/opt/bin/". Without a slash, npos + 1 wraps to 0 and the folder is
  // empty.
  return program.substr(0, program.rfind('/') + 1);
}

const PictureEntries* Open(std::string& failure) {
  const std::string folder = ProgramFolder();
  // Beside the program in the build folder; the install's library folder, relative to its bin.
  for (const std::string& path :
       {folder + kPictureFile, folder + CHUA_PICTURES_FROM_BIN "/" + kPictureFile}) {
    // Only a file that cannot be found moves the search on; one that is there but fails to load or
    // match ends it with its own reason.
    if (access(path.c_str(), F_OK) != 0) continue;
    // RTLD_NOW makes an unresolved function fail here, with a message, instead of in the middle of
    // a drawing. The library is never closed, because the returned table and its functions live in
    // it.
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
      failure = "cannot load the picture plug-in " + Quoted(path) + ": " + dlerror();
      return nullptr;
    }
    using Entry = const PictureEntries* (*)();
    const auto entry = reinterpret_cast<Entry>(dlsym(library, kPictureEntry));
    const PictureEntries* entries = entry != nullptr ? entry() : nullptr;
    // The build text stands first in the table, so it can be read even if the fields after it are
    // laid out differently.
    if (entries == nullptr || std::string(entries->build) != PictureBuild()) {
      failure = "the picture plug-in " + Quoted(path) + " is not this chua-sim's (" +
                PictureBuild() + ")";
      return nullptr;
    }
    return entries;
  }
  failure = std::string("pictures need the plug-in ") + kPictureFile + ", found neither in " +
            Quoted(folder) + " nor in " + Quoted(folder + CHUA_PICTURES_FROM_BIN);
  return nullptr;
}

}  // namespace

const PictureEntries* PictureCode(std::string& message) {
  static std::string failure;
  // Opened once, even when several threads ask first together; a failure is kept too, and later
  // calls repeat its message without another try.
  static const PictureEntries* const entries = Open(failure);
  if (entries == nullptr) message = failure;
  return entries;
}

namespace {

// A command that draws: its options are read here, so that --help and a refusal need no Qt;
// the work is the plug-in's.
template <auto Preamble, auto Entry>
int InPlugin(const CommandArgs& args, std::FILE* out, std::FILE* err) {
  Options options;
  // A status from the preamble ends the command before the library is looked for. The options read
  // here are dropped: the plug-in gets the raw arguments and reads them again.
  if (auto done = Preamble(args, out, err, options)) return *done;
  std::string message;
  const PictureEntries* pictures = PictureCode(message);
  return pictures != nullptr ? (pictures->*Entry)(args, out, err) : Fail(err, message, 1);
}

}  // namespace

int PluginPlot(const CommandArgs& args, std::FILE* out, std::FILE* err) {
  return InPlugin<PlotPreamble, &PictureEntries::plot>(args, out, err);
}

int PluginDiode(const CommandArgs& args, std::FILE* out, std::FILE* err) {
  return InPlugin<DiodePreamble, &PictureEntries::diode>(args, out, err);
}

bool WriteDiagramPictures(const AnalysisOptions& o, const DiagramPicturePoints& points,
                          const BranchTable* branches, std::string& message) {
  const PictureEntries* pictures = PictureCode(message);
  return pictures != nullptr && pictures->diagramPictures(o, points, branches, message);
}

bool WriteBranchPictures(const AnalysisOptions& o, const Branch& branch, std::string& message) {
  const PictureEntries* pictures = PictureCode(message);
  return pictures != nullptr && pictures->branchPictures(o, branch, message);
}

bool WritePlanePictures(const AnalysisOptions& o, const PlanePictureCells& cells,
                        std::string& message) {
  const PictureEntries* pictures = PictureCode(message);
  return pictures != nullptr && pictures->planePictures(o, cells, message);
}

bool WriteBasinPictures(const AnalysisOptions& o, const std::vector<std::uint32_t>& ids,
                        const std::vector<Attractor>& attractors, std::string& message) {
  const PictureEntries* pictures = PictureCode(message);
  return pictures != nullptr && pictures->basinPictures(o, ids, attractors, message);
}

}  // namespace chua::cli
