// The circuit file reader on any bytes: what it accepts, how it fails, and that reading from
// memory and from a file agree.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/Property.h"
#include "io/CircuitFile.h"
#include "model/CircuitParams.h"

namespace chua::fuzz {
namespace {

struct Outcome {
  std::optional<CircuitFileValues> values;
  std::string error;  // the FileError's text when there are no values
};

template <class Read>
Outcome Attempt(Read&& read) {
  Outcome o;
  try {
    o.values = read();
  } catch (const FileError& e) {
    o.error = e.what();
  }
  return o;
}

bool SameValues(const CircuitFileValues& a, const CircuitFileValues& b) {
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!SameBits(a[i], b[i])) return false;
  return true;
}

bool SameOutcome(const Outcome& a, const Outcome& b) {
  if (a.values.has_value() != b.values.has_value()) return false;
  return a.values ? SameValues(*a.values, *b.values) : a.error == b.error;
}

bool SameParams(const CircuitParams& a, const CircuitParams& b) {
  const long double CircuitParams::*const members[] = {
      &CircuitParams::L,      &CircuitParams::C,      &CircuitParams::R,    &CircuitParams::m1,
      &CircuitParams::m2,     &CircuitParams::E1,     &CircuitParams::F,    &CircuitParams::w,
      &CircuitParams::iL0,    &CircuitParams::vC0,    &CircuitParams::vmax, &CircuitParams::imax,
      &CircuitParams::ciclos, &CircuitParams::pontos, &CircuitParams::pct};
  for (auto m : members)
    if (!SameBits(a.*m, b.*m)) return false;
  return true;
}

// One scratch file for the whole run, in the temporary folder.
const std::string& ScratchPath() {
  static const std::string path = (std::filesystem::temp_directory_path() /
                                   ("circuit-file-fuzzer-" + std::to_string(::getpid()) + ".cha"))
                                      .string();
  static const bool removed = std::atexit([] { std::remove(path.c_str()); }) == 0;
  (void)removed;
  return path;
}

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void Check(std::string_view bytes) {
  const Outcome parsed = Attempt([&] { return ParseCircuitFile(bytes); });
  if (!parsed.values)
    Require(parsed.error == kInvalidNumericInputMessage || parsed.error == kReadBeyondEndMessage,
            "a refused file says why: a bad number or too few", bytes);

  // Applied as chua-sim and the main window apply it: all ten values or none.
  CircuitParams target;
  target.L = -1;
  target.vmax = 7;
  const CircuitParams before = target;
  try {
    SetCircuitFileValues(target, ParseCircuitFile(bytes));
  } catch (const FileError&) {
    Require(SameParams(target, before), "a failed read changes nothing", bytes);
  }

  // The same bytes in a file read the same, and the read leaves the file as it was.
  if (bytes.size() <= kMaxCircuitFileBytes) {
    {
      std::ofstream out(ScratchPath(), std::ios::binary | std::ios::trunc);
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    const Outcome read = Attempt([&] { return ReadCircuitFile(ScratchPath()); });
    Require(SameOutcome(read, parsed), "a file reads as its bytes do", bytes);
    Require(FileBytes(ScratchPath()) == bytes, "reading leaves the file as it was", bytes);
  }

  // Blank lines and controls before the first number change nothing.
  const std::string shifted = "\r\n\t \x01\n" + std::string(bytes);
  Require(SameOutcome(Attempt([&] { return ParseCircuitFile(shifted); }), parsed),
          "blank lines before the first number are skipped", bytes);
  if (!parsed.values) return;

  const CircuitFileValues& values = *parsed.values;
  Require(values.size() == kCircuitFileLineCount, "an accepted file has ten values", bytes);
  for (long double v : values) Require(std::isfinite(v), "an accepted value is finite", bytes);

  // Lines after the tenth are ignored.
  const std::string longer = std::string(bytes) + "\n" + std::string(bytes);
  Require(SameOutcome(Attempt([&] { return ParseCircuitFile(longer); }), parsed),
          "lines after the tenth are ignored", bytes);

  // Written by the program, the values read back to the same file.
  const std::string written = CircuitFileText(values);
  Require(written.size() == 250, "a written file is 250 bytes", written);
  const Outcome again = Attempt([&] { return ParseCircuitFile(written); });
  Require(again.values && CircuitFileText(*again.values) == written,
          "a written file reads back to the same file", written);
}

}  // namespace
}  // namespace chua::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  chua::fuzz::Check(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
