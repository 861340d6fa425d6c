#pragma once
// Whether a backend can be reached: HEAD to each base address in turn on a client of its own
// (no session headers, no interceptors). Any HTTP answer, whatever its status, means reachable.

#include <QtCore/QList>
#include <QtCore/QUrl>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>

namespace kelvra {

class Clock;

class HeadProbe {
public:
    static constexpr std::chrono::milliseconds kTimeout{5'000};

    // Targets in order, a repeated address probed once; empty ones are skipped.
    HeadProbe(QList<QUrl> targets, Clock &clock);

    const QList<QUrl> &targets() const { return m_targets; }

    // True at the first target that answers; false when none does, or once stopped.
    QCoro::Task<bool> run() const;
    // Its owner is going: a run under way ends at the answer it waits for, trying no further
    // target, as the clock it would time them on may be gone.
    void stop() { *m_stopped = true; }

private:
    QList<QUrl> m_targets;
    Clock &m_clock;
    std::shared_ptr<bool> m_stopped = std::make_shared<bool>(false);
};

} // namespace kelvra
