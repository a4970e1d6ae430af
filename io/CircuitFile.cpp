#include "io/CircuitFile.h"

#include <optional>

#include "io/OutputFile.h"
#include "io/RegularFile.h"
#include "model/NumberText.h"

namespace chua {
namespace {

constexpr int kEnd = -1;
constexpr unsigned char kEndOfFileMark = 26;
constexpr std::size_t kMaxTokenLength = 64;

// The bytes of a file in memory, seen through the byte-26 end mark. When they are only the
// first part of the file (`cut`), needing a byte beyond them is a failure.
class MemorySource {
 public:
  MemorySource(std::string_view bytes, bool cut) : bytes_(bytes), cut_(cut) {}

  int Peek() {
    if (position_ >= bytes_.size()) {
      if (cut_ && !marked_) throw FileError(kFileTooLargeMessage);
      return kEnd;
    }
    const auto byte = static_cast<unsigned char>(bytes_[position_]);
    if (byte == kEndOfFileMark) {
      position_ = bytes_.size();
      marked_ = true;
      return kEnd;
    }
    return byte;
  }
  void Drop() { ++position_; }

 private:
  std::string_view bytes_;
  bool cut_;
  bool marked_ = false;
  std::size_t position_ = 0;
};

long double ReadNumber(MemorySource& in) {
  int c = in.Peek();
  while (c != kEnd && c <= ' ') {
    in.Drop();
    c = in.Peek();
  }
  if (c == kEnd) throw FileError(kReadBeyondEndMessage);
  // A longer token is cut: the rest is dropped with its line.
  std::string token;
  while (c != kEnd && c > ' ' && token.size() < kMaxTokenLength) {
    token.push_back(static_cast<char>(c));
    in.Drop();
    c = in.Peek();
  }
  const std::optional<long double> value = ParseReal(token, '.');
  if (!value) throw FileError(kInvalidNumericInputMessage);
  return *value;
}

// Drops the rest of the line and its end: LF, CR LF or CR alone.
void SkipLine(MemorySource& in) {
  for (int c = in.Peek(); c != kEnd; c = in.Peek()) {
    in.Drop();
    if (c == '\n') return;
    if (c == '\r') {
      if (in.Peek() == '\n') in.Drop();
      return;
    }
  }
}

// The rest of the tenth line is never looked at, so that it may lie beyond what was read.
CircuitFileValues ReadValues(MemorySource& in) {
  CircuitFileValues values{};
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) SkipLine(in);
    values[i] = ReadNumber(in);
  }
  return values;
}

}  // namespace

CircuitFileValues CircuitFileValuesOf(const CircuitParams& params) {
  CircuitFileValues values{};
  for (std::size_t i = 0; i < kCircuitFileLineCount; ++i)
    values[i] = ValueOf(params, kCircuitFileOrder[i]);
  return values;
}

void SetCircuitFileValues(CircuitParams& params, const CircuitFileValues& values) {
  for (std::size_t i = 0; i < kCircuitFileLineCount; ++i)
    ValueOf(params, kCircuitFileOrder[i]) = values[i];
}

std::string CircuitFileText(const CircuitFileValues& values) {
  std::string text;
  for (long double value : values) {
    text += CircuitFileNumberText(value);
    text += "\r\n";
  }
  return text;
}

CircuitFileValues ParseCircuitFile(std::string_view bytes) {
  MemorySource in(bytes, false);
  return ReadValues(in);
}

CircuitFileValues ReadCircuitFile(const std::string& path) {
  Descriptor file = OpenRegularFile(path);
  const std::string bytes = ReadAtMost(file.get(), kMaxCircuitFileBytes + 1, path);
  if (const int error = file.Close()) ThrowFileError(error, path);
  const bool cut = bytes.size() > kMaxCircuitFileBytes;
  MemorySource in(std::string_view(bytes).substr(0, kMaxCircuitFileBytes), cut);
  return ReadValues(in);
}

void WriteCircuitFile(const std::string& path, const CircuitFileValues& values) {
  WriteWholeFile(path, CircuitFileText(values));
}

}  // namespace chua
