#include "foundation/platform/first_frame.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <qcoro/qcorosignal.h>

namespace kelvra {
namespace {

// Waiters await the opening timer's one timeout, so they resume from the event loop.
struct FirstFrameGate {
    QPointer<QObject> owner;
    QTimer *opening = nullptr;
    QTimer *longest = nullptr;
    bool held = false;

    void open()
    {
        if (!held)
            return;
        held = false;
        longest->stop();
        opening->start(0);
    }
};

// The timers live as long as the application object.
FirstFrameGate &firstFrameGate()
{
    static FirstFrameGate gate;
    if (!gate.owner) {
        gate.owner = new QObject(QCoreApplication::instance());
        gate.opening = new QTimer(gate.owner);
        gate.opening->setSingleShot(true);
        gate.longest = new QTimer(gate.owner);
        gate.longest->setSingleShot(true);
        QObject::connect(gate.longest, &QTimer::timeout, gate.owner,
                         [] { firstFrameGate().open(); });
        gate.held = false;
    }
    return gate;
}

} // namespace

void holdUntilFirstFrame()
{
    FirstFrameGate &gate = firstFrameGate();
    gate.held = true;
    gate.longest->start(kFirstFrameLongestHold);
}

void firstFrameDrawn()
{
    firstFrameGate().open();
}

bool isFirstFrameDrawn()
{
    return !firstFrameGate().held;
}

QCoro::Task<> afterFirstFrame()
{
    FirstFrameGate &gate = firstFrameGate();
    if (!gate.held)
        co_return;
    QPointer<QTimer> opening = gate.opening;
    co_await qCoro(opening.data(), &QTimer::timeout);
}

} // namespace kelvra
