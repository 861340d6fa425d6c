#pragma once
// Customer display test helpers: a scripted display window on a private multi-window
// facility, monitors for a machine with two screens, and running a task while a fake clock
// moves on.

#include "services/multi_window/multi_window_facility.h"
#include "support/fake_clock.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEventLoop>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace kelvra::test {

// Two 1920 x 1080 screens side by side, each with a 40-pixel task bar at the bottom.
inline QList<DisplayMonitor> twoScreenMonitors()
{
    return {DisplayMonitor{QPointF(0, 0), QSizeF(1920, 1080), QSizeF(1920, 1040)},
            DisplayMonitor{QPointF(1920, 0), QSizeF(1920, 1080), QSizeF(1920, 1040)}};
}

struct DisplayCall {
    QString method;
    Json argument;
};

// Windows the facility creates answer through `answer`; every call is recorded.
class ScriptedDisplayWindows {
public:
    using Answer =
        std::function<Json(qint64 windowId, const QString &method, const Json &argument)>;

    explicit ScriptedDisplayWindows(std::shared_ptr<MultiWindowFacility> facility)
        : m_facility(std::move(facility))
    {
        m_facility->setWindowFactory([this](MultiWindowFacility &owner, const WindowDefinition &d) {
            ++created;
            owner.attachWindow(d, [this, id = d.windowId] { hidden.push_back(id); });
            attachHandler(d.windowId);
        });
    }

    void attachHandler(qint64 windowId)
    {
        m_facility->setMethodHandler(windowId, [this, windowId](QString method, Json argument) {
            return handleScripted(this, windowId, std::move(method), std::move(argument));
        });
    }

    Answer answer = [](qint64, const QString &, const Json &) { return Json(true); };
    QList<DisplayCall> calls;
    QList<qint64> hidden;
    int created = 0;

    QStringList methods() const
    {
        QStringList out;
        for (const DisplayCall &call : calls)
            out << call.method;
        return out;
    }

private:
    static QCoro::Task<Json> handleScripted(ScriptedDisplayWindows *self, qint64 windowId,
                                            QString method, Json argument)
    {
        self->calls.push_back({method, argument});
        co_return self->answer(windowId, method, argument);
    }

    std::shared_ptr<MultiWindowFacility> m_facility;
};

// Runs the task to its end, moving the clock on by `step` whenever the event loop has nothing
// left to do. Fails after `limit` of fake time.
template<typename T = void>
T runOnFakeClock(QCoro::Task<T> task, FakeClock &clock,
                 std::chrono::milliseconds step = std::chrono::milliseconds(50),
                 std::chrono::milliseconds limit = std::chrono::seconds(120))
{
    bool done = false;
    std::exception_ptr error;
    using Stored = std::conditional_t<std::is_void_v<T>, bool, T>;
    std::optional<Stored> result;
    auto runner = [&]() -> QCoro::Task<> {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await std::move(task);
                result.emplace(true);
            } else {
                result.emplace(co_await std::move(task));
            }
        } catch (...) {
            error = std::current_exception();
        }
        done = true;
    };
    auto running = runner();
    std::chrono::milliseconds passed{0};
    while (!done) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (done)
            break;
        if (passed >= limit)
            throw std::runtime_error("task did not finish within the fake time limit");
        clock.advance(step);
        passed += step;
    }
    if (error)
        std::rethrow_exception(error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*result);
}

// Lets queued calls and deferred deletes run.
inline void settleEvents()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace kelvra::test
