// Who may change stock and correct costs: administrators first, then the exact permissions;
// offline nobody, an administrator included.

#include "features/inventory/state/inventory_provider.h"
#include "services/connectivity_service.h"
#include "support/test_auth_notifier.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kelvra::test {
namespace {

TEST(InventoryPermissionsTest, AdministratorsFirstThenExactPermissionsAndNobodyOffline)
{
    AuthState admin = retailStaffSession({});
    admin = AuthState([&] {
        AuthState::Fields fields = admin.fields();
        fields.staff = StaffModel({.id = "s1", .name = "Owner", .role = "owner"});
        return fields;
    }());
    struct Case {
        const char *name;
        AuthState session;
        bool online;
        bool write;
        bool correctCosts;
    };
    const Case cases[] = {
        {"administrator", admin, true, true, true},
        {"administrator offline", admin, false, false, false},
        {"writer", retailStaffSession({u"inventory:write"_s}), true, true, false},
        {"writer without read", retailStaffSession({u"inventory:write"_s, u"products:write"_s}),
         true, true, false},
        {"all three",
         retailStaffSession({u"inventory:read"_s, u"inventory:write"_s, u"products:write"_s}), true,
         true, true},
        {"all three offline",
         retailStaffSession({u"inventory:read"_s, u"inventory:write"_s, u"products:write"_s}),
         false, false, false},
        {"reader", retailStaffSession({u"inventory:read"_s}), true, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ProviderContainer container;
        overrideAuth(container, c.session);
        const bool online = c.online;
        container.overrideProvider(isOnlineProvider, [online](Ref &) { return online; });
        EXPECT_EQ(container.read(canWriteInventoryProvider), c.write);
        EXPECT_EQ(container.read(canCorrectInventoryCostsProvider), c.correctCosts);
    }
}

} // namespace
} // namespace kelvra::test
