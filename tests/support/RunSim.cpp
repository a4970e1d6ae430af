/*
 * Starts chua-sim as a child process and collects what it leaves behind. The child's two output
 * streams come back through pipes, which are read until both end or fail; after that the child is
 * waited for and its status decoded. Tests can also ask whether their arguments need drawing, so
 * as to skip when the build has none.
 */
#include "tests/support/RunSim.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <sstream>

namespace chua::test {

// Trims blanks at both ends first, so a final newline does not count as a line break: "notice\nbad
// value\n" gives "bad value", and all-blank text gives an empty string.
std::string SimResult::Message() const {
  const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  std::size_t begin = 0, end = err.size();
  while (begin < end && blank(err[begin])) ++begin;
  while (end > begin && blank(err[end - 1])) --end;
  const std::string text = err.substr(begin, end - begin);
  const std::size_t start = text.rfind('\n');
  return start == std::string::npos ? text : text.substr(start + 1);
}

SimResult RunSim(const std::vector<std::string>& args) {
  int out[2], err[2];
  if (::pipe(out) != 0 || ::pipe(err) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::dup2(err[1], STDERR_FILENO);
    for (int fd : {out[0], out[1], err[0], err[1]}) ::close(fd);
    std::vector<char*> argv;
    static char program[] = CHUA_SIM_PATH;
    argv.push_back(program);
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execv(program, argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  SimResult result;
  // Both pipes are drained together, so that a full one never stalls the child.
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  int open = 2;
  char buffer[1 << 16];
  while (open > 0) {
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        ::close(fds[i].fd);
        // poll skips a negative descriptor, so the finished pipe is left alone while the other is
        // still read.
        fds[i].fd = -1;
        --open;
      }
    }
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // A status of 127 can also mean that execv failed in the child.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

SimResult RunSim(std::string_view words) {
  std::vector<std::string> args;
  std::istringstream in{std::string(words)};
  for (std::string word; in >> word;) args.push_back(word);
  return RunSim(args);
}

bool SimDraws() { return CHUA_SIM_DRAWS; }

bool NeedsPictures(const std::vector<std::string>& args) {
  if (args.empty()) return false;
  if (args[0] == "plot" || args[0] == "save" || args[0] == "diode") return true;
  // Looks at every word, so an option's value that reads --png counts too.
  for (const std::string& a : args)
    if (a == "--png" || a == "--svg") return true;
  return false;
}

}  // namespace chua::test
