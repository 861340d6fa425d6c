#pragma once
// The owner of tasks started without waiting. A screen, dialog, state holder or service keeps
// one as a member and starts its background work through it: the scope counts what still
// runs, logs a failure with the caller's tag instead of losing it, and ends with its owner.
//
// A started coroutine cannot be stopped from outside (QCoro runs it to its end), so ending
// means: the scope's token reads false from then on, and every task of the scope checks the
// token (or its owner's own life token or QPointer) after each await and goes no further.
// The count lives apart from the scope, so a task that ends after its owner touches nothing
// of it.

#include "foundation/utils/async/background_task.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <utility>

namespace kelvra {

class TaskScope {
public:
    // True while the scope is open; take it before an await and check it after.
    class Token {
    public:
        Token() = default;
        bool isOpen() const { return !m_open.expired(); }
        explicit operator bool() const { return isOpen(); }

    private:
        friend class TaskScope;
        explicit Token(std::weak_ptr<const bool> open)
            : m_open(std::move(open))
        {}
        std::weak_ptr<const bool> m_open;
    };

    TaskScope();
    // Ends the scope.
    ~TaskScope();
    TaskScope(const TaskScope &) = delete;
    TaskScope &operator=(const TaskScope &) = delete;

    template<typename T> void start(QCoro::Task<T> task, QString origin);

    Token token() const { return Token(m_open); }
    // Tasks started here that have not ended yet, those still finishing after the end
    // included.
    int running() const { return m_count->running; }
    bool isIdle() const { return running() == 0; }

    // Before the owner itself goes (a holder discarded by the container, a screen closing):
    // the token turns false at once. Tasks started afterwards are still counted and logged.
    void end() { m_open.reset(); }
    bool hasEnded() const { return !m_open; }

private:
    struct Count {
        int running = 0;
    };

    std::shared_ptr<Count> m_count = std::make_shared<Count>();
    std::shared_ptr<const bool> m_open = std::make_shared<const bool>(true);
};

template<typename T> void TaskScope::start(QCoro::Task<T> task, QString origin)
{
    ++m_count->running;
    detail::backgroundTaskStarted();
    [](QCoro::Task<T> running, QString tag, std::shared_ptr<Count> count) -> QCoro::Task<> {
        try {
            co_await std::move(running);
        } catch (...) {
            detail::reportBackgroundFailure(tag, std::current_exception());
        }
        --count->running;
        detail::backgroundTaskFinished();
    }(std::move(task), std::move(origin), m_count);
}

} // namespace kelvra
