#pragma once
// The routes the standalone fake backend serves, so a development build can be tried end to
// end without real backends. Each area adds its own routes here as it is built.

namespace kelvra::test {

class FakeBackend;

void registerDemoRoutes(FakeBackend &backend);

} // namespace kelvra::test
