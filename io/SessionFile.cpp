/*
 * Turns a Session into text and back, and carries that text to and from disk. The key tables say
 * what a window may hold: ParseSession looks window keys up there and checks their values with
 * Fits, while SessionText writes what the session holds without consulting them. Reading goes from
 * ReadSessionFile through OpenRegularFile and ReadAtMost to ParseSession, which keeps window
 * values as text. The getters Real and Count convert that text on demand with the same RealOf and
 * CountOf that Fits uses, so a setting accepted in parsing also converts when asked for by its
 * kind.
 */
#include "io/SessionFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "io/Descriptor.h"
#include "io/OutputFile.h"
#include "io/RegularFile.h"
#include "model/NumberText.h"
#include "model/Params.h"

namespace chua {
namespace {

constexpr std::uint64_t kMaxCount = 2147483647;  // what a window's count field holds

// The only value "open" takes: a closed window is one the file does not mention, and "open=no" is
// refused.
constexpr std::string_view kYes[] = {"yes"};
constexpr std::string_view kMethodNames[] = {"euler", "trapezoid", "exact"};
// The values a diagram or a map may sweep.
constexpr std::string_view kSweptNames[] = {"L",  "C", "R", "m1",  "m2",
                                            "E1", "F", "w", "iL0", "vC0"};
constexpr std::string_view kStarts[] = {"initial", "follow"};
constexpr std::string_view kShown[] = {"vC", "iL"};
constexpr std::string_view kMeasures[] = {"period", "lyapunov"};
constexpr std::string_view kOrbitStarts[] = {"attractor", "guess"};

constexpr SettingKey kOpen{"open", SettingKind::choice, kYes};
constexpr SettingKey kMethodKey{"method", SettingKind::choice, kMethodNames};

constexpr SettingKey kCompareKeys[] = {kOpen};
constexpr SettingKey kSectionKeys[] = {
    kOpen,
    {"transient", SettingKind::count, {}},
    {"samples", SettingKind::count, {}},
    {"phase", SettingKind::real, {}},
    kMethodKey,
};
constexpr SettingKey kDiagramKeys[] = {
    kOpen,
    {"param", SettingKind::choice, kSweptNames},
    {"from", SettingKind::real, {}},
    {"to", SettingKind::real, {}},
    {"count", SettingKind::count, {}},
    {"transient", SettingKind::count, {}},
    {"samples", SettingKind::count, {}},
    {"start", SettingKind::choice, kStarts},
    {"show", SettingKind::choice, kShown},
    kMethodKey,
};
constexpr SettingKey kPlaneKeys[] = {
    kOpen,
    {"x", SettingKind::choice, kSweptNames},
    {"xFrom", SettingKind::real, {}},
    {"xTo", SettingKind::real, {}},
    {"xCount", SettingKind::count, {}},
    {"y", SettingKind::choice, kSweptNames},
    {"yFrom", SettingKind::real, {}},
    {"yTo", SettingKind::real, {}},
    {"yCount", SettingKind::count, {}},
    {"transient", SettingKind::count, {}},
    {"samples", SettingKind::count, {}},
    {"measure", SettingKind::choice, kMeasures},
    kMethodKey,
};

constexpr SettingKey kOrbitKeys[] = {
    kOpen,
    {"period", SettingKind::count, {}},
    {"transient", SettingKind::count, {}},
    {"returns", SettingKind::count, {}},
    {"attractor", SettingKind::count, {}},
    {"phase", SettingKind::real, {}},
    {"start", SettingKind::choice, kOrbitStarts},
};

// The spans point into the constant arrays above, which last as long as the program, so
// SessionWindows() can hand them out without copying.
constexpr WindowSchema kWindows[] = {
    {"compare", kCompareKeys},
    {"section", kSectionKeys},
    {"diagram", kDiagramKeys},
    {"plane", kPlaneKeys},
    {"orbit", kOrbitKeys},
};

// The dot is part of the prefix, so cutting it off "circuit.R" leaves the bare name "R" for
// ParamNamed.
constexpr std::string_view kCircuitPrefix = "circuit.";

// A count in plain digits, or none. from_chars takes no blank or sign here, and the end check
// refuses trailing text such as "12x". Ten characters are enough for kMaxCount and cannot overflow
// 64 bits; "2147483647" passes and "2147483648" does not.
std::optional<std::uint64_t> CountOf(std::string_view text) {
  std::uint64_t value = 0;
  if (text.empty() || text.size() > 10) return std::nullopt;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value > kMaxCount)
    return std::nullopt;
  return value;
}

// A finite number in the syntax of the numeric fields, written without blanks.
std::optional<long double> RealOf(std::string_view text) {
  // The blank is refused here, before ParseReal sees the text.
  if (text.empty() || text.front() == ' ') return std::nullopt;
  const std::optional<long double> value = ParseReal(text);
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

// Whether `value` is of the kind that `key` asks for. A choice must match one of its names
// exactly, case included.
bool Fits(const SettingKey& key, std::string_view value) {
  switch (key.kind) {
    case SettingKind::real: return RealOf(value).has_value();
    case SettingKind::count: return CountOf(value).has_value();
    case SettingKind::choice:
      return std::find(key.choices.begin(), key.choices.end(), value) != key.choices.end();
  }
  return false;
}

// The user's text of a problem on line `line`, with the offending text cut short.
[[noreturn]] void Fail(std::size_t line, std::string_view what, std::string_view text = {}) {
  std::string message = "Sessão inválida, linha " + std::to_string(line) + ": ";
  message += what;
  if (!text.empty()) {
    message += " \"";
    // Cut short at a character's start, so that the message stays UTF-8.
    std::size_t cut = std::min<std::size_t>(text.size(), 40);
    // A two-byte character at bytes 39 and 40 puts the cut on its second byte, so the cut steps
    // back to 39 and the character is dropped whole. A text of 40 bytes or fewer has its cut at
    // the end, where there is no byte to look at.
    while (cut > 0 && cut < text.size() && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
      --cut;
    message += text.substr(0, cut);
    if (cut < text.size()) message += "…";
    message += "\"";
  }
  throw SessionError(message);
}

std::string FormatLine() {
  return std::string(kSessionFormat) + " " + std::to_string(kSessionVersion);
}

}  // namespace

std::span<const WindowSchema> SessionWindows() { return kWindows; }

// The view points into `settings`, so it holds only until that setting is changed or the list
// grows.
std::optional<std::string_view> WindowSession::Text(std::string_view key) const {
  for (auto it = settings.rbegin(); it != settings.rend(); ++it)
    if (it->first == key) return std::string_view(it->second);
  return std::nullopt;
}

// None means either that the key is absent or that its text is not a finite number; Text tells the
// two apart.
std::optional<long double> WindowSession::Real(std::string_view key) const {
  const std::optional<std::string_view> text = Text(key);
  return text ? RealOf(*text) : std::nullopt;
}

std::optional<std::uint64_t> WindowSession::Count(std::string_view key) const {
  const std::optional<std::string_view> text = Text(key);
  return text ? CountOf(*text) : std::nullopt;
}

// Replaces in place, so a setting keeps its position and a key set only through here occurs once.
void WindowSession::Set(std::string_view key, std::string value) {
  for (auto& setting : settings)
    if (setting.first == key) {
      setting.second = std::move(value);
      return;
    }
  settings.emplace_back(std::string(key), std::move(value));
}

void WindowSession::SetReal(std::string_view key, long double value) {
  Set(key, ShortestRealText(value));
}

void WindowSession::SetCount(std::string_view key, std::uint64_t value) {
  Set(key, std::to_string(value));
}

std::string SessionText(const Session& session) {
  std::string text = FormatLine() + "\n";
  text +=
      "# Sessão do simulador do circuito de Chua: os valores do circuito e as janelas de "
      "análise abertas.\n";
  for (const ParamInfo& p : kParams) {
    text += kCircuitPrefix;
    text += p.name;
    text += '=';
    text += ShortestRealText(session.circuit.*p.member);
    text += '\n';
  }
  for (const WindowSession& window : session.windows) {
    // Written for every window, so that one without settings is reopened too. Window names must
    // differ, since a second line with the same key would make ParseSession refuse the file.
    text += window.name + ".open=yes\n";
    for (const auto& [key, value] : window.settings) {
      // A session that was read may hold "open" as a setting; writing it again would repeat the
      // key.
      if (key == "open") continue;
      text += window.name + "." + key + "=" + value + "\n";
    }
  }
  return text;
}

Session ParseSession(std::string_view bytes) {
  if (bytes.size() > kMaxSessionFileBytes)
    throw SessionError("Arquivo de sessão grande demais (mais de 64 KiB)");
  Session session;
  // Marks the circuit values met, indexed by Param, so that a missing one is reported instead of
  // keeping its initial value.
  bool given[kParamCount] = {};
  std::vector<std::string> seen;
  std::size_t number = 0;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    // Without a final LF the rest of the text is the last line; with one, no empty line is counted
    // after it.
    bytes = end == std::string_view::npos ? std::string_view() : bytes.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Counted before blank lines and comments are skipped, so messages give the line number an
    // editor shows.
    ++number;
    if (number == 1) {
      const std::string_view prefix = kSessionFormat;
      // The blank after the name is required, so "chua-session2" is not taken for this format with
      // another version.
      if (line.substr(0, prefix.size()) != prefix || line.size() <= prefix.size() ||
          line[prefix.size()] != ' ')
        throw SessionError("Não é um arquivo de sessão: a primeira linha deve ser \"" +
                           FormatLine() + "\"");
      const std::string_view version = line.substr(prefix.size() + 1);
      // Compared as text, so "01" or "1" followed by a blank is refused as well.
      if (version != std::to_string(kSessionVersion))
        throw SessionError("Versão de sessão não suportada: \"" +
                           std::string(version.substr(0, 20)) + "\" (este programa lê a " +
                           std::to_string(kSessionVersion) + ")");
      continue;
    }
    if (line.empty() || line.front() == '#') continue;
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) Fail(number, "falta \"=\" em", line);
    const std::string_view key = line.substr(0, equals);
    const std::string_view value = line.substr(equals + 1);
    // The whole key is compared, so "section.transient" and "diagram.transient" may both stand.
    if (std::find(seen.begin(), seen.end(), key) != seen.end()) Fail(number, "chave repetida", key);
    seen.emplace_back(key);

    if (key.substr(0, kCircuitPrefix.size()) == kCircuitPrefix) {
      const std::optional<Param> param = ParamNamed(key.substr(kCircuitPrefix.size()));
      if (!param) Fail(number, "chave desconhecida", key);
      const std::optional<long double> v = RealOf(value);
      if (!v) Fail(number, "valor inválido", line);
      ValueOf(session.circuit, *param) = *v;
      given[static_cast<std::size_t>(*param)] = true;
      continue;
    }
    const std::size_t dot = key.find('.');
    const std::string_view windowName = key.substr(0, dot);
    const auto schema = std::find_if(std::begin(kWindows), std::end(kWindows),
                                     [&](const WindowSchema& w) { return w.name == windowName; });
    // The test for a dot is needed besides the lookup: a bare "section" would find its window,
    // since substr then returns the whole key.
    if (dot == std::string_view::npos || schema == std::end(kWindows))
      Fail(number, "chave desconhecida", key);
    const std::string_view settingName = key.substr(dot + 1);
    const auto setting = std::find_if(schema->keys.begin(), schema->keys.end(),
                                      [&](const SettingKey& k) { return k.name == settingName; });
    if (setting == schema->keys.end()) Fail(number, "chave desconhecida", key);
    if (!Fits(*setting, value)) Fail(number, "valor inválido", line);
    auto window = std::find_if(session.windows.begin(), session.windows.end(),
                               [&](const WindowSession& w) { return w.name == windowName; });
    if (window == session.windows.end()) {
      session.windows.push_back({std::string(windowName), {}});
      // Taken again because push_back may move the windows and invalidate the iterator.
      window = session.windows.end() - 1;
    }
    window->Set(settingName, std::string(value));
  }
  // Only a text of no bytes gets here with zero; a lone LF already failed as a wrong first line.
  if (number == 0) throw SessionError("Não é um arquivo de sessão: o arquivo está vazio");
  for (const ParamInfo& p : kParams)
    if (!given[static_cast<std::size_t>(p.id)])
      throw SessionError("Sessão inválida: falta o valor \"" + std::string(kCircuitPrefix) +
                         std::string(p.name) + "\"");
  return session;
}

Session ReadSessionFile(const std::string& path) {
  Descriptor file = OpenRegularFile(path);
  // One byte past the limit lets ParseSession tell a file of exactly 65536 bytes, which it
  // accepts, from a longer one, which arrives as 65537 bytes and is refused.
  const std::string bytes = ReadAtMost(file.get(), kMaxSessionFileBytes + 1, path);
  if (const int error = file.Close()) ThrowFileError(error, path);
  return ParseSession(bytes);
}

void WriteSessionFile(const std::string& path, const Session& session) {
  // The whole text is built before WriteWholeFile is called, so a failure while building it leaves
  // the file untouched.
  WriteWholeFile(path, SessionText(session));
}

}  // namespace chua
