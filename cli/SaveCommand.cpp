/*
 * Writes the circuit values set by the options to a circuit file, or reports why it could not and
 * returns 1.
 */
#include <optional>
#include <string>

#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "cli/Options.h"
#include "io/CircuitFile.h"

namespace chua::cli {

int SaveCommand(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
  Options options;
  if (auto done = SavePreamble(args, out, err, options)) return *done;
  try {
    // front() needs a non-empty list, so this relies on SavePreamble to refuse a missing file
    // name.
    WriteCircuitFile(options.positional.front(), CircuitFileValuesOf(options.params));
  } catch (const FileError& e) {
    return Fail(err, e.what(), 1);
  }
  return 0;
}

}  // namespace chua::cli
