#pragma once
// Runs a callback while a network reply is finishing: Qt emits readChannelFinished just before
// finished in the same call, so a fake-clock timer fired from here falls due in the very turn
// in which the reply completes, after the answer is in but before anyone has seen it.

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QObject>
#include <QtCore/QSet>
#include <QtNetwork/QNetworkReply>

#include <functional>

namespace kelvra::test {

class ReplyFinishHook : public QObject {
public:
    explicit ReplyFinishHook(std::function<void()> onFinishing)
        : m_onFinishing(std::move(onFinishing))
    {
        // Every reply gets events (its start, the answer from the transfer thread) before it
        // finishes, so watching the application's events finds each one in time.
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~ReplyFinishHook() override { QCoreApplication::instance()->removeEventFilter(this); }

    int calls() const { return m_calls; }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *reply = qobject_cast<QNetworkReply *>(watched);
        if (reply && !m_hooked.contains(reply)) {
            m_hooked.insert(reply);
            connect(reply, &QNetworkReply::readChannelFinished, this, [this] {
                ++m_calls;
                m_onFinishing();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onFinishing;
    QSet<QObject *> m_hooked;
    int m_calls = 0;
};

} // namespace kelvra::test
