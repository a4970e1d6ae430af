#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "io/FileError.h"
#include "model/CircuitParams.h"
#include "model/Params.h"

namespace chua {

// A circuit file holds the circuit and its initial state: ten values, one per line, in this
// order.
inline constexpr std::size_t kCircuitFileLineCount = 10;

inline constexpr std::array<Param, kCircuitFileLineCount> kCircuitFileOrder = {
    Param::L,  Param::C, Param::R,   Param::m1,  Param::m2,
    Param::E1, Param::F, Param::iL0, Param::vC0, Param::w,
};

// The ten values of a circuit file, in file order.
using CircuitFileValues = std::array<long double, kCircuitFileLineCount>;

inline constexpr char kReadBeyondEndMessage[] = "Read beyond end of file";
inline constexpr char kInvalidNumericInputMessage[] = "Invalid numeric input";
inline constexpr char kFileTooLargeMessage[] = "File too large";

// Reading looks at no more than the first 64 KiB of a file (a file the program writes has 250
// bytes); a file whose ten numbers do not end within them is refused with "File too large".
inline constexpr std::size_t kMaxCircuitFileBytes = 64 * 1024;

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

// Reads the file at `path` (a local 8-bit path) as ParseCircuitFile does, never waiting: a
// folder, pipe, device or socket is refused unopened ("Is a directory", "Is a named pipe",
// ...). The operating system's failures throw FileError too. The file is closed on every path.
CircuitFileValues ReadCircuitFile(const std::string& path);

// Replaces or creates the file at `path` with CircuitFileText(values) through an OutputFile
// (io/OutputFile.h): complete or not at all over a regular file, permission bits kept
// without the set-id bits, a file nobody may write refused with "File access denied"; a pipe
// or a character device is written through, and "-" is standard output.
void WriteCircuitFile(const std::string& path, const CircuitFileValues& values);

}  // namespace chua
