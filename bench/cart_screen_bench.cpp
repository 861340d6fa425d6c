// The cart as the register's screens draw it, at a 200-line sale in a 1024 by 768 window
// offscreen: opening the payment screen (built, laid out, its first frame painted and its
// lines all in, over as many turns of the event loop as the screen takes), and a
// scanned code becoming a painted line of the cart panel (the holder's change, the totals, the
// saved cart's share on the GUI thread, the panel's update and the frame that shows the new
// line). The code's lookup in the catalogue is BM_ScanBurst100kProducts' figure; here the
// scanned code is found in a table and added as the scan controller adds it. `gui_cpu_ms` is
// the GUI thread's own CPU for each, what a busy machine's scheduling does not inflate.
//
// The tax lines of the developer log are switched off: they would time the terminal.

#include "bench_cart.h"
#include "bench_gui_thread.h"
#include "data/local/database/app_database.h"
#include "data/local/database/database_provider.h"
#include "features/auth/state/auth_provider.h"
#include "features/cart/state/cart_provider.h"
#include "features/cart/state/discount_preview_provider.h"
#include "features/cart/state/tax_provider.h"
#include "features/navigation/state/app_router.h"
#include "features/register/ui/cart_panel.h"
#include "features/register/ui/payment_order_card.h"
#include "features/register/ui/payment_screen.h"
#include "foundation/config/env_config_provider.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "services/multi_window/multi_window_service.h"
#include "session/selected_location_notifier.h"
#include "storage/secure_storage_provider.h"
#include "storage/secure_storage_service.h"
#include "support/async_test.h"
#include "support/fake_backend.h"
#include "support/in_memory_secure_store.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QHash>
#include <QtCore/QLoggingCategory>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>
#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>

#include <memory>

using namespace kelvra;

namespace {

constexpr int kCartScreenBenchLines = 200;

class CartScreenBenchAuth final : public AuthNotifier {
public:
    CartScreenBenchAuth()
        : AuthNotifier(AuthState(
              {.status = AuthStatus::staffLoggedIn,
               .selectedStore = StoreModel({.id = "s1", .name = "Shop", .currency = "MVR"}),
               .selectedStoreBackend = StoreBackend::retail}))
    {}
};

// A closed display: the mirror sends nothing, as on a till without a second screen.
class CartScreenBenchDisplay final : public MultiWindowService {
public:
    bool isCustomerDisplayOpen() const override { return false; }
    QCoro::Task<> updateCustomerDisplayCart(Json) override { co_return; }
};

VariantModel cartScreenBenchVariant(int i)
{
    return VariantModel({.id = QStringLiteral("v-%1").arg(i),
                         .productId = QStringLiteral("p-%1").arg(i),
                         .title = "Default Title",
                         .sku = QStringLiteral("SKU-%1").arg(i),
                         .priceCents = 25 * (i % 40 + 1),
                         .inventoryQuantity = 1000});
}

// The register's world over a real database file: a signed-in retail store, the store's rates
// (5 % and 2 % compound), no promotions, every screen built, the order fields from a loopback
// server that defines none.
struct CartScreenBenchWorld {
    QTemporaryDir dir;
    test::FakeBackend backend;
    std::shared_ptr<SecureStorageService> storage =
        std::make_shared<SecureStorageService>(std::make_shared<test::InMemorySecureStore>());
    ProviderContainer container;
    std::unique_ptr<Router> router;

    CartScreenBenchWorld()
    {
        bench::quietCartTaxLogs();
        applyTheme(*qApp, AppTheme::light());
        backend.onJson("GET", QStringLiteral("/api/v1/pos/app-config/order-fields"),
                       Json{{"data", {{"custom_fields", Json::array()}}}});
        bench::overrideCartProviders(container, dir.filePath("kelvra_pos.sqlite"));
        container.overrideProvider(envConfigProvider, [this](Ref &) {
            EnvConfig config;
            config.apiBaseUrl = backend.baseUrl().toString();
            return config;
        });
        container.overrideProvider(secureStorageProvider, [this](Ref &) { return storage; });
        auto auth = std::make_shared<CartScreenBenchAuth>();
        container.overrideProvider(authProvider,
                                   [auth](Ref &) -> std::shared_ptr<AuthNotifier> { return auth; });
        auto display = std::make_shared<CartScreenBenchDisplay>();
        container.overrideProvider(
            multiWindowServiceProvider,
            [display](Ref &) -> std::shared_ptr<MultiWindowService> { return display; });
        container.overrideProvider(selectedLocationProvider, [this](Ref &) {
            return std::make_shared<SelectedLocationNotifier>(nullptr, storage, [] {});
        });
        container.overrideProvider(builtScreensProvider,
                                   [](Ref &) { return BuiltScreens::everything(); });
        router = makeAppRouter({}, {}, QStringLiteral("/"));

        auto cart = container.notifier(cartProvider);
        QCoro::waitFor(cart->hydrated());
        for (int i = 1; i <= kCartScreenBenchLines; ++i)
            cart->addVariant(cartScreenBenchVariant(i), QStringLiteral("Product %1").arg(i), {},
                             i % 3 + 1);
        QCoro::waitFor(cart->flushPersist());
    }
    ~CartScreenBenchWorld()
    {
        QCoro::waitFor(container.notifier(cartProvider)->flushPersist());
        test::drainEvents();
    }
};

void BM_CheckoutOpen200Lines(benchmark::State &state)
{
    CartScreenBenchWorld world;
    // Kept alive as the register keeps them: the figures the screen reads are computed once.
    const Subscription total =
        world.container.listen(taxSummaryProvider, [](const TaxSummary *, const TaxSummary &) {});
    test::drainEvents(10);
    QImage frame(QSize(1024, 768), QImage::Format_ARGB32_Premultiplied);
    int lines = 0;
    bench::GuiThreadMeter meter;
    for (auto _ : state) {
        meter.start();
        // The tap's turn builds and shows the checkout; the event loop's turns after it lay it
        // out, paint its first frame and bring in the order's lines. The frame is taken once
        // they are all in.
        auto screen = std::make_unique<PaymentScreen>(world.container, *world.router);
        screen->resize(1024, 768);
        screen->show();
        PaymentLinesView *shown = screen->orderCard()->linesView();
        bench::waitUntil([shown] { return !shown->isFilling(); });
        screen->render(&frame);
        meter.stop();
        benchmark::DoNotOptimize(frame.constBits());
        state.PauseTiming();
        lines = int(world.container.read(cartProvider).items().size());
        screen.reset();
        test::drainEvents();
        state.ResumeTiming();
    }
    state.counters["lines"] = lines;
    meter.report(state);
}

void BM_ScanToPaintedLine200Lines(benchmark::State &state)
{
    CartScreenBenchWorld world;
    QHash<QString, VariantModel> catalogue;
    const VariantModel scanned = cartScreenBenchVariant(kCartScreenBenchLines + 1);
    catalogue.insert(QStringLiteral("7700000000201"), scanned);

    // The register's cart column at 1024 by 768: 380 wide, the window's height.
    CartPanel panel(world.container, *world.router, appCartPanelServices(world.container));
    panel.resize(380, 768);
    panel.show();
    test::drainEvents(10);
    // The cashier watches the end of the list, where each scanned line arrives.
    QScrollBar *bar = panel.linesView()->verticalScrollBar();
    bar->setValue(bar->maximum());
    test::drainEvents();
    QImage frame(panel.size(), QImage::Format_ARGB32_Premultiplied);
    auto cart = world.container.notifier(cartProvider);
    bench::GuiThreadMeter meter;
    for (auto _ : state) {
        meter.start();
        const VariantModel &variant = catalogue[QStringLiteral("7700000000201")];
        cart->addVariant(variant, QStringLiteral("Scanned product"));
        QCoreApplication::processEvents();
        // The new line is the last: the cashier sees it at the end of the list.
        bar->setValue(bar->maximum());
        panel.render(&frame);
        meter.stop();
        benchmark::DoNotOptimize(frame.constBits());
        state.PauseTiming();
        const QString id = cart->state().items().constLast().id();
        cart->removeItem(id);
        QCoro::waitFor(cart->flushPersist());
        test::drainEvents();
        bar->setValue(bar->maximum());
        test::drainEvents();
        state.ResumeTiming();
    }
    state.counters["lines"] = double(cart->state().items().size() + 1);
    meter.report(state);
}

} // namespace

BENCHMARK(BM_CheckoutOpen200Lines)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ScanToPaintedLine200Lines)->Unit(benchmark::kMillisecond)->UseRealTime();
