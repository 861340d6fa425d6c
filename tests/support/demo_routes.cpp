#include "support/demo_routes.h"

#include "support/fake_backend.h"

namespace kelvra::test {

void registerDemoRoutes(FakeBackend &backend)
{
    backend.onJson("GET", QStringLiteral("/api/v1/health"), Json{{"status", "ok"}});
    backend.onJson("GET", QStringLiteral("/api/auth/health"), Json{{"status", "ok"}});
    // Every feature at its default, no maintenance.
    backend.onJson("GET", QStringLiteral("/api/v1/pos/app-config"),
                   Json{{"data", {{"features", Json::object()}, {"config", Json::object()}}}});
}

} // namespace kelvra::test
