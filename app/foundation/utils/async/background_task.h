#pragma once
// "Start without waiting" for a task that has no owner to end it. Work that belongs to a
// screen, holder or service is started through that owner's TaskScope (task_scope.h) instead.
// The one ownerless use: `firstWithin`, whose task deliberately runs on after its caller has
// gone on without it (a late answer still refreshes a cache), so it belongs to no caller.

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <exception>
#include <utility>

namespace kelvra {

namespace detail {
void reportBackgroundFailure(const QString &origin, std::exception_ptr error);
void backgroundTaskStarted();
void backgroundTaskFinished();
} // namespace detail

// Every task still running in the process, of every scope and of startDetached. For test
// teardown only, once the owners are gone; while an owner lives, wait on its scope.
int runningBackgroundTasks();

template<typename T> void startDetached(QCoro::Task<T> task, QString origin)
{
    detail::backgroundTaskStarted();
    [](QCoro::Task<T> t, QString tag) -> QCoro::Task<> {
        try {
            co_await std::move(t);
        } catch (...) {
            detail::reportBackgroundFailure(tag, std::current_exception());
        }
        detail::backgroundTaskFinished();
    }(std::move(task), std::move(origin));
}

} // namespace kelvra
