#pragma once
// Awaiting the event loop's next turn: what else the current turn does (more changes of the
// same choice) happens first.

#include <QtCore/QCoreApplication>
#include <QtCore/QMetaObject>

#include <coroutine>

namespace kelvra {

struct NextTurn {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) const
    {
        if (auto *app = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                app, [handle] { handle.resume(); }, Qt::QueuedConnection);
        else
            handle.resume();
    }
    void await_resume() const noexcept {}
};

inline NextTurn nextTurn()
{
    return {};
}

} // namespace kelvra
