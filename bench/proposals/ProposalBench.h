#pragma once
// What the proposal benchmarks share: the median of a few runs, and one process per backend.
#include <functional>

class QCoreApplication;

namespace bench {

// The median, in milliseconds, of that many runs of the work.
double medianMs(int runs, const std::function<void()>& work);

// The benchmark's main after the application object is made: "[runs]" (7 without) measured on
// SQLite and then on PostgreSQL, each in a process of its own, since the test database
// environment is set once per process. In that process: the environment set and measure(runs)
// called, or "skipped" and the reason printed when the backend is not there.
int onEachBackend(const QCoreApplication& app, const std::function<int(int runs)>& measure);

// The whole main of a benchmark that opens windows: its own folders, the offscreen platform
// unless another is set, U.S. formats, then onEachBackend(measure).
int windowsMain(int argc, char** argv, const std::function<int(int runs)>& measure);

} // namespace bench
