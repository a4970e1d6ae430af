#include "python/Compute.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>

namespace py = pybind11;

namespace chua::python {
namespace {

// How often the calling thread looks for a signal: a Ctrl-C is seen well within a second.
constexpr std::chrono::milliseconds kPoll{50};

// A Python exception taken out of the interpreter, to be raised later on the calling thread.
struct PendingError {
  PyObject* type = nullptr;
  PyObject* value = nullptr;
  PyObject* traceback = nullptr;

  bool Set() const { return type != nullptr; }
  void Fetch() { PyErr_Fetch(&type, &value, &traceback); }
  [[noreturn]] void Raise() {
    PyErr_Restore(type, value, traceback);
    throw py::error_already_set();
  }
};

// Hands `progress` the counts when they moved since `reported`; with the GIL held. False with
// the callable's exception in `error` when it raised one.
bool Report(const py::object& progress, const Progress& count, std::uint64_t& reported,
            PendingError& error) {
  const std::uint64_t done = count.Done();
  if (progress.is_none() || done == reported) return true;
  reported = done;
  try {
    progress(done, count.Total());
  } catch (py::error_already_set& e) {
    e.restore();
    error.Fetch();
    return false;
  }
  return true;
}

}  // namespace

void Compute(const py::object& progress, const std::function<void(const RunControl&)>& work) {
  StopFlag stop;
  Progress count;
  std::exception_ptr failure;
  std::mutex mutex;
  std::condition_variable finished;
  bool done = false;
  PendingError error;
  std::uint64_t reported = 0;
  {
    py::gil_scoped_release release;
    std::thread worker([&] {
      try {
        work(RunControl{&stop, &count});
      } catch (...) {
        failure = std::current_exception();
      }
      const std::lock_guard lock(mutex);
      done = true;
      finished.notify_one();
    });
    std::unique_lock lock(mutex);
    while (!finished.wait_for(lock, kPoll, [&] { return done; })) {
      if (stop.Requested()) continue;  // the first exception stands; the work is ending
      lock.unlock();
      {
        py::gil_scoped_acquire gil;
        if (PyErr_CheckSignals() != 0) {
          error.Fetch();
          stop.Request();
        } else if (!Report(progress, count, reported, error)) {
          stop.Request();
        }
      }
      lock.lock();
    }
    lock.unlock();
    worker.join();
  }
  if (error.Set()) error.Raise();
  if (failure) std::rethrow_exception(failure);
  if (!Report(progress, count, reported, error)) error.Raise();
}

}  // namespace chua::python
