#include "data/api/pending_writes.h"

#include "data/api/request_failure.h"

namespace kelvra {

WriteOutcome writeOutcome(std::exception_ptr failure)
{
    if (!failure)
        return WriteOutcome::done;
    // A status is the server's own answer; without one nothing says the write did not land
    // (an answer that cannot be read comes with none too).
    const std::optional<int> status = failureStatus(failure);
    if (status && *status >= 400 && *status < 500 && *status != 408 && *status != 429)
        return WriteOutcome::refused;
    return WriteOutcome::uncertain;
}

} // namespace kelvra
