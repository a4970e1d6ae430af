#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <string>

#include "controls/WorkerThread.h"
#include "io/OutputFile.h"
#include "model/CircuitParams.h"
#include "model/Method.h"
#include "model/RunControl.h"

namespace chua {

// How a data export ended: its run's end, the run's fault (the file then holds the rows up to
// it), or a file error (the file's target then stays as it was).
struct ExportResult {
  RunEnd end = RunEnd::finished;
  QString fault;
  QString fileError;
};

// Writes a run as chua-sim run --header --every N writes it, on a worker thread, into `file`
// (whose target was checked when it was opened). The file is committed when the run
// finishes, stops on request or faults: it is then a whole CSV of what was computed. The
// window polls Finished() and then takes the result.
class DataExportJob {
 public:
  DataExportJob(const CircuitParams& p, Method method, std::uint64_t every,
                std::unique_ptr<OutputFile> file);

  void Stop() noexcept { worker_.Stop(); }
  bool Finished() const noexcept { return worker_.Finished(); }
  void Wait() { worker_.Wait(); }
  // The result, once Wait() has returned.
  ExportResult TakeResult() { return std::move(result_); }
  double Fraction() const noexcept { return worker_.Fraction(); }

 private:
  void Run(const CircuitParams& p, Method method, std::uint64_t every, const RunControl& control);

  std::unique_ptr<OutputFile> file_;
  ExportResult result_;
  WorkerThread worker_;  // last: it starts once the rest exists, and ends before it goes
};

// The same, at once on the calling thread; throws FileError, and returns the run's fault.
ExportResult ExportRunData(const CircuitParams& p, Method method, std::uint64_t every,
                           OutputFile& file, const RunControl& control = {});

}  // namespace chua
