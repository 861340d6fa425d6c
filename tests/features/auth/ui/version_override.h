#pragma once
// A fixed installed version for the sign-in screen tests: "2.1.2", or a failed read.

namespace kelvra {
class ProviderContainer;
}

namespace kelvra::test {

void overrideVersion(ProviderContainer &container, bool available);

} // namespace kelvra::test
