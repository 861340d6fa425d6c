#pragma once
// Whether a failed write may still have happened on the server. A time-out, no answer at
// all, a 408 or a 5xx leaves the outcome unknown: the caller offers to send the same
// request again (same Idempotency-Key), never "failed, start a new one". Every write that
// must not happen twice asks this one place.

#include "data/api/request_options.h"
#include "foundation/errors/exceptions.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <exception>
#include <functional>
#include <optional>
#include <utility>

namespace kelvra {

class RequestFailure;

// A 2xx answer to a write that cannot be read: a cut-off body, HTML from a captive portal, a
// wrong content type, a record of the wrong shape. The write may have happened, so this is
// an uncertain outcome like a time-out, never a refusal. Reads keep their own failures.
class UnreadableAnswerException : public AppException {
public:
    explicit UnreadableAnswerException(const QString &detail);

protected:
    // A kind of unreadable answer that has its own sentence and code.
    UnreadableAnswerException(QString message, QString code);
};

bool isUncertainOutcome(const RequestFailure &failure);
// Also reads the error family's time-out and server errors, for failures that were
// unwrapped on their way up, and an unreadable answer to a write. A null pointer, or
// anything else, is a certain outcome.
bool isUncertainOutcome(std::exception_ptr error);

// Whether a failed write keeps its key for the next attempt: an uncertain outcome, or a 429
// (the server put the write off; it refused nothing). Any other failure is a definite answer,
// after which the next attempt is a new write under a new key.
bool keepsWriteKey(const RequestFailure &failure);
bool keepsWriteKey(std::exception_ptr error);

// A fresh key for one write: made once per dialog or attempt and resent on every retry.
QString newIdempotencyKey();

inline constexpr const char *kIdempotencyKeyHeader = "Idempotency-Key";

// The Idempotency-Key of one write from its first attempt to its last. Only a body other than
// one the server refused for certain goes under a fresh key: nothing is held under the old key
// then, and the edited write must not be answered with that refusal again.
template<typename Body> class RetryKey {
public:
    using NewKey = std::function<QString()>;

    // `newKey` defaults to newIdempotencyKey.
    explicit RetryKey(NewKey newKey = {})
        : m_newKey(newKey ? std::move(newKey) : NewKey([] { return newIdempotencyKey(); }))
        , m_key(m_newKey())
    {}

    const QString &key() const { return m_key; }
    // The key to send `body` under now.
    const QString &sending(const Body &body)
    {
        if (m_refused && *m_refused != body)
            m_key = m_newKey();
        m_refused.reset();
        return m_key;
    }
    void refused(Body body) { m_refused = std::move(body); }

private:
    NewKey m_newKey;
    QString m_key;
    std::optional<Body> m_refused;
};

// Options carrying the caller's key (kept for its retries); none when the key is empty.
RequestOptions idempotentWriteOptions(const QString &idempotencyKey);

// Options carrying a fresh key, for a write that has no retry of its own: a request the
// transport sends again on a fresh connection still reaches the server as the same write.
RequestOptions newIdempotentWriteOptions();

} // namespace kelvra
