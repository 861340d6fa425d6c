#pragma once
// Whether a failed write may still have happened on the server. A time-out, no answer at
// all, a 408 or a 5xx leaves the outcome unknown: the caller offers to send the same
// request again (same Idempotency-Key), never "failed, start a new one". Every write that
// must not happen twice asks this one place.

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <exception>

namespace kelvra {

class RequestFailure;

bool isUncertainOutcome(const RequestFailure &failure);
// Also reads the error family's time-out and server errors, for failures that were
// unwrapped on their way up. A null pointer, or anything else, is a certain outcome.
bool isUncertainOutcome(std::exception_ptr error);

// A fresh key for one write: made once per dialog or attempt and resent on every retry.
QString newIdempotencyKey();

inline constexpr const char *kIdempotencyKeyHeader = "Idempotency-Key";

} // namespace kelvra
