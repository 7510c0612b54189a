#pragma once
// What the proposal benchmarks share: one process per backend, and the main of those that open windows.
#include <functional>

class QCoreApplication;

namespace bench {

// The benchmark's main after the application object is made: "[runs]" (7 without) measured on
// SQLite and then on PostgreSQL, each in a process of its own, since the test database
// environment is set once per process. In that process: the environment set and measure(runs)
// called, or "skipped" and the reason printed when the backend is not there.
int onEachBackend(const QCoreApplication& app, const std::function<int(int runs)>& measure);

// The whole main of a benchmark that opens windows: its own folders, the offscreen platform
// unless another is set, U.S. formats, then onEachBackend(measure).
int windowsMain(int argc, char** argv, const std::function<int(int runs)>& measure);

} // namespace bench
