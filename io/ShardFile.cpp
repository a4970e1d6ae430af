/*
 * Wraps a shard's CSV between an opening and a closing line, and joins finished shards back into
 * one CSV. MergeShards parses each text into views, compares it with the first shard, files it in
 * a map by K, then walks 0..N−1 for gaps before it joins the rows. A malformed text, mismatch,
 * duplicate or gap throws MergeError, so no partial result is returned.
 */
#include "io/ShardFile.h"

#include <charconv>
#include <map>

#include "io/Quoted.h"

namespace chua {
namespace {

constexpr std::string_view kOpening = "# chua-sim shard ";
constexpr std::string_view kClosing = "# end of shard ";

// The views point into the ShardText that was parsed, which must outlive them.
struct Shard {
  std::uint64_t k = 0, n = 0;
  std::string_view description, header, rows;
};

// "K/N" at the start of `text`; the rest is left in `text`.
bool ReadFraction(std::string_view& text, std::uint64_t& k, std::uint64_t& n) {
  // from_chars accepts no plus sign or leading space here. From "3/8: run" this reads k = 3 and n
  // = 8 and leaves ": run"; n = 0 or k >= n is refused.
  const char* end = text.data() + text.size();
  auto a = std::from_chars(text.data(), end, k);
  if (a.ec != std::errc() || a.ptr == end || *a.ptr != '/') return false;
  auto b = std::from_chars(a.ptr + 1, end, n);
  if (b.ec != std::errc() || n == 0 || k >= n) return false;
  text.remove_prefix(static_cast<std::size_t>(b.ptr - text.data()));
  return true;
}

Shard Parse(const ShardText& file) {
  const std::string_view text = file.text;
  auto fail = [&](const std::string& why) { return MergeError(Quoted(file.name) + " " + why); };
  const std::size_t firstEnd = text.find('\n');
  if (firstEnd == std::string_view::npos || text.substr(0, kOpening.size()) != kOpening)
    throw fail("is not a shard output (its first line is not '# chua-sim shard K/N: ...')");
  Shard s;
  std::string_view opening = text.substr(kOpening.size(), firstEnd - kOpening.size());
  if (!ReadFraction(opening, s.k, s.n) || opening.substr(0, 2) != ": ")
    throw fail("has a malformed first line");
  s.description = opening.substr(2);
  const std::size_t headerEnd = text.find('\n', firstEnd + 1);
  if (headerEnd == std::string_view::npos) throw fail("ends before its CSV header");
  // The length takes in the newline: with firstEnd 30 and headerEnd 50, the header is bytes 31 to
  // 50.
  s.header = text.substr(firstEnd + 1, headerEnd - firstEnd);
  // Rebuilt from the opening line's K and N, so another shard's closing line counts as incomplete
  // too.
  const std::string closing = ShardClosing(s.k, s.n);
  if (text.size() < closing.size() + headerEnd + 1 ||
      text.substr(text.size() - closing.size()) != closing)
    throw fail("is incomplete: its shard's work did not finish");
  // Empty when the closing line directly follows the header.
  s.rows = text.substr(headerEnd + 1, text.size() - closing.size() - headerEnd - 1);
  return s;
}

}  // namespace

std::string ShardOpening(std::uint64_t k, std::uint64_t n, std::string_view description) {
  return std::string(kOpening) + std::to_string(k) + "/" + std::to_string(n) + ": " +
         std::string(description) + "\n";
}

std::string ShardClosing(std::uint64_t k, std::uint64_t n) {
  return std::string(kClosing) + std::to_string(k) + "/" + std::to_string(n) + "\n";
}

std::string MergeShards(const std::vector<ShardText>& shards) {
  if (shards.empty()) throw MergeError("no shard to merge");
  std::map<std::uint64_t, Shard> byK;
  const Shard first = Parse(shards.front());
  for (const ShardText& file : shards) {
    Shard s = Parse(file);
    if (s.n != first.n || s.description != first.description)
      throw MergeError(Quoted(file.name) + " belongs to another run than " +
                       Quoted(shards.front().name));
    if (s.header != first.header)
      throw MergeError(Quoted(file.name) + " has another CSV header than " +
                       Quoted(shards.front().name));
    // emplace keeps the first shard with a given K and reports false for a second.
    if (!byK.emplace(s.k, s).second)
      throw MergeError("shard " + std::to_string(s.k) + "/" + std::to_string(s.n) +
                       " is given twice (" + Quoted(file.name) + ")");
  }
  for (std::uint64_t k = 0; k < first.n; ++k)
    if (!byK.contains(k))
      throw MergeError("shard " + std::to_string(k) + "/" + std::to_string(first.n) +
                       " is missing");
  std::string merged(first.header);
  // The map iterates by ascending K, whatever order the files were given in.
  for (const auto& [k, s] : byK) merged.append(s.rows);
  return merged;
}

}  // namespace chua
