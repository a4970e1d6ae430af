#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/CircuitParams.h"

namespace chua {

// A session file: the main window's fifteen values and the settings of the analysis windows
// that were open, as UTF-8 text lines. The first line names the format and its version,
//   chua-session 1
// then one "key=value" per line, in any order: "circuit.NAME" for each value (the names of
// `chua-sim --set`, the shortest text that gives the 80-bit value back) and "WINDOW.KEY" for
// a window's setting (SessionWindows() lists them). A window is reopened when the file has a
// key of it; "WINDOW.open=yes" names a window without settings. Blank lines and lines that
// start with "#" are comments. Lines end in LF or CR LF.
inline constexpr std::string_view kSessionFormat = "chua-session";
inline constexpr int kSessionVersion = 1;
// Reading looks at no more than the first 64 KiB of a file (a session the program writes
// has about 1 KiB).
inline constexpr std::size_t kMaxSessionFileBytes = 64 * 1024;

// A session file that cannot be taken, with the text the user sees.
class SessionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a window's setting holds: a finite real number, a count (0 to 2^31 − 1) or one of a
// few names.
enum class SettingKind { real, count, choice };

struct SettingKey {
  std::string_view name;
  SettingKind kind;
  std::span<const std::string_view> choices;  // for a choice
};

struct WindowSchema {
  std::string_view name;  // "section", "diagram", "plane", "compare", "orbit"
  std::span<const SettingKey> keys;
};

// The windows a session may hold, with their settings.
std::span<const WindowSchema> SessionWindows();

// One window of a session: its settings as checked texts, in the order given.
struct WindowSession {
  std::string name;
  std::vector<std::pair<std::string, std::string>> settings;

  // The setting `key` when given (the last text set for it).
  std::optional<std::string_view> Text(std::string_view key) const;
  std::optional<long double> Real(std::string_view key) const;
  std::optional<std::uint64_t> Count(std::string_view key) const;
  // Sets `key` to `value` (replacing an earlier one).
  void Set(std::string_view key, std::string value);
  void SetReal(std::string_view key, long double value);
  void SetCount(std::string_view key, std::uint64_t value);
};

struct Session {
  CircuitParams circuit;
  std::vector<WindowSession> windows;  // in the order of their first key
};

// The file's text: the format line, a comment, the fifteen values, then each window's
// "open" line and settings.
std::string SessionText(const Session& session);

// Reads a session from a file's bytes. Throws SessionError with the line's number for a wrong
// first line, another version, a line without "=", an unknown key, a key given twice, a value
// of the wrong kind, a missing circuit value or a text longer than kMaxSessionFileBytes.
Session ParseSession(std::string_view bytes);

// Reads the file at `path` as ParseSession does; a folder, pipe or device is refused unopened
// and the operating system's failures throw FileError.
Session ReadSessionFile(const std::string& path);

// Replaces or creates the file at `path` with SessionText, as WriteWholeFile does.
void WriteSessionFile(const std::string& path, const Session& session);

}  // namespace chua
