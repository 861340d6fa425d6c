#pragma once
// Whether a backend can be reached: HEAD to each base address in turn on a client of its own
// (no session headers, no interceptors). Any HTTP answer, whatever its status, means reachable.

#include <QtCore/QList>
#include <QtCore/QUrl>
#include <qcoro/qcorotask.h>

#include <chrono>

namespace kelvra {

class Clock;

class HeadProbe {
public:
    static constexpr std::chrono::milliseconds kTimeout{5'000};

    // Targets in order, a repeated address probed once; empty ones are skipped.
    HeadProbe(QList<QUrl> targets, Clock &clock);

    const QList<QUrl> &targets() const { return m_targets; }

    // True at the first target that answers; false when none does.
    QCoro::Task<bool> run() const;

private:
    QList<QUrl> m_targets;
    Clock &m_clock;
};

} // namespace kelvra
