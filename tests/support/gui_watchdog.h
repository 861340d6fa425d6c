#pragma once
// Watches the GUI thread for stalls, for tests that must show the program never freezes: a
// thread of its own posts a ping to the GUI thread's event loop every few milliseconds and
// measures how late each one is answered. A ping answered later than the threshold is a stall;
// it carries the phase the test named last and, on Linux, the GUI thread's own functions
// sampled while it was stalled (the program's frames of a few backtraces), so a failure says
// what was running.
//
// Made and destroyed on the GUI thread; stalls() may be read at any time.

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <chrono>
#include <mutex>
#include <optional>
#include <thread>

namespace kelvra::test {

class GuiWatchdog {
public:
    struct Stall {
        std::chrono::milliseconds duration{0};
        // Since the watchdog started.
        std::chrono::milliseconds startedAt{0};
        QString phase;
        // The program's innermost frames of each sample, outermost last, one sample a line.
        QStringList samples;
    };

    explicit GuiWatchdog(std::chrono::milliseconds threshold,
                         std::chrono::milliseconds interval = std::chrono::milliseconds(5));
    ~GuiWatchdog();
    GuiWatchdog(const GuiWatchdog &) = delete;
    GuiWatchdog &operator=(const GuiWatchdog &) = delete;

    // Names what the test does from now on; stalls that begin after it carry the name.
    void setPhase(const QString &phase);
    QList<Stall> stalls() const;
    // Every stall, one a paragraph: duration, phase, start and samples.
    QString report() const;
    // The longest wait of any ping, stalls or not.
    std::chrono::milliseconds longestWait() const;
    // The same since the last setPhase.
    std::chrono::milliseconds longestWaitInPhase() const;

    static QString describe(const Stall &stall);

private:
    using Clock = std::chrono::steady_clock;

    void watch();
    void answered(Clock::time_point sentAt);
    std::optional<QString> sampleGuiThread();

    const std::chrono::milliseconds m_threshold;
    const std::chrono::milliseconds m_interval;
    const Clock::time_point m_started = Clock::now();

    mutable std::mutex m_mutex;
    bool m_stopping = false;
    bool m_outstanding = false;
    QString m_phase;
    QList<Stall> m_stalls;
    QStringList m_pendingSamples;
    QString m_pendingPhase;
    std::chrono::milliseconds m_longest{0};
    std::chrono::milliseconds m_longestInPhase{0};

    // The GUI thread, for sampling its stack; 0 where sampling is not supported.
    unsigned long m_guiThread = 0;
    std::thread m_thread;
};

} // namespace kelvra::test
