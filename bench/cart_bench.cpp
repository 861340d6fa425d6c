// The till's checkout figures on a 200-line sale: the checkout total from the store's rates,
// and one quantity change as the register pays it (holder, total, display mirror and the
// saved cart's text).
//
// The tax lines of the developer log are switched off here: they would time the terminal.

#include "bench_cart.h"
#include "data/local/database/app_database.h"
#include "data/local/database/database_provider.h"
#include "features/auth/state/auth_provider.h"
#include "features/cart/state/cart_provider.h"
#include "features/cart/state/discount_preview_provider.h"
#include "features/cart/state/tax_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/format/formatting.h"
#include "services/multi_window/multi_window_service.h"

#include <QtCore/QLoggingCategory>
#include <QtCore/QTemporaryDir>
#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>

#include <memory>

using namespace kelvra;

namespace {

// Line i = 1…200 at 0.25 × (i mod 40 + 1), quantity (i mod 3) + 1, taxable unless i is a
// multiple of 4.
QList<CartItem> cartBenchLines()
{
    QList<CartItem> lines;
    for (int i = 1; i <= 200; ++i) {
        const QString id = QStringLiteral("line-%1").arg(i);
        lines.append(CartItem({.id = id,
                               .variantId = QStringLiteral("v-%1").arg(i),
                               .productId = QStringLiteral("p-%1").arg(i),
                               .title = QStringLiteral("Product %1").arg(i),
                               .priceCents = toCents(0.25 * (i % 40 + 1)),
                               .quantity = i % 3 + 1,
                               .taxable = i % 4 != 0}));
    }
    return lines;
}

CartState cartBenchCart()
{
    return CartState({.items = cartBenchLines(),
                      .discountCode = QStringLiteral("MANUAL:5.00"),
                      .discountAmountCents = 500,
                      .isManualDiscount = true});
}

class CartBenchAuth final : public AuthNotifier {
public:
    CartBenchAuth()
        : AuthNotifier(AuthState({.selectedStore = StoreModel({.id = "s1", .name = "Shop"}),
                                  .selectedStoreBackend = StoreBackend::retail}))
    {}
};

// An open display window that only counts what it is sent.
class CartBenchDisplay final : public MultiWindowService {
public:
    bool isCustomerDisplayOpen() const override { return true; }
    QCoro::Task<> updateCustomerDisplayCart(Json) override
    {
        ++sent;
        co_return;
    }
    int sent = 0;
};

void BM_CheckoutTotal200Lines(benchmark::State &state)
{
    bench::quietCartTaxLogs();
    const CartState cart = cartBenchCart();
    const std::optional<TaxConfiguration> configuration = bench::cartStoreRates();
    const std::optional<TaxSettings> settings = TaxSettings({.taxesIncluded = false});
    const TaxRepository repository(nullptr, nullptr, {}, Clock::system());
    TaxSummary summary;
    for (auto _ : state) {
        const EffectiveDiscountSummary effective = effectiveDiscountSummaryOf(cart, nullptr, false);
        const CheckoutDiscounts discounts{.manualCents = effective.manualDiscountCents,
                                          .automaticCents = effective.automaticDiscountCents};
        const TaxCalculationLocal local =
            localTaxCalculation(cart, configuration, settings, repository);
        summary =
            checkoutTaxSummary(cart, discounts, local, configuration, settings, false, repository);
        benchmark::DoNotOptimize(summary);
    }
    state.counters["subtotal_cents"] = static_cast<double>(cart.subtotalCents());
    state.counters["tax_cents"] = static_cast<double>(summary.taxCents);
    state.counters["total_cents"] = static_cast<double>(summary.totalCents);
}

void BM_CartChange200Lines(benchmark::State &state)
{
    bench::quietCartTaxLogs();
    QTemporaryDir dir;
    auto display = std::make_shared<CartBenchDisplay>();
    {
        ProviderContainer container;
        bench::overrideCartProviders(container, dir.filePath("kelvra_pos.sqlite"));
        auto auth = std::make_shared<CartBenchAuth>();
        container.overrideProvider(authProvider,
                                   [auth](Ref &) -> std::shared_ptr<AuthNotifier> { return auth; });
        container.overrideProvider(
            multiWindowServiceProvider,
            [display](Ref &) -> std::shared_ptr<MultiWindowService> { return display; });

        auto cart = container.notifier(cartProvider);
        QCoro::waitFor(cart->hydrated());
        cart->loadFromSnapshot(cartStateToMap(cartBenchCart()));
        const Subscription total =
            container.listen(taxSummaryProvider, [](const TaxSummary *, const TaxSummary &) {});
        const Subscription mirror = container.listen(
            cartDisplaySyncProvider, [](const CartDisplaySync *, const CartDisplaySync &) {});
        QCoro::waitFor(cart->flushPersist());

        const QString id = QStringLiteral("line-100");
        std::int64_t quantity = 1;
        for (auto _ : state) {
            quantity = quantity == 1 ? 2 : 1;
            cart->updateQuantity(id, quantity);
            state.PauseTiming();
            // The write itself runs on the database thread; it is not part of the change.
            QCoro::waitFor(cart->flushPersist());
            state.ResumeTiming();
        }
        state.counters["total_cents"] =
            static_cast<double>(container.read(taxSummaryProvider).totalCents);
    }
    state.counters["display_sends"] = display->sent;
}

} // namespace

BENCHMARK(BM_CheckoutTotal200Lines)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CartChange200Lines)->Unit(benchmark::kMillisecond)->UseRealTime();
