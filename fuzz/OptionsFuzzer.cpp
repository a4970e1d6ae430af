// The command line of every chua-sim command, read by the command's own preamble: whatever the
// arguments, the command goes on silently, answers --help, or refuses with a message.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/CommandTable.h"
#include "fuzz/Property.h"
#include "io/Quoted.h"

namespace chua::fuzz {
namespace {

// What a stream received, read back after the call.
class CapturedStream {
 public:
  CapturedStream() : file_(open_memstream(&data_, &size_)) { Require(file_, "open_memstream"); }
  ~CapturedStream() {
    // The stream is closed before the buffer is freed, because fclose still flushes into it and
    // may move it; data_ then holds its final address.
    std::fclose(file_);
    std::free(data_);
  }
  // The stream writes to the addresses of this object's data_ and size_, so a copy would never see
  // updates, and both would close the same stream.
  CapturedStream(const CapturedStream&) = delete;
  CapturedStream& operator=(const CapturedStream&) = delete;
  std::FILE* get() const { return file_; }
  std::string text() {
    // data_ and size_ are only brought up to date by a flush or a close.
    std::fflush(file_);
    return std::string(data_, size_);
  }

 private:
  // Declared before file_, since members are initialised in declaration order and these
  // initialisers must run before open_memstream takes the addresses.
  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::FILE* file_;
};

struct Answer {
  // Empty when the preamble lets the command go on.
  std::optional<int> status;
  std::string out, err;
};

Answer Ask(const cli::CommandInfo& command, const cli::CommandArgs& args) {
  CapturedStream out, err;
  Answer a;
  a.status = command.preamble(args, out.get(), err.get());
  a.out = out.text();
  a.err = err.text();
  return a;
}

// Matches a whole argument at any position, so a word standing as another option's value counts
// too.
bool Contains(const cli::CommandArgs& args, std::string_view word) {
  for (const std::string& a : args)
    if (a == word) return true;
  return false;
}

// One line "chua-sim: <message>\n" with a message.
bool IsMessage(const std::string& err) {
  constexpr std::string_view kPrefix = "chua-sim: ";
  // The prefix has 10 characters, so at least 12 are needed: prefix, one character of message,
  // newline. The first newline must also be the last byte, which rules out a second line.
  return err.size() > kPrefix.size() + 1 && err.compare(0, kPrefix.size(), kPrefix) == 0 &&
         err.back() == '\n' && err.find('\n') == err.size() - 1;
}

std::string Shown(const cli::CommandInfo& command, const cli::CommandArgs& args) {
  // Brackets keep empty arguments visible: "--help" and "" after a command x read "x [--help] []".
  std::string text(command.name);
  for (const std::string& a : args) text += " [" + a + "]";
  return text;
}

// The row of `name` that the command takes, or null.
const cli::OptionInfo* Taken(const cli::CommandInfo& command, std::string_view name) {
  for (const cli::Accepted& a : command.line.options)
    if (a.name == name && name != "\n") return cli::OptionRow(a.name, a.variant);
  return nullptr;
}

// What the command's rows say of its first argument: an option it does not take is refused by
// name, and one it takes needs its values.
void CheckFirst(const cli::CommandInfo& command, const cli::CommandArgs& args, const Answer& a,
                const std::string& shown) {
  // Later arguments are left out, as they may be values of an earlier option. A bare "--" passes
  // this test and is looked up like any option.
  if (args.empty() || args[0].rfind("--", 0) != 0 || args[0] == "--help") return;
  const cli::OptionInfo* row = Taken(command, args[0]);
  if (row == nullptr) {
    // An empty status compares unequal to 2, so a command that went on breaks this property too.
    Require(a.status == 2 && a.err == "chua-sim: unknown option " + Quoted(args[0]) + "\n",
            "an option the command's rows do not hold is refused by name", shown);
  } else if (args.size() == 1 && row->values > 0) {
    const std::string needs(row->values == 1 ? "a value" : row->needs);
    Require(a.status == 2 && a.err == "chua-sim: " + args[0] + " needs " + needs + "\n",
            "an option without its values says what it needs", shown);
  }
}

void Check(const cli::CommandInfo& command, const cli::CommandArgs& args) {
  const Answer a = Ask(command, args);
  const std::string shown = Shown(command, args);
  CheckFirst(command, args, a, shown);
  if (!a.status) {
    Require(a.out.empty() && a.err.empty(), "an accepted command line prints nothing yet", shown);
  } else if (*a.status == 0) {
    Require(Contains(args, "--help") || Contains(args, "-h"), "status 0 only for --help", shown);
    Require(a.out.rfind("usage: chua-sim " + std::string(command.name), 0) == 0 && a.err.empty(),
            "--help prints the command's usage on standard output", shown);
  } else if (*a.status == 1) {
    Require(Contains(args, "--circuit"), "status 1 only for a circuit file that cannot be read",
            shown);
    Require(a.out.empty() && IsMessage(a.err), "a file error has its message", shown);
  } else {
    Require(*a.status == 2, "the preamble's status is 0, 1 or 2", shown);
    Require(a.out.empty() && IsMessage(a.err), "a refused option gives status 2 with a message",
            shown);
  }
  // A second call with fresh streams shows up any state the first one left behind.
  const Answer b = Ask(command, args);
  Require(b.status == a.status && b.out == a.out && b.err == a.err,
          "the same command line gets the same answer", shown);
}

}  // namespace
}  // namespace chua::fuzz

// The same arguments go to every command: the bytes "--help", NUL, "x" give two arguments, and
// empty input gives none. A broken property aborts in Require, so returning means all held.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const chua::cli::CommandArgs args =
      chua::fuzz::ArgumentsOf(std::string_view(reinterpret_cast<const char*>(data), size));
  for (const chua::cli::CommandInfo& command : chua::cli::Commands())
    chua::fuzz::Check(command, args);
  return 0;
}
