#pragma once
// "Start without waiting": the task runs on; its failure is logged with the caller's tag
// instead of being lost. Use this rather than dropping a QCoro::Task on the floor.

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <utility>

namespace kelvra {

namespace detail {
void reportBackgroundFailure(const QString &origin, std::exception_ptr error);
void backgroundTaskStarted();
void backgroundTaskFinished();
} // namespace detail

// Number of background tasks still running (tests wait for it to reach zero).
int runningBackgroundTasks();

template<typename T>
void startDetached(QCoro::Task<T> task, QString origin)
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
