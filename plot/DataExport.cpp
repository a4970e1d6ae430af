/*
 * Writes a run's CSV through an OutputFile, either on the calling thread or on a job's worker.
 * ExportRunData streams the header and rows and returns a run fault as text, while a FileError
 * leaves it as an exception, which DataExportJob::Run turns into text because it runs on the
 * worker.
 */
#include "plot/DataExport.h"

#include <stdexcept>
#include <string_view>

#include "io/FileError.h"
#include "io/RunCsv.h"

namespace chua {

ExportResult ExportRunData(const CircuitParams& p, Method method, std::uint64_t every,
                           OutputFile& file, const RunControl& control) {
  ExportResult result;
  file.Write(RunCsvHeader(p, method, every));
  try {
    result.end =
        WriteRunCsv(p, method, every, control, [&](std::string_view line) { file.Write(line); });
  } catch (const FileError&) {
    // Passed on so that Commit is skipped; the handler below would record it as a run fault and
    // commit.
    throw;
  } catch (const std::runtime_error& fault) {
    result.fault = QString::fromUtf8(fault.what());
  }
  // Reached after a finish, a stop and a run fault alike.
  file.Commit();
  return result;
}

DataExportJob::DataExportJob(const CircuitParams& p, Method method, std::uint64_t every,
                             std::unique_ptr<OutputFile> file)
    : file_(std::move(file)), worker_([this, p, method, every](const RunControl& control) {
        Run(p, method, every, control);
      }) {}

void DataExportJob::Run(const CircuitParams& p, Method method, std::uint64_t every,
                        const RunControl& control) {
  try {
    result_ = ExportRunData(p, method, every, *file_, control);
  } catch (const FileError& error) {
    result_.fileError = QString::fromUtf8(error.what());
  }
  // Uncommitted, it removes its temporary file here, on the worker.
  file_.reset();
}

}  // namespace chua
