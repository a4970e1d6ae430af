// Saving lets the kernel resolve every link, so that its protections apply: no save calls
// realpath, and readlink only on the process's own descriptors (/proc/self/fd/N, the name
// of a file already opened) or on a link's own descriptor (an empty name), whose text the
// check of shared folders reads, never a name. This executable replaces the C library's functions with
// recording ones to see it.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "io/CircuitFile.h"
#include "io/OutputFile.h"
#include "model/CircuitParams.h"
#include "tests/support/FolderFixture.h"

namespace {

std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

template <class Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

char* realpath(const char* __restrict path, char* __restrict resolved) noexcept {
  Calls().push_back(std::string("realpath ") + path);
  return Next<char* (*)(const char*, char*)>("realpath")(path, resolved);
}

char* canonicalize_file_name(const char* path) noexcept {
  Calls().push_back(std::string("realpath ") + path);
  return Next<char* (*)(const char*)>("canonicalize_file_name")(path);
}

ssize_t readlink(const char* __restrict path, char* __restrict buffer, size_t size) noexcept {
  Calls().push_back(std::string("readlink ") + path);
  return Next<ssize_t (*)(const char*, char*, size_t)>("readlink")(path, buffer, size);
}

ssize_t readlinkat(int folder, const char* __restrict path, char* __restrict buffer,
                   size_t size) noexcept {
  Calls().push_back(std::string("readlink ") + path);
  return Next<ssize_t (*)(int, const char*, char*, size_t)>("readlinkat")(folder, path, buffer,
                                                                          size);
}

// The checked forms that _FORTIFY_SOURCE substitutes.
char* __realpath_chk(const char* path, char* resolved, size_t) noexcept {
  return realpath(path, resolved);
}
ssize_t __readlink_chk(const char* path, char* buffer, size_t size, size_t) noexcept {
  return readlink(path, buffer, size);
}

}  // extern "C"

namespace chua {
namespace {

using test::WriteBytes;

class LinkResolutionTest : public test::FolderFixture {};

TEST_F(LinkResolutionTest, TheRecorderSeesTheLibrarysCalls) {
  // Without this the test below could pass for a recorder that records nothing.
  Calls().clear();
  std::filesystem::create_symlink("x", Path("link"));
  char resolved[PATH_MAX];
  ASSERT_NE(::realpath(folder_.c_str(), resolved), nullptr);
  char text[16];
  ASSERT_EQ(::readlink(Path("link").c_str(), text, sizeof text), 1);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"realpath " + folder_, "readlink " + Path("link")}));
}

TEST_F(LinkResolutionTest, SavingResolvesNoLinkItself) {
  WriteBytes(Other("real.cha"), "old");
  std::filesystem::create_symlink(Other("real.cha"), Other("middle.cha"));
  std::filesystem::create_symlink(Other("middle.cha"), Path("link.cha"));
  std::filesystem::create_symlink(other_, Path("folder"));
  std::filesystem::create_symlink("missing.cha", Path("dangling.cha"));
  WriteBytes(Path("plain.cha"), "old");

  Calls().clear();
  const CircuitFileValues values = CircuitFileValuesOf(CircuitParams{});
  for (const char* name : {"plain.cha", "new.cha", "link.cha", "folder/real.cha"})
    WriteCircuitFile(Path(name), values);
  EXPECT_THROW(WriteCircuitFile(Path("dangling.cha"), values), FileError);
  WriteWholeFile(Path("link.cha"), "rows");
  const std::vector<std::string> calls = Calls();

  // The links were written through all the same.
  EXPECT_EQ(test::ReadBytes(Other("real.cha")), "rows");
  for (const std::string& call : calls)
    EXPECT_TRUE(call.rfind("readlink /proc/self/fd/", 0) == 0 || call == "readlink ") << call;
}

}  // namespace
}  // namespace chua
