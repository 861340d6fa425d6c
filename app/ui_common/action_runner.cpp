#include "ui_common/action_runner.h"

#include "data/api/uncertain_outcome.h"
#include "foundation/errors/exceptions.h"
#include "foundation/utils/async/task_scope.h"
#include "ui_common/snack_bar.h"

#include <QtWidgets/QWidget>

using namespace Qt::StringLiterals;

namespace kelvra {

ActionRunner::Hold::Hold(ActionRunner *runner)
    : m_runner(runner)
{
    m_runner->setBusy(true);
}

ActionRunner::Hold::Hold(Hold &&other) noexcept
    : m_runner(other.m_runner)
{
    other.m_runner.clear();
}

ActionRunner::Hold::~Hold()
{
    if (m_runner)
        m_runner->setBusy(false);
}

ActionRunner::ActionRunner(QWidget *host)
    : QObject(host)
    , m_host(host)
    , m_tasks(std::make_unique<TaskScope>())
{}

ActionRunner::~ActionRunner()
{
    m_tasks->end();
}

bool ActionRunner::isHostShown() const
{
    return m_host && m_host->isVisible();
}

void ActionRunner::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged(busy);
}

std::optional<ActionRunner::Hold> ActionRunner::hold()
{
    if (m_busy)
        return std::nullopt;
    return Hold(this);
}

bool ActionRunner::start(QString label, Action action, Options options)
{
    if (m_busy)
        return false;
    m_tasks->start(runTask(label, std::move(action), std::move(options)), u"[Actions] "_s + label);
    return true;
}

QCoro::Task<bool> ActionRunner::run(QString label, Action action, Options options)
{
    if (m_busy)
        co_return false;
    auto running = runTask(std::move(label), std::move(action), std::move(options));
    co_return co_await std::move(running);
}

QCoro::Task<bool> ActionRunner::runTask(QString label, Action action, Options options)
{
    // Set before the first wait, so a second press finds it.
    setBusy(true);
    const TaskScope::Token open = m_tasks->token();
    QPointer<QWidget> anchor = options.messageAnchor ? options.messageAnchor : m_host;
    std::exception_ptr failure;
    try {
        auto acting = action();
        co_await std::move(acting);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!open)
        co_return !failure;
    if (!isHostShown() || !anchor) {
        setBusy(false);
        co_return !failure;
    }
    if (failure) {
        SnackBarOptions message;
        if (isUncertainOutcome(failure)) {
            // The same action again: its request id goes with it.
            QPointer<ActionRunner> self(this);
            message.actionLabel = u"Retry"_s;
            message.persistUntilAction = true;
            message.onAction = [self, label, action, options] {
                if (self && self->isHostShown())
                    self->start(label, action, options);
            };
        }
        m_lastMessage = SnackBar::show(anchor, label + u" failed: "_s + failureTextForm(failure),
                                       std::move(message));
        setBusy(false);
        co_return false;
    }
    m_lastMessage = SnackBar::show(anchor, label + u" succeeded"_s);
    QPointer<ActionRunner> self(this);
    if (options.onSuccess)
        options.onSuccess();
    if (self)
        setBusy(false);
    co_return true;
}

} // namespace kelvra

#include "moc_action_runner.cpp"
