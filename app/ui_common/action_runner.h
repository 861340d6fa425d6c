#pragma once
// Runs a screen part's actions one at a time under one busy flag: a start while one runs does
// nothing; the flag is set before anything is awaited and cleared however the action ends.
// After the wait the part is checked: a part no longer shown gets no message and no
// follow-up. Otherwise a snack bar says "<label> succeeded" or "<label> failed: " and the
// error's text form. When the outcome is uncertain (a time-out, no answer, a 408 or 5xx) the
// failure offers "Retry", which runs the same action again: whatever request id the action
// holds goes out again unchanged.
//
//   ActionRunner(host): `host` is the part; its window carries the messages.
//   start(label, action, options): starts and returns at once; false when busy.
//   run(label, action, options): the same, awaited; true when the action succeeded.
//   hold(): for work that reports on its own, the flag held while the guard lives; none when
//     busy.

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace kelvra {

class SnackBar;
class TaskScope;

class ActionRunner : public QObject {
    Q_OBJECT
public:
    using Action = std::function<QCoro::Task<>()>;

    struct Options {
        // After the success message, while the part is still shown.
        std::function<void()> onSuccess;
        // Where the messages go, looked up before the wait (the window beneath a sheet the
        // success closes); the host when empty.
        QPointer<QWidget> messageAnchor;
    };

    class Hold {
    public:
        ~Hold();
        Hold(Hold &&other) noexcept;
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;
        Hold &operator=(Hold &&) = delete;

    private:
        friend class ActionRunner;
        explicit Hold(ActionRunner *runner);
        QPointer<ActionRunner> m_runner;
    };

    explicit ActionRunner(QWidget *host);
    ~ActionRunner() override;

    bool isBusy() const { return m_busy; }
    // Whether the part is still there and shown.
    bool isHostShown() const;
    QWidget *host() const { return m_host; }
    // The last message this runner showed, while it is up.
    SnackBar *lastMessage() const { return m_lastMessage; }

    bool start(QString label, Action action, Options options = {});
    QCoro::Task<bool> run(QString label, Action action, Options options = {});
    std::optional<Hold> hold();

Q_SIGNALS:
    void busyChanged(bool busy);

private:
    QCoro::Task<bool> runTask(QString label, Action action, Options options);
    void setBusy(bool busy);

    QPointer<QWidget> m_host;
    bool m_busy = false;
    QPointer<SnackBar> m_lastMessage;
    std::unique_ptr<TaskScope> m_tasks;
};

} // namespace kelvra
