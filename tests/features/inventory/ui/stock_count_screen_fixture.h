#pragma once
// The count session screen over the inventory screens' fixture: the app's router it opens on,
// the settings answer with batch tracking off, the demo outlet, and counted lines to start a
// count from.

#include "features/inventory/state/stock_count_session_model.h"
#include "features/inventory/ui/inventory_screen_fixture.h"
#include "features/navigation/state/app_router.h"
#include "foundation/router/router.h"

#include <QtCore/QString>

#include <memory>

namespace kelvra::test {

class StockCountScreenFixture : public InventoryScreenFixture {
protected:
    void TearDown() override
    {
        closeScreens();
        router.reset();
        InventoryScreenFixture::TearDown();
    }

    void withoutBatches()
    {
        retail.onJson("GET", QStringLiteral("/api/v1/inventory/settings"),
                      Json{{"data", {{"settings", {{"batch_tracking_enabled", false}}}}}});
    }

    // The demo manager Mariyam at Kelvra Demo Outlet, which tracks no batches.
    void signInAtTheDemoOutlet()
    {
        store->set(StorageKeys::authTokenRetail, QStringLiteral("demo-retail.1001.12.501"));
        auth->set(AuthState(
            {.status = AuthStatus::staffLoggedIn,
             .selectedStore = StoreModel({.id = "12", .name = "Kelvra Demo Outlet"}),
             .staff = StaffModel({.id = "501", .name = "Mariyam", .role = "manager"}),
             .selectedStoreBackend = StoreBackend::retail,
             .permissions = {QStringLiteral("products:write"), QStringLiteral("inventory:read"),
                             QStringLiteral("inventory:write")}}));
    }

    static CountLine countedLine(const QString &variantId, const QString &productTitle,
                                 double counted)
    {
        CountLine line;
        line.variantId = variantId;
        line.productTitle = productTitle;
        line.counted = counted;
        return line;
    }

    std::unique_ptr<Router> router = makeAppRouter({}, {}, QStringLiteral("/inventory/overview"));
};

} // namespace kelvra::test
