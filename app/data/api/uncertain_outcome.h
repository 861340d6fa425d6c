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

// A fresh key for one write: made once per dialog or attempt and resent on every retry.
QString newIdempotencyKey();

inline constexpr const char *kIdempotencyKeyHeader = "Idempotency-Key";

// Options carrying a fresh key, for a write that has no retry of its own: a request the
// transport sends again on a fresh connection still reaches the server as the same write.
RequestOptions newIdempotentWriteOptions();

} // namespace kelvra
