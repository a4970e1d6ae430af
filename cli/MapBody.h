#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analysis/Exponents.h"
#include "analysis/Sweep.h"
#include "cli/AnalysisCommands.h"
#include "cli/AnalysisOptions.h"
#include "cli/AnalysisOutput.h"
#include "cli/CommandOutput.h"
#include "cli/CommandRun.h"
#include "cli/CommandSupport.h"
#include "cli/Interrupt.h"
#include "cli/OrderedWriter.h"
#include "io/ShardFile.h"

namespace chua::cli {

// A CSV output of a map command, with the shard's first and last lines when it is one.
class MapOutput {
 public:
  MapOutput(const AnalysisOptions& o, std::string_view command, std::string_view part)
      : o_(o), command_(command), part_(part) {}
  bool Open(const std::string& path, std::FILE* out, std::string_view header,
            std::string& message) {
    if (!csv_.Open(path, out, message)) return false;
    if (o_.shards > 0)
      csv_.Write(ShardOpening(o_.shard, o_.shards, RunDescription(command_, part_, o_)));
    csv_.Write(header);
    return true;
  }
  void Write(std::string_view text) { csv_.Write(text); }
  bool Commit(bool finished, std::string& message) {
    if (o_.shards > 0 && finished) csv_.Write(ShardClosing(o_.shard, o_.shards));
    return csv_.Commit(message);
  }
  bool IsTerminal() const { return csv_.IsTerminal(); }

 private:
  const AnalysisOptions& o_;
  std::string_view command_, part_;
  CsvOutput csv_;
};

// What one map command's output holds besides its rows: a CSV part ("summary") of its own.
template <class Item>
struct MapPart {
  std::string_view name;  // in the shard's description
  const std::string* path;
  std::string_view columns;
  std::string (*row)(const Item&);
};

// What differs between the map commands; the body (MapCommand) is the same for all. `Item` is
// one value's or point's result: its index, fault and exponents.
template <class Item>
struct MapCommandParts {
  std::string_view command;
  std::optional<ItemRange> items;    // a shard's block; none: every item
  std::size_t block;                 // how many consecutive items the analysis hands on together
  std::vector<MapPart<Item>> parts;  // the rows first (the --output file), then the others
  std::function<std::string(const Item&)> where;   // "F=0.5 w=1", naming the item in a message
  std::function<void(const Item&)> keep;           // what the picture needs; null without one
  // Frees what only the rows needed, once they are text and no picture is drawn; may be null.
  std::function<void(Item&)> shed;
  std::function<bool(std::string& message)> draw;  // writes the pictures
  // Runs the analysis with Delivery::concurrent: the results come from the items' threads.
  std::function<RunEnd(const RunControl&, const std::function<void(Item)>&)> analyse;
};

// A finished item with its parts' texts (empty for a part not asked for), made on the item's
// own thread so that the rows' text is made in parallel, not by the writer alone.
template <class Item>
struct MapRows {
  Item item;
  std::vector<std::string> texts;
};

// The settings every map analysis takes from the options alike.
template <class Settings>
Settings MapSettings(const AnalysisOptions& o) {
  Settings settings;
  settings.section = o.section;
  settings.period = o.period;
  settings.threads = o.threads;
  return settings;
}

std::string FaultLine(std::string_view where, const std::string& fault);

// The body of every map command: the outputs opened and the pictures' targets checked before
// the work; the analysis in parallel, each result made text on its own thread and written in
// index order as they come; the
// pictures; then each faulting item on standard error and the note on unresolved exponents.
// The status: 130 when stopped, else 1 when an item faulted, else 0.
template <class Item>
int MapCommand(const AnalysisOptions& o, const MapCommandParts<Item>& m, std::FILE* out,
               std::FILE* err) {
  std::string message;
  // The rows always go somewhere (standard output without a name); the other parts only when
  // named.
  auto asked = [&](std::size_t i) { return i == 0 || !m.parts[i].path->empty(); };
  std::deque<MapOutput> outputs;  // they stay where they are made
  for (std::size_t i = 0; i < m.parts.size(); ++i) {
    const MapPart<Item>& part = m.parts[i];
    outputs.emplace_back(o, m.command, part.name);
    if (asked(i) && !outputs.back().Open(*part.path, out, part.columns, message))
      return Fail(err, message, 1);
  }
  CheckedTargets pictures;  // written after the work, checked before it
  if (!pictures.Check({&o.png, &o.svg}, message)) return Fail(err, message, 1);

  const bool picture = m.keep && (!o.png.empty() || !o.svg.empty());
  std::vector<std::string> faults;
  std::uint64_t written = 0, unresolved = 0;
  std::string firstUnresolved;
  Exponents::Unresolved why = Exponents::Unresolved::no;
  auto write = [&](MapRows<Item>& rows) {
    const Item& item = rows.item;
    ++written;
    for (std::size_t i = 0; i < m.parts.size(); ++i)
      if (asked(i)) outputs[i].Write(rows.texts[i]);
    if (!item.fault.empty()) faults.push_back(FaultLine(m.where(item), item.fault));
    if (item.exponents.unresolved != Exponents::Unresolved::no && unresolved++ == 0) {
      firstUnresolved = m.where(item);
      why = item.exponents.unresolved;
    }
    if (picture) m.keep(item);
  };
  OrderedWriter<MapRows<Item>> writer(m.items ? m.items->first : 0, write, m.block);

  CommandRun work;
  const RunEnd end = work.Run(err, !o.quiet && !outputs.front().IsTerminal(), "periods",
                              [&](const RunControl& control) {
                                return m.analyse(control, [&](Item item) {
                                  MapRows<Item> rows;
                                  rows.texts.resize(m.parts.size());
                                  for (std::size_t i = 0; i < m.parts.size(); ++i)
                                    if (asked(i)) rows.texts[i] = m.parts[i].row(item);
                                  if (!picture && m.shed) m.shed(item);
                                  const std::uint64_t index = item.index;
                                  rows.item = std::move(item);
                                  writer.Put(index, std::move(rows));
                                });
                              });
  writer.Finish();
  const bool finished = end == RunEnd::finished;
  for (std::size_t i = 0; i < m.parts.size(); ++i)
    if (asked(i) && !outputs[i].Commit(finished, message)) return Fail(err, message, 1);
  if (picture && !m.draw(message)) return Fail(err, message, 1);
  for (const std::string& fault : faults) Fail(err, fault, 1);
  if (unresolved > 0) Fail(err, UnresolvedNote(unresolved, written, firstUnresolved, why), 0);
  if (!finished) return Cancelled(err);
  return faults.empty() ? 0 : 1;
}

}  // namespace chua::cli
