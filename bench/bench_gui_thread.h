#pragma once
// What a benchmark's GUI thread did while it waited for an answer: the thread's own CPU time
// and its longest stretch of work between two sleeps in the event loop (CPU time, so a
// preempted thread does not count as busy). The wait itself sleeps
// in the event loop (QCoro::waitFor runs a QEventLoop that blocks in poll), so neither figure
// counts the waiting, only the work the GUI thread had to do.

#include <QtCore/QObject>
#include <QtCore/QThread>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <functional>

namespace kelvra::bench {

class GuiThreadMeter final : public QObject {
public:
    // Watches the calling thread's event dispatcher; that thread is the one measured.
    GuiThreadMeter();

    // From now on, until stop(): CPU time and blocks are added up.
    void start();
    void stop();

    // Counters per iteration: gui_cpu_ms (mean CPU of the GUI thread) and gui_block_ms (the
    // longest block seen in any iteration).
    void report(benchmark::State &state) const;

    double cpuMs() const { return double(m_cpuNs) / 1e6; }
    double longestBlockMs() const { return double(m_longestBlockNs) / 1e6; }

private:
    void aboutToBlock();

    bool m_running = false;
    std::int64_t m_cpuStartNs = 0;
    std::int64_t m_cpuNs = 0;
    std::int64_t m_blockStartNs = 0;
    std::int64_t m_longestBlockNs = 0;
};

// Serves a loopback backend from its own thread for as long as it lives, so its answers cost the
// GUI thread nothing; the backend comes back to the creating thread before it is destroyed.
// Routes are registered before, on the creating thread.
class BackendThread {
public:
    explicit BackendThread(QObject &backend);
    ~BackendThread();
    BackendThread(const BackendThread &) = delete;
    BackendThread &operator=(const BackendThread &) = delete;

private:
    QObject &m_backend;
    QThread m_thread;
};

// Runs the calling thread's events until `done()` holds or `limitMs` passed, sleeping in the
// event loop between events rather than polling.
void waitUntil(const std::function<bool()> &done, int limitMs = 10000);

// Bytes this process has handed to write() so far (the kernel's wchar); the database's writes
// are nearly all of it while a benchmark runs.
std::int64_t processBytesWritten();

} // namespace kelvra::bench
