// The shard reader and merge on any bytes: a refusal names a shard, an accepted set merges to
// rows that merge again to the same bytes, and a file reads as its bytes do.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/Property.h"
#include "io/FileError.h"
#include "io/Quoted.h"
#include "io/ShardFile.h"

namespace chua::fuzz {
namespace {

// The input's shards: its parts between record separators (byte 30), at most eight.
std::vector<ShardText> ShardsOf(std::string_view bytes) {
  std::vector<ShardText> shards;
  std::size_t begin = 0;
  while (true) {
    const std::size_t end = bytes.find('\x1e', begin);
    shards.push_back(
        {"shard-" + std::to_string(shards.size()), std::string(bytes.substr(begin, end - begin))});
    if (end == std::string_view::npos || shards.size() >= 8) break;
    begin = end + 1;
  }
  return shards;
}

struct Outcome {
  std::optional<std::string> merged;
  std::string error;  // the MergeError's text when nothing merged
};

Outcome Merge(const std::vector<ShardText>& shards) {
  Outcome o;
  try {
    o.merged = MergeShards(shards);
  } catch (const MergeError& e) {
    o.error = e.what();
  }
  return o;
}

bool NamesAShard(const std::string& message, const std::vector<ShardText>& shards) {
  if (message.rfind("shard ", 0) == 0) return true;  // "shard K/N is missing", by its K/N
  return std::any_of(shards.begin(), shards.end(), [&](const ShardText& s) {
    return message.find(Quoted(s.name)) != std::string::npos;
  });
}

// One scratch file for the whole run, in the temporary folder.
const std::string& ScratchPath() {
  static const std::string path = (std::filesystem::temp_directory_path() /
                                   ("shard-merge-fuzzer-" + std::to_string(::getpid()) + ".csv"))
                                      .string();
  static const bool removed = std::atexit([] { std::remove(path.c_str()); }) == 0;
  (void)removed;
  return path;
}

void Check(std::string_view bytes) {
  const std::vector<ShardText> shards = ShardsOf(bytes);
  const std::vector<ShardText> before = shards;
  const Outcome outcome = Merge(shards);
  Require(shards.size() == before.size() && std::equal(shards.begin(), shards.end(), before.begin(),
                                                       [](const ShardText& a, const ShardText& b) {
                                                         return a.name == b.name &&
                                                                a.text == b.text;
                                                       }),
          "merging changes no shard", bytes);
  if (!outcome.merged)
    Require(NamesAShard(outcome.error, shards), "a refusal names the shard", bytes);

  // The first shard from a file reads as its bytes do, or is too large for its run to merge.
  {
    std::ofstream out(ScratchPath(), std::ios::binary | std::ios::trunc);
    out.write(shards.front().text.data(), static_cast<std::streamsize>(shards.front().text.size()));
  }
  try {
    const ShardText read = ReadShardFile(ScratchPath());
    Require(read.text == shards.front().text, "a shard file reads as its bytes", bytes);
  } catch (const MergeError&) {
    Require(!outcome.merged, "a shard too large to read does not merge from memory", bytes);
  } catch (const FileError& e) {
    Require(false, "a regular shard file is read", e.what());
  }

  // The same set in the other order gives the same answer.
  std::vector<ShardText> reversed(shards.rbegin(), shards.rend());
  const Outcome again = Merge(reversed);
  Require(again.merged.has_value() == outcome.merged.has_value(),
          "the order of the shards changes nothing", bytes);
  if (!outcome.merged) return;
  Require(*again.merged == *outcome.merged, "the order of the shards changes nothing", bytes);

  // The merged rows are the whole run's: as the one shard 0/1 of that run they merge to
  // themselves.
  const std::string& first = shards.front().text;
  const std::size_t colon = first.find(": ");
  const std::string description = first.substr(colon + 2, first.find('\n') - colon - 2);
  const std::string whole = ShardOpening(0, 1, description) + *outcome.merged + ShardClosing(0, 1);
  const Outcome remerged = Merge({{"whole", whole}});
  Require(remerged.merged && *remerged.merged == *outcome.merged,
          "merged rows merge again to the same bytes", whole);
}

}  // namespace
}  // namespace chua::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  chua::fuzz::Check(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
