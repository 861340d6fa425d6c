#pragma once
// Qt animations on a test's own time: while installed, every QPropertyAnimation and
// QVariantAnimation moves only when the test steps it, however busy the machine is.

#include <QtCore/QAbstractAnimation>
#include <QtCore/QCoreApplication>

#include <chrono>

namespace kelvra::test {

class ManualAnimationDriver : public QAnimationDriver {
public:
    ManualAnimationDriver() { install(); }

    qint64 elapsed() const override { return m_elapsedMs; }

    // Animations started since the last step join on the next event-loop turn; let them.
    void step(std::chrono::milliseconds by)
    {
        QCoreApplication::processEvents();
        m_elapsedMs += by.count();
        advance();
    }

private:
    qint64 m_elapsedMs = 0;
};

} // namespace kelvra::test
