#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace chua {

// A shard's output is the CSV that its part of the work gives, between a first line
//   # chua-sim shard K/N: DESCRIPTION
// (DESCRIPTION names the command, its circuit and every setting that shapes the result) and
// a last line
//   # end of shard K/N
// written only when the shard's work finished.
std::string ShardOpening(std::uint64_t k, std::uint64_t n, std::string_view description);
std::string ShardClosing(std::uint64_t k, std::uint64_t n);

// Why a set of shards cannot be merged; the message names the file.
class MergeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ShardText {
  std::string name;  // for messages
  std::string text;
};

// The CSV of the whole work: the shards' common header line, then their rows in the order
// of K. Every shard of 0..N−1 must be there once, complete, with one description and header,
// and hold exactly the rows its part of the run gives: as many as its items (for a diagram's
// samples, k = 0, 1, ... of each value, at most its periods: fewer only where a value faulted),
// of the values the description names, every field as the program writes it. A refusal names
// the file and, for a row, its line.
std::string MergeShards(const std::vector<ShardText>& shards);

// The shard file at `path`, read without waiting (only a regular file: a folder, pipe or
// device is refused unopened with "Is a directory", "Is a named pipe", ...) and never beyond
// the size its first line's run allows. Throws FileError with the reason, MergeError for a
// file larger than its run's rows can be.
ShardText ReadShardFile(const std::string& path);

}  // namespace chua
