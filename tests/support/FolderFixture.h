#pragma once

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>

namespace chua::test {

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// What stands at each name of a folder: its kind and permission bits, a link's text, a
// regular file's bytes (nothing else is ever opened).
inline std::map<std::string, std::string> Listing(const std::string& folder) {
  std::map<std::string, std::string> entries;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    struct stat st;
    const std::string path = entry.path().string();
    if (::lstat(path.c_str(), &st) != 0) continue;
    std::string seen = std::to_string(st.st_mode) + " " + std::to_string(st.st_uid) + " ";
    if (S_ISLNK(st.st_mode))
      seen += std::filesystem::read_symlink(entry.path()).string();
    else if (S_ISREG(st.st_mode))
      seen += std::to_string(st.st_size) + " " + (st.st_size < (1 << 20) ? ReadBytes(path) : "");
    entries[entry.path().filename().string()] = seen;
  }
  return entries;
}

// Runs `action` in a child process (so that limits and signals set there stay there, and a
// hang ends after `seconds`) and returns the text it returned, "killed by signal N" or
// "child failed".
inline std::string InChild(const std::function<std::string()>& action, unsigned seconds = 20) {
  int channel[2];
  if (::pipe(channel) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(channel[0]);
    ::alarm(seconds);
    const std::string text = action();
    const ssize_t written = ::write(channel[1], text.data(), text.size());
    ::_exit(written == static_cast<ssize_t>(text.size()) ? 0 : 1);
  }
  ::close(channel[1]);
  std::string text;
  char buffer[256];
  for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  ::close(channel[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "child failed";
  return text;
}

// A fresh folder per test, and a second one (for what links point to, say); both are removed
// with everything in them. The tests of files derive their fixtures from it.
class FolderFixture : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = NewFolder();
    other_ = NewFolder();
  }
  void TearDown() override {
    std::filesystem::remove_all(folder_);
    std::filesystem::remove_all(other_);
  }

  static std::string NewFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "chua-file-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    return pattern;
  }

  std::string Path(const std::string& name) const { return folder_ + "/" + name; }
  std::string Other(const std::string& name) const { return other_ + "/" + name; }

  std::string folder_;
  std::string other_;
};

}  // namespace chua::test
