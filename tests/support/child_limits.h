#pragma once
// Limits on real work a test waits for: what a child process does (start, get ready, finish),
// and what a worker or the event loop must finish (async_test.h). A sanitized build runs
// several times slower, and a crash trial starts the test binary over and over, so its limits
// are longer there; the normal build keeps them, and fails a hang as soon as before.

#include <chrono>

namespace kelvra::test {

#ifdef KELVRA_SANITIZE_BUILD
inline constexpr int kChildLimitScale = 4;
#else
inline constexpr int kChildLimitScale = 1;
#endif

constexpr std::chrono::milliseconds childLimit(std::chrono::milliseconds normal)
{
    return normal * kChildLimitScale;
}

// For QProcess::waitForStarted and waitForFinished.
constexpr int childLimitMs(std::chrono::milliseconds normal)
{
    return static_cast<int>(childLimit(normal).count());
}

} // namespace kelvra::test
