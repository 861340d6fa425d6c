#pragma once
// A container for the dialogs of a sale on a loopback backend, a real SQLite file and a fake
// clock: the cart holder, held orders, the checkout total without tax rules, and the session
// holder a test sets.

#include "data/local/database/database_provider.h"
#include "data/repositories/held_orders_repository.h"
#include "features/cart/state/cart_provider.h"
#include "features/cart/state/discount_preview_provider.h"
#include "features/cart/state/tax_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/clock_provider.h"
#include "session/entries/held_orders_repository_provider.h"
#include "support/fake_multi_window_service.h"
#include "support/retail_client_fixture.h"
#include "support/test_auth_notifier.h"

#include <memory>

namespace kelvra::test {

class RegisterDialogFixture : public RetailClientFixture {
protected:
    RegisterDialogFixture()
    {
        auto shared = database;
        container.overrideProvider(databaseProvider, [shared](Ref &) { return shared; });
        container.overrideProvider(clockProvider, [this](Ref &) -> Clock * { return &clock; });
        auth = overrideAuth(container);
        heldOrders = std::make_shared<HeldOrdersRepository>(
            posApi, database, [this] { return online; }, clock);
        container.overrideProvider(heldOrdersRepositoryProvider,
                                   [this](Ref &) { return heldOrders; });
        container.overrideProvider(taxRepositoryProvider, [this](Ref &) {
            return std::make_shared<TaxRepository>(nullptr, nullptr, TaxRepository::StoreIdReader{},
                                                   clock);
        });
        container.overrideProvider(taxConfigurationProvider,
                                   [](Ref &) -> QCoro::Task<TaxConfiguration> { co_return {}; });
        container.overrideProvider(taxSettingsProvider,
                                   [](Ref &) -> QCoro::Task<TaxSettings> { co_return {}; });
        container.overrideProvider(discountPreviewProvider,
                                   [](Ref &) -> QCoro::Task<std::optional<DiscountPreviewResult>> {
                                       co_return std::nullopt;
                                   });
        container.overrideProvider(multiWindowServiceProvider,
                                   [](Ref &) -> std::shared_ptr<MultiWindowService> {
                                       return std::make_shared<FakeMultiWindowService>();
                                   });
        cart = container.notifier(cartProvider);
        await(cart->hydrated());
    }

    // A plain line of `quantity` at `price`.
    static CartItem dialogLine(const char *id, const char *variant, double price,
                               std::int64_t quantity)
    {
        CartItem::Fields f;
        f.id = id;
        f.variantId = variant;
        f.productId = QStringLiteral("p") + variant;
        f.title = QStringLiteral("Line ") + variant;
        f.priceCents = toCents(price);
        f.quantity = quantity;
        return CartItem(std::move(f));
    }

    bool online = true;
    ProviderContainer container;
    std::shared_ptr<TestAuthNotifier> auth;
    std::shared_ptr<HeldOrdersRepository> heldOrders;
    std::shared_ptr<CartNotifier> cart;
};

} // namespace kelvra::test
