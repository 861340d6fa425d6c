#pragma once
// Work a test started (a read its screen began, a request still reading its token) ends while
// the clock and backends it uses still exist: a reply answered in the next test of the same
// process would resume against a fixture that is gone.

#include <functional>

namespace kelvra::test {

// Waits until no background task runs, no reply is out and the work pool is idle, and nothing
// starts again once the queued events have run; `alsoQuiet` adds a fixture's own condition.
void settleStartedWork(const std::function<bool()> &alsoQuiet = {});

} // namespace kelvra::test
