// Demo route of the offline-sales batch: every queued sale becomes an order once, a repeated
// offline id answers its first order again.

#include "support/demo_routes.h"
#include "support/fake_backend.h"
#include "support/fake_pos_sync.h"

namespace kelvra::test {

void registerDemoSyncRoutes(FakeBackend &retail)
{
    auto *sync = new FakePosSync(retail, 70001);
    QObject::connect(&retail, &QObject::destroyed, [sync] { delete sync; });
}

} // namespace kelvra::test
