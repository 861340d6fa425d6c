// A burst of scans at the register against a large store's catalogue: 100,000 products kept on
// the device (a real database file), looked up offline. Each iteration a keyboard-wedge scanner
// sends 20 distinct codes back to back, each ended by Enter, into the register's scan
// controller; they queue and are handled one at a time until the cart holds 20 lines. A
// twentieth of the time is one scan as the cashier sees it (cart write included).

#include "data/local/daos/catalogue_dao.h"
#include "data/local/database/app_database.h"
#include "data/local/database/database_provider.h"
#include "data/repositories/product_repository.h"
#include "features/auth/state/auth_provider.h"
#include "features/cart/state/cart_provider.h"
#include "features/register/state/register_scan_controller.h"
#include "features/settings/state/barcode_settings_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/parallel_chunks.h"
#include "session/entries/product_repository_provider.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEventLoop>
#include <QtCore/QTemporaryDir>
#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>

#include <memory>
#include <vector>

using namespace kelvra;

namespace {

constexpr int kScanBenchProducts = 100'000;
constexpr int kScanBenchBurst = 20;

QString scanBenchBarcode(int product)
{
    return QStringLiteral("77%1").arg(product, 10, 10, QLatin1Char('0'));
}

ProductModel scanBenchProduct(int i)
{
    const Json product{
        {"id", QStringLiteral("sp%1").arg(i).toStdString()},
        {"title", QStringLiteral("Scan item %1").arg(i).toStdString()},
        {"status", "active"},
        {"images",
         {{{"id", QStringLiteral("si%1").arg(i).toStdString()},
           {"src", QStringLiteral("https://cdn.example/s/%1.jpg").arg(i).toStdString()}}}},
        {"variants",
         {{{"id", QStringLiteral("sv%1").arg(i).toStdString()},
           {"product_id", QStringLiteral("sp%1").arg(i).toStdString()},
           {"title", "Single"},
           {"sku", QStringLiteral("SCAN-%1").arg(i).toStdString()},
           {"barcode", scanBenchBarcode(i).toStdString()},
           {"price", 1.5 + double(i % 13)},
           {"inventory_quantity", 1000}}}}};
    return ProductModel::fromJson(product);
}

class ScanBenchAuth final : public AuthNotifier {
public:
    ScanBenchAuth()
        : AuthNotifier(AuthState({.selectedStore = StoreModel({.id = "s1", .name = "Shop"}),
                                  .selectedStoreBackend = StoreBackend::retail}))
    {}
};

// The register's side of the pipeline does nothing here: no dialogs, no messages expected.
class ScanBenchSink final : public RegisterScanSink {
public:
    void showMessage(const Message &) override { ++messages; }
    void scanStateChanged(bool, bool) override {}
    void focusSearchForScan() override {}
    QString searchText() const override { return {}; }
    void setSearchText(const QString &) override {}
    QCoro::Task<bool> confirmScannedProduct(QString) override { co_return true; }
    QCoro::Task<std::optional<QString>> askForCode(bool) override { co_return std::nullopt; }
    QCoro::Task<void> enterWeight(WeightEntryProductInfo, VariantModel) override { co_return; }
    QCoro::Task<std::optional<VariantSelectionResult>> chooseVariant(ProductModel,
                                                                     VariantStockLevels) override
    {
        co_return std::nullopt;
    }
    int messages = 0;
};

// The catalogue file, written once per run. Never destroyed: the database's worker must not be
// joined after the application object has gone at exit.
struct ScanBenchCatalogue {
    QTemporaryDir dir;
    QString path;

    ScanBenchCatalogue()
    {
        std::vector<ProductModel> made(kScanBenchProducts);
        forEachChunk(kScanBenchProducts, 2000, [&made](qsizetype begin, qsizetype end) {
            for (qsizetype i = begin; i < end; ++i)
                made[std::size_t(i)] = scanBenchProduct(int(i));
        });
        QList<ProductModel> products;
        products.reserve(kScanBenchProducts);
        for (ProductModel &product : made)
            products.append(std::move(product));
        path = dir.filePath(QStringLiteral("kelvra_pos.sqlite"));
        auto database = std::make_shared<AppDatabase>(path);
        std::vector<CatalogueDao::StoredProduct> rows(std::size_t(products.size()));
        forEachChunk(products.size(), 2000, [&](qsizetype begin, qsizetype end) {
            for (qsizetype i = begin; i < end; ++i)
                rows[std::size_t(i)] = CatalogueDao::storedFormOf(products[i]);
        });
        QCoro::waitFor(database->run(
            [&rows](SqliteConnection &connection) { CatalogueDao::put(connection, rows); }));
        database->close();
    }
};

ScanBenchCatalogue &scanBenchCatalogue()
{
    static auto *catalogue = new ScanBenchCatalogue;
    return *catalogue;
}

void BM_ScanBurst100kProducts(benchmark::State &state)
{
    const QString path = scanBenchCatalogue().path;
    auto *container = new ProviderContainer; // kept to the end of the run, like the data
    auto database = std::make_shared<AppDatabase>(path);
    container->overrideProvider(databaseProvider, [database](Ref &) { return database; });
    auto auth = std::make_shared<ScanBenchAuth>();
    container->overrideProvider(authProvider,
                                [auth](Ref &) -> std::shared_ptr<AuthNotifier> { return auth; });
    auto repository = std::make_shared<ProductRepository>(
        nullptr, database, [] { return false; }, Clock::system());
    container->overrideProvider(productRepositoryProvider,
                                [repository](Ref &) { return repository; });
    // Embedded codes off: every code goes to the catalogue lookup.
    container->overrideProvider(effectiveBarcodeSettingsProvider, [](Ref &) {
        return EffectiveBarcodeSettings({.embeddedBarcodesEnabled = false});
    });

    auto cart = container->notifier(cartProvider);
    QCoro::waitFor(cart->hydrated());
    QCoro::waitFor(container->notifier(scannerConfigProvider)->ready());
    // The first lookup reads and decodes the catalogue; scans after it use memory.
    QCoro::waitFor(repository->lookupProductForScan(scanBenchBarcode(0)));

    ScanBenchSink sink;
    RegisterScanController controller(*container, sink);
    QStringList codes;
    for (int n = 0; n < kScanBenchBurst; ++n)
        codes << scanBenchBarcode((n * 4999 + 17) % kScanBenchProducts);

    qint64 stamp = 1'000'000;
    qsizetype lines = 0;
    for (auto _ : state) {
        for (const QString &code : codes) {
            for (const QChar ch : code)
                controller.handleKey({.key = 0, .text = QString(ch), .timestampMs = stamp += 3});
            controller.handleKey(
                {.key = Qt::Key_Return, .text = QStringLiteral("\r"), .timestampMs = stamp += 3});
        }
        while (cart->state().items().size() < kScanBenchBurst)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        lines = cart->state().items().size();
        state.PauseTiming();
        while (!controller.tasks().isIdle())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        cart->clearCart();
        QCoro::waitFor(cart->flushPersist());
        stamp += 1000;
        state.ResumeTiming();
    }
    state.counters["lines"] = double(lines);
    state.counters["products"] = kScanBenchProducts;
    state.counters["messages"] = sink.messages;
}

} // namespace

BENCHMARK(BM_ScanBurst100kProducts)->Unit(benchmark::kMillisecond)->UseRealTime();
