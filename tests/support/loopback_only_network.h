#pragma once

// Keeps every web request of a test program on this machine: one to another host goes to a
// proxy that refuses at once, so no test waits on a name lookup or a machine it cannot reach.
// A stock count test's photos at https://img.example kept its end waiting 30 s now and then.

namespace kelvra::test {

void keepRequestsOnThisMachine();

} // namespace kelvra::test
