#pragma once

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "model/CircuitParams.h"

namespace chua {

// A circuit file holds the circuit and its initial state: ten values, one per line, in this
// order.
inline constexpr std::size_t kCircuitFileLineCount = 10;

inline constexpr std::array<long double CircuitParams::*, kCircuitFileLineCount>
    kCircuitFileMembers = {
        &CircuitParams::L,   &CircuitParams::C,  &CircuitParams::R, &CircuitParams::m1,
        &CircuitParams::m2,  &CircuitParams::E1, &CircuitParams::F, &CircuitParams::iL0,
        &CircuitParams::vC0, &CircuitParams::w,
};

// The ten values of a circuit file, in file order.
using CircuitFileValues = std::array<long double, kCircuitFileLineCount>;

// A circuit file that cannot be read or written, carrying the exact text the user sees
// ("File not found", "I/O error 28", ...).
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr char kReadBeyondEndMessage[] = "Read beyond end of file";
inline constexpr char kInvalidNumericInputMessage[] = "Invalid numeric input";

CircuitFileValues CircuitFileValuesOf(const CircuitParams& params);
void SetCircuitFileValues(CircuitParams& params, const CircuitFileValues& values);

// The file's bytes: each value's 23-character number text followed by CR LF, 250 bytes.
std::string CircuitFileText(const CircuitFileValues& values);

// Reads ten numbers from a file's bytes. Before each number, blanks and control characters
// are skipped across lines; a token (at most 64 characters) follows the numeric field's
// syntax with "."; the rest of its line is dropped, a line ending in LF, CR LF or CR alone.
// Byte 26 ends the file wherever it stands. Throws FileError: "Invalid numeric input" for a
// bad token, "Read beyond end of file" when the file ends before the tenth number.
CircuitFileValues ParseCircuitFile(std::string_view bytes);

// Reads the file at `path` (a local 8-bit path) as ParseCircuitFile does; the operating
// system's failures throw FileError too. The file is closed on every path.
CircuitFileValues ReadCircuitFile(const std::string& path);

// Replaces or creates the file at `path` with CircuitFileText(values). The text goes to a
// temporary file in the same folder, flushed to disk and renamed over the target only when
// complete, so a failure (FileError) leaves an old file untouched and no temporary behind.
// A replaced file keeps its permission bits; a target without any write permission bit is
// refused with "File access denied", also for a user to whom permissions do not apply.
void WriteCircuitFile(const std::string& path, const CircuitFileValues& values);

// The user's message for the operating system's error `error` met on `path`.
std::string FileErrorMessage(int error, const std::string& path);

}  // namespace chua
