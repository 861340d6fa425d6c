#include "ui_common/show_modal.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtWidgets/QDialog>

#include <coroutine>
#include <memory>
#include <optional>

namespace kelvra {
namespace {

class DialogOutcome {
public:
    explicit DialogOutcome(QDialog *dialog)
    {
        auto state = m_state;
        state->finished = QObject::connect(dialog, &QDialog::finished,
                                           [state](int result) { settle(state, result); });
        state->destroyed = QObject::connect(dialog, &QObject::destroyed,
                                            [state] { settle(state, QDialog::Rejected); });
    }

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiter) noexcept
    {
        m_state->waiter = waiter;
        if (m_state->result)
            resumeLater(waiter);
    }
    int await_resume() const { return m_state->result.value_or(QDialog::Rejected); }

private:
    struct State {
        std::optional<int> result;
        std::coroutine_handle<> waiter;
        QMetaObject::Connection finished;
        QMetaObject::Connection destroyed;
    };

    static void settle(const std::shared_ptr<State> &state, int result)
    {
        if (state->result)
            return;
        state->result = result;
        QObject::disconnect(state->finished);
        QObject::disconnect(state->destroyed);
        if (state->waiter)
            resumeLater(state->waiter);
    }

    // QDialog::done() still emits accepted()/rejected() after finished(); resuming from the
    // event loop lets the caller delete the dialog safely.
    static void resumeLater(std::coroutine_handle<> waiter)
    {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [waiter] { waiter.resume(); }, Qt::QueuedConnection);
    }

    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace

QCoro::Task<int> showModal(QDialog *dialog)
{
    if (!dialog)
        co_return QDialog::Rejected;
    DialogOutcome outcome(dialog);
    dialog->open();
    co_return co_await outcome;
}

} // namespace kelvra
