#pragma once
// What the pages that sign in to the authentication service on their own share: the reading
// of a failed step into the parts their error texts are made of, and the central sign-out of
// a session that only such a page held. Those sessions live in the page's memory alone.

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

class KelvraAuthApi;

// A failed step, read once.
struct AccountStepFailure {
    // The failure is, or as a request failure carries, an error of the 401/403/404/422/429
    // family: its message and, when the server named fields, their messages in its order.
    std::optional<QString> familyMessage;
    QStringList fieldMessages;
    // A request that was sent and failed, refused or not.
    bool isRequest = false;
    // The refusal's status, when an answer arrived.
    std::optional<int> status;
    // The answer's text member "message", when its body is an object with one.
    std::optional<QString> answerMessage;
    // An answer of the wrong shape, or a step refused before anything was sent.
    std::optional<QString> formatMessage;

    static AccountStepFailure read(std::exception_ptr failure);
};

// The steps of such a page, one at a time: busy while a step runs, the error and information
// texts cleared as one starts. The page's state may go while a step is under way; a failure
// then reaches nobody.
class OwnAccountSteps : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    const std::optional<QString> &error() const { return m_error; }
    const std::optional<QString> &information() const { return m_information; }
    bool isBusy() const { return m_busy; }

Q_SIGNALS:
    void changed();

protected:
    using Step = std::function<QCoro::Task<>()>;
    // Does nothing while another step runs.
    QCoro::Task<> run(Step step);
    // A failed step, while the state still exists.
    virtual void stepFailed(std::exception_ptr failure) = 0;

    std::optional<QString> m_error;
    std::optional<QString> m_information;

private:
    bool m_busy = false;
};

// Ends the session of `accessToken` on the service. A request that fails is written to the
// log as `logPrefix` + what failed + " (" + the status + ")."; other failures pass through.
QCoro::Task<> endTemporarySession(std::shared_ptr<KelvraAuthApi> api, QString accessToken,
                                  QString logPrefix);

} // namespace kelvra
