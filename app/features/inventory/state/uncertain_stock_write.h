#pragma once
// One step's stock write after an answer that did not say whether it was booked (a time-out, no
// answer, a 408 or 5xx, or a 429 that put it off): that very request and its key are held, and
// the step offers only their retry. A definite answer ends it, and so does a read of the
// figures that settles after that answer. The step's controller reads them again then, or
// starts again a read still running from before, so whatever settles next is what the server
// holds since, and a new write may start from it; never from figures read before the answer
// was lost.

#include "data/api/uncertain_outcome.h"
#include "foundation/state/async_value.h"

#include <QtCore/QString>

#include <exception>
#include <optional>
#include <utility>

namespace kelvra {

template<typename Request> class UncertainStockWrite {
public:
    struct Attempt {
        Request request;
        QString requestId;
    };

    // The write held for its retry; none when the step may start afresh.
    const std::optional<Attempt> &held() const { return m_held; }

    // `request` under a fresh key; the held write instead while one is held.
    Attempt start(Request request) const
    {
        if (m_held)
            return *m_held;
        return Attempt{std::move(request), newIdempotencyKey()};
    }

    // After `sent` was answered (`failure` null for a success).
    void settled(const Attempt &sent, std::exception_ptr failure)
    {
        if (failure && keepsWriteKey(failure))
            m_held = sent;
        else
            m_held.reset();
    }

    // Each new value of the figures' read: one settled with data ends the held write.
    template<typename T> bool figuresRead(const AsyncValue<T> &value)
    {
        if (!m_held || value.isLoading() || value.hasError() || !value.hasValue())
            return false;
        m_held.reset();
        return true;
    }

private:
    std::optional<Attempt> m_held;
};

} // namespace kelvra
