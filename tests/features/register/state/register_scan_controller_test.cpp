// The register's scan pipeline and search field over the real product repository on loopback,
// the device's catalogue in a real SQLite file and the real cart holder: typing speed deciding
// between a scan and a search, codes queued behind a slow lookup, the messages of each outcome,
// embedded weight codes, the confirmation, the scanner modes and a cart restored late.

#include "features/register/state/register_scan_controller.h"

#include "data/local/cache_keys.h"
#include "data/local/daos/cache_dao.h"
#include "data/local/database/app_database.h"
#include "data/local/database/database_provider.h"
#include "features/cart/state/cart_provider.h"
#include "features/register/state/product_provider.h"
#include "features/settings/state/barcode_settings_provider.h"
#include "features/settings/state/scanner_config_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/format/formatting.h"
#include "services/connectivity_service.h"
#include "session/entries/product_repository_provider.h"
#include "support/session_restore_fixture.h"
#include "support/stored_catalogue.h"
#include "support/test_auth_notifier.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

namespace {

const QString kScanTestLookupRoute = QStringLiteral("/api/v1/products/lookup/:code");
const QString kScanTestSearchRoute = QStringLiteral("/api/v1/products/search");
const QString kScanTestListRoute = QStringLiteral("/api/v1/products");
const QString kScanTestCollectionsRoute = QStringLiteral("/api/v1/collections");

Json scanTestVariant(const char *id, const char *barcode, const char *plu = nullptr)
{
    Json v{{"id", id}, {"title", "Default"}, {"price", 4.0}, {"inventory_quantity", 50}};
    if (barcode)
        v["barcode"] = barcode;
    if (plu)
        v["plu_code"] = plu;
    return v;
}

Json scanTestProduct(const char *id, const char *title, Json variants)
{
    return Json{{"id", id},
                {"title", title},
                {"status", "active"},
                {"images", Json::array({{{"id", "i1"}, {"src", "https://cdn.example/a.jpg"}}})},
                {"variants", std::move(variants)}};
}

// What the screen would have shown and opened.
class RecordingScanSink final : public RegisterScanSink {
public:
    void showMessage(const Message &message) override { messages.append(message); }
    // Only the spinner's turns on and off.
    void scanStateChanged(bool busy, bool) override
    {
        if (busy != (busyChanges.isEmpty() ? false : busyChanges.last()))
            busyChanges.append(busy);
    }
    void focusSearchForScan() override { ++focusCount; }
    QString searchText() const override { return field; }
    void setSearchText(const QString &text) override { field = text; }
    QCoro::Task<bool> confirmScannedProduct(QString title) override
    {
        confirmed.append(title);
        co_return confirmAnswer;
    }
    QCoro::Task<std::optional<QString>> askForCode(bool manualEntry) override
    {
        askedManual.append(manualEntry);
        co_return codeAnswer;
    }
    QCoro::Task<void> enterWeight(WeightEntryProductInfo info, VariantModel variant) override
    {
        weighed.append(info.name + QLatin1Char('/') + variant.id());
        co_return;
    }
    QCoro::Task<std::optional<VariantSelectionResult>> chooseVariant(ProductModel product,
                                                                     VariantStockLevels) override
    {
        chosenFor.append(product.id());
        co_return std::nullopt;
    }
    void acknowledgeScan(bool, bool) override { ++acknowledged; }

    QStringList texts() const
    {
        QStringList out;
        for (const Message &m : messages)
            out << m.text;
        return out;
    }

    QList<Message> messages;
    QList<bool> busyChanges;
    int focusCount = 0;
    QString field;
    bool confirmAnswer = true;
    QStringList confirmed;
    std::optional<QString> codeAnswer;
    QList<bool> askedManual;
    QStringList weighed;
    QStringList chosenFor;
    int acknowledged = 0;
};

class RegisterScanControllerTest : public SessionRestoreFixture {
protected:
    RegisterScanControllerTest()
        : session(overrideAuth(container,
                               AuthState({.status = AuthStatus::staffLoggedIn,
                                          .selectedStore = StoreModel({.id = "s1", .name = "Mart"}),
                                          .selectedStoreBackend = StoreBackend::retail})))
    {
        retail.onJson("GET", kScanTestCollectionsRoute, Json{{"data", Json::array()}});
        retail.onJson("GET", kScanTestListRoute, Json{{"data", Json::array()}});
        retail.onJson("GET", kScanTestSearchRoute, Json{{"data", Json::array()}});
        retail.on("GET", kScanTestLookupRoute, FakeResponse::json(404, Json{{"message", "No"}}));
        container.overrideProvider(effectiveBarcodeSettingsProvider,
                                   [this](Ref &) { return barcodeSettings; });
        putCatalogue(Json::array(
            {scanTestProduct("p1", "Cola", Json::array({scanTestVariant("v1", "1111111")})),
             scanTestProduct("p2", "Fizz", Json::array({scanTestVariant("v2", "2222222")})),
             scanTestProduct("p3", "Tonic", Json::array({scanTestVariant("v3", "3333333")})),
             scanTestProduct("p4", "Bananas",
                             Json::array({scanTestVariant("v4", nullptr, "12345")}))}));
        auto connectivity = container.read(connectivityServiceProvider);
        EXPECT_TRUE(waitUntil([&] { return connectivity->isOnline(); }));
    }

    void putCatalogue(const Json &products)
    {
        // Kept under the session's store, as the register's own saves keep it.
        storeCatalogue(*container.read(databaseProvider), products,
                       productCatalogueOwner(StoreBackend::retail, QStringLiteral("s1")));
    }

    std::unique_ptr<RegisterScanController> makeController()
    {
        auto controller = std::make_unique<RegisterScanController>(container, sink);
        EXPECT_TRUE(waitUntil([&] { return controller->scannerReady(); }));
        return controller;
    }

    void setScanner(ScannerConfig::Changes changes)
    {
        auto notifier = container.notifier(scannerConfigProvider);
        await(notifier->ready());
        await(notifier->updateConfig(notifier->state().copyWith(changes)));
    }

    // Typed into the search field one character at a time, `gap` apart.
    void typeIntoSearch(RegisterScanController &controller, const QString &text,
                        std::chrono::milliseconds gap)
    {
        const qint64 start = 1'000'000;
        for (qsizetype i = 0; i < text.size(); ++i) {
            sink.field = text.left(i + 1);
            controller.noteSearchKeyTime(start + qint64(i) * gap.count());
            controller.handleSearch(sink.field);
        }
    }

    // A keyboard-wedge scanner outside the search field: 5 ms per key, then Enter.
    void wedge(RegisterScanController &controller, const QString &code, qint64 &stampMs)
    {
        for (const QChar ch : code)
            controller.handleKey({.key = 0, .text = QString(ch), .timestampMs = stampMs += 5});
        controller.handleKey({.key = Qt::Key_Return, .text = "\r", .timestampMs = stampMs += 5});
    }

    QStringList cartTitles()
    {
        QStringList titles;
        const CartState cart = container.read(cartProvider);
        for (const CartItem &item : cart.items())
            titles << item.title();
        return titles;
    }

    int lookups() { return retail.count("GET", kScanTestLookupRoute); }

    std::shared_ptr<TestAuthNotifier> session;
    EffectiveBarcodeSettings barcodeSettings{EffectiveBarcodeSettings::Fields{}};
    RecordingScanSink sink;
};

} // namespace

TEST_F(RegisterScanControllerTest, TypingSpeedInTheSearchFieldDecidesBetweenScanAndSearch)
{
    const struct {
        const char *name;
        std::chrono::milliseconds gap;
        bool scan;
    } cases[] = {{"scanner speed", 10ms, true}, {"a person typing", 200ms, false}};
    const QString code = QStringLiteral("4006381333931");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        container.notifier(cartProvider)->clearCart();
        retail.clearRequests();
        auto controller = makeController();
        typeIntoSearch(*controller, code, c.gap);
        await(controller->submitProductSearch(code));

        EXPECT_EQ(lookups(), c.scan ? 1 : 0);
        EXPECT_EQ(retail.count("GET", kScanTestSearchRoute), c.scan ? 0 : 1);
        if (c.scan) {
            // Not known to the server or the device.
            EXPECT_EQ(sink.texts().last(), "Product not found: " + code);
            EXPECT_TRUE(sink.field.isEmpty());
        } else {
            EXPECT_EQ(sink.field, code) << "a search leaves the text in place";
            EXPECT_EQ(container.read(productProvider).searchQuery, code);
        }
    }
}

TEST_F(RegisterScanControllerTest, AScannerTypingIntoTheSearchFieldAddsOneLine)
{
    retail.onJson("GET", kScanTestLookupRoute,
                  Json{{"data",
                        {{"variant", scanTestVariant("sv", "4006381333931")},
                         {"product", {{"id", "sp"}, {"title", "Server Cola"}}}}}});
    auto controller = makeController();
    const QString code = QStringLiteral("4006381333931");
    typeIntoSearch(*controller, code, 10ms);
    await(controller->submitProductSearch(code));

    // The register's own loads may land after the lookup: the lookup is found, not the last.
    const QList<RecordedRequest> sent = retail.requests("GET", kScanTestLookupRoute);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.at(0).rawPath, "/api/v1/products/lookup/4006381333931");
    EXPECT_EQ(cartTitles(), QStringList{"Server Cola"});
    EXPECT_TRUE(sink.messages.isEmpty());
    EXPECT_FALSE(controller->scanBusy());
    EXPECT_EQ(sink.busyChanges, (QList<bool>{true, false}));
    EXPECT_GE(sink.focusCount, 1);
    EXPECT_TRUE(controller->searchKeyTimes().isEmpty());
}

TEST_F(RegisterScanControllerTest, CodesArrivingDuringASlowLookupWaitTheirTurnInOrder)
{
    // The first code is known only to the server, which takes two seconds to say so.
    retail.on("GET", kScanTestLookupRoute, [](const RecordedRequest &request, const RouteParams &) {
        if (request.rawPath.endsWith("/9999999"))
            return FakeResponse::json(200, Json{{"data",
                                                 {{"variant", scanTestVariant("sv", "9999999")},
                                                  {"product", {{"id", "sp"}, {"title", "Slow"}}}}}})
                .withDelay(2s);
        return FakeResponse::json(404, Json{{"message", "No"}});
    });
    auto controller = makeController();
    qint64 stamp = 5'000'000;
    wedge(*controller, QStringLiteral("9999999"), stamp);
    ASSERT_TRUE(waitUntil([&] { return lookups() == 1; }));
    wedge(*controller, QStringLiteral("1111111"), stamp);
    wedge(*controller, QStringLiteral("2222222"), stamp);

    drainEvents();
    EXPECT_EQ(controller->queuedScans(), 3) << "none dropped";
    EXPECT_EQ(lookups(), 1) << "one code at a time";
    EXPECT_TRUE(cartTitles().isEmpty());

    clock.advance(2s);
    ASSERT_TRUE(waitUntil([&] { return cartTitles().size() == 3; }));
    EXPECT_EQ(cartTitles(), (QStringList{"Slow", "Cola", "Fizz"}));
    ASSERT_TRUE(waitUntil([&] { return !controller->scanBusy(); }));
    EXPECT_EQ(sink.busyChanges, (QList<bool>{true, false})) << "the spinner stays while codes wait";
    EXPECT_TRUE(sink.messages.isEmpty());
}

TEST_F(RegisterScanControllerTest, EachOutcomeOfALookupHasItsMessage)
{
    auto controller = makeController();

    await(controller->submitScannedCode(QStringLiteral("7777777"), true));
    ASSERT_EQ(sink.messages.size(), 1);
    RegisterScanSink::Message notFound = sink.messages.takeLast();
    EXPECT_EQ(notFound.text, "Product not found: 7777777");
    EXPECT_EQ(notFound.tone, RegisterScanSink::Tone::warning);
    EXPECT_EQ(notFound.icon, RegisterScanSink::Icon::warning);
    EXPECT_TRUE(notFound.lifted);
    EXPECT_TRUE(notFound.persistUntilAction);
    EXPECT_EQ(notFound.duration, 2s);
    EXPECT_EQ(notFound.actionLabel, "Search");
    notFound.onAction();
    EXPECT_EQ(sink.field, "7777777");
    EXPECT_TRUE(container.read(productProvider).isLoading) << "the search is under way";

    // The server fails and the device has no such code.
    retail.on("GET", kScanTestLookupRoute, FakeResponse::json(500, Json{{"message", "Down"}}));
    await(controller->submitScannedCode(QStringLiteral("7777777"), true));
    ASSERT_EQ(sink.messages.size(), 1);
    EXPECT_EQ(sink.messages.last().text,
              "Could not reach the product service and this code is not in the offline "
              "catalogue. Check the connection or sync products.");
    EXPECT_EQ(sink.messages.last().tone, RegisterScanSink::Tone::error);
    EXPECT_TRUE(sink.messages.last().lifted);
    sink.messages.clear();

    container.read(connectivityServiceProvider)->setForcedOffline(true);
    const int before = lookups();
    await(controller->submitScannedCode(QStringLiteral("7777777"), true));
    EXPECT_EQ(sink.texts(), QStringList{"Product not found in the offline catalogue: 7777777"});
    EXPECT_EQ(lookups(), before) << "offline the server is not asked";

    await(controller->submitScannedCode(QStringLiteral("1111111"), true));
    EXPECT_EQ(cartTitles(), QStringList{"Cola"}) << "the device's catalogue answers offline";
    EXPECT_FALSE(controller->scanBusy());
}

TEST_F(RegisterScanControllerTest, EmbeddedCodesAddTheirWeightOrPrice)
{
    session->set(
        AuthState({.status = AuthStatus::staffLoggedIn,
                   .selectedStore = StoreModel({.id = "s1", .name = "Mart", .currency = "USD"}),
                   .selectedStoreBackend = StoreBackend::retail}));
    auto controller = makeController();

    // "21", item 12345, 00500 thousandths: half a kilo; no unit configured reads as kg.
    barcodeSettings = EffectiveBarcodeSettings({.embeddedBarcodeType = EmbeddedBarcodeType::weight,
                                                .embeddedBarcodePrefix = "21",
                                                .valueDecimalPlaces = 3,
                                                .weightUnit = ""});
    container.invalidate(effectiveBarcodeSettingsProvider);
    await(controller->submitScannedCode(QStringLiteral("2112345005007"), true));
    ASSERT_EQ(container.read(cartProvider).items().size(), 1);
    const CartItem weighed = container.read(cartProvider).items().front();
    EXPECT_EQ(weighed.weightUnit(), "kg");
    EXPECT_DOUBLE_EQ(weighed.weight().value_or(0), 0.5);
    ASSERT_EQ(sink.messages.size(), 1);
    EXPECT_EQ(sink.messages.last().text, "Added Bananas: 0.500 kg");
    EXPECT_EQ(sink.messages.last().tone, RegisterScanSink::Tone::success);
    EXPECT_EQ(sink.messages.last().icon, RegisterScanSink::Icon::scale);
    EXPECT_EQ(sink.messages.last().duration, 2s);
    ASSERT_EQ(lookups(), 1);
    EXPECT_EQ(retail.requests("GET", kScanTestLookupRoute).at(0).rawPath,
              "/api/v1/products/lookup/12345")
        << "the item code";

    barcodeSettings = EffectiveBarcodeSettings({.embeddedBarcodePrefix = "22"});
    container.invalidate(effectiveBarcodeSettingsProvider);
    await(controller->submitScannedCode(QStringLiteral("2212345012349"), true));
    EXPECT_EQ(sink.messages.last().text, "Added Bananas: USD 12.34");
    EXPECT_EQ(sink.messages.last().icon, RegisterScanSink::Icon::payments);

    await(controller->submitScannedCode(QStringLiteral("2254321012349"), true));
    EXPECT_EQ(sink.messages.last().text, "Product not found for embedded barcode item code: 54321");
    EXPECT_EQ(sink.messages.last().duration, 3s);
    EXPECT_EQ(container.read(cartProvider).items().size(), 2);

    // A line the cart refuses (the sale would pass what a shop sells) is never "Added".
    auto cart = container.notifier(cartProvider);
    const double room = kMaxMoneyAmount - centsToDouble(container.read(cartProvider).totalCents());
    ASSERT_TRUE(cart->addCustomItem(std::nullopt, 1, false, std::nullopt, false,
                                    Money::fromReal(room - 5), QStringLiteral("Boat")));
    await(controller->submitScannedCode(QStringLiteral("2212345012349"), true));
    EXPECT_EQ(container.read(cartProvider).items().size(), 3) << "the cart as it was";
    ASSERT_TRUE(cart->refusal().has_value());
    EXPECT_EQ(sink.messages.last().text, *cart->refusal());
    EXPECT_EQ(sink.messages.last().tone, RegisterScanSink::Tone::error);
}

TEST_F(RegisterScanControllerTest, WithoutAutoAddTheCashierConfirmsEachCode)
{
    setScanner({.autoAddToCart = false});
    auto controller = makeController();

    sink.confirmAnswer = false;
    await(controller->submitScannedCode(QStringLiteral("1111111"), true));
    EXPECT_EQ(sink.confirmed, QStringList{"Cola"});
    EXPECT_TRUE(cartTitles().isEmpty());
    EXPECT_TRUE(sink.messages.isEmpty());

    sink.confirmAnswer = true;
    await(controller->submitScannedCode(QStringLiteral("1111111"), true));
    EXPECT_EQ(cartTitles(), QStringList{"Cola"});
}

TEST_F(RegisterScanControllerTest, ScannerModesRouteOrRefuseEachRoad)
{
    auto controller = makeController();

    // Two characters are under the default minimum of three.
    await(controller->submitScannedCode(QStringLiteral(" 12 "), true));
    EXPECT_EQ(sink.texts().last(),
              "Invalid scanner input. Check the minimum length and configured scanner "
              "prefix/suffix.");
    EXPECT_EQ(sink.messages.last().tone, RegisterScanSink::Tone::warning);
    EXPECT_TRUE(sink.busyChanges.isEmpty()) << "refused before the pipeline";

    // usb: a name typed slowly and ended with Enter is looked up as a code.
    setScanner({.scannerMode = ScannerConfigurationMode::usb});
    typeIntoSearch(*controller, QStringLiteral("cola"), 200ms);
    await(controller->submitProductSearch(QStringLiteral("cola")));
    EXPECT_EQ(sink.texts().last(), "Product not found: cola");

    // A prefix marks a scan even at a person's speed; it is removed before the lookup.
    setScanner({.scannerMode = ScannerConfigurationMode::automatic, .scannerPrefix = "#"});
    typeIntoSearch(*controller, QStringLiteral("#1111111"), 200ms);
    await(controller->submitProductSearch(QStringLiteral("#1111111")));
    EXPECT_EQ(cartTitles(), QStringList{"Cola"});

    setScanner({.scannerMode = ScannerConfigurationMode::camera, .scannerPrefix = ""});
    sink.messages.clear();
    typeIntoSearch(*controller, QStringLiteral("2222222"), 10ms);
    await(controller->submitProductSearch(QStringLiteral("2222222")));
    await(controller->submitScannedCode(QStringLiteral("2222222"), true));
    EXPECT_EQ(sink.texts(), (QStringList{"Keyboard scans are disabled in Camera mode.",
                                         "Keyboard scanning is disabled in Camera mode."}));
    EXPECT_TRUE(sink.field.isEmpty());
    sink.codeAnswer = QStringLiteral("2222222");
    await(controller->openBarcodeScanner());
    EXPECT_EQ(sink.askedManual, QList<bool>{false});
    EXPECT_EQ(cartTitles(), (QStringList{"Cola", "Fizz"})) << "the entry dialog is not keyboard";

    setScanner({.scannerMode = ScannerConfigurationMode::bluetooth});
    sink.messages.clear();
    await(controller->openBarcodeScanner());
    typeIntoSearch(*controller, QStringLiteral("3333333"), 10ms);
    await(controller->submitProductSearch(QStringLiteral("3333333")));
    EXPECT_EQ(sink.texts(), (QStringList{"Bluetooth scanner support is not available yet.",
                                         "Bluetooth scanner support is not available yet."}));
    EXPECT_EQ(sink.askedManual.size(), 1) << "no dialog in bluetooth mode";
    EXPECT_EQ(cartTitles().size(), 2);
}

TEST_F(RegisterScanControllerTest, WedgeKeysBuildTheBufferByTheRules)
{
    auto controller = makeController();
    qint64 t = 1000;
    const auto key = [&](int code, const QString &text, qint64 gap) {
        controller->handleKey({.key = code, .text = text, .timestampMs = t += gap});
    };
    key(0, "A", 5);
    key(Qt::Key_Space, " ", 5);
    key(0, QString(QChar(29)), 5);
    key(Qt::Key_Tab, "\t", 5);
    key(0, "b", 5);
    EXPECT_EQ(controller->scanBuffer(), QString("A") + QChar(29) + "b")
        << "a blank is dropped, the group separator kept, Tab neither ends nor enters";
    key(0, "c", 60);
    EXPECT_EQ(controller->scanBuffer(), "c") << "a gap beyond the delay restarts the buffer";

    controller->handleKey({.key = 0, .text = "d", .timestampMs = t += 5, .searchHasFocus = true});
    EXPECT_EQ(controller->scanBuffer(), "c") << "keys in the search field are not wedge keys";

    // A person typing slowly and pressing Enter: nothing is submitted.
    key(0, "1", 300);
    key(0, "2", 300);
    key(Qt::Key_Return, "\r", 300);
    drainEvents();
    EXPECT_EQ(lookups(), 0);
    EXPECT_TRUE(sink.messages.isEmpty());

    // usb: every Enter with a non-empty buffer submits; with an empty one nothing happens.
    setScanner({.scannerMode = ScannerConfigurationMode::usb});
    key(Qt::Key_Enter, "\r", 5);
    key(0, "1", 5);
    key(0, "1", 300);
    key(Qt::Key_Enter, "\r", 5);
    drainEvents();
    ASSERT_TRUE(waitUntil([&] { return controller->tasks().isIdle(); }));
    EXPECT_EQ(sink.texts(), QStringList{"Invalid scanner input. Check the minimum length and "
                                        "configured scanner prefix/suffix."})
        << "a single key after the gap: too short, but submitted";
}

TEST_F(RegisterScanControllerTest, ScansWaitForTheSavedCartToBeRead)
{
    // A holder whose saved cart has not been read yet.
    const CartState saved({.items = {CartItem({.id = "saved-1",
                                               .variantId = "vx",
                                               .productId = "px",
                                               .title = "Restored",
                                               .priceCents = 100,
                                               .quantity = 1})}});
    await(
        container.read(databaseProvider)
            ->cacheDao()
            .set(cache_keys::persistedCart, QString::fromUtf8(json::dump(cartStateToMap(saved)))));
    auto holder = std::make_shared<CartNotifier>(container.read(databaseProvider));
    container.overrideProvider(cartProvider, [holder](Ref &) { return holder; });
    auto controller = makeController();

    bool done = false;
    const auto scan = [&]() -> QCoro::Task<> {
        auto submitting = controller->submitScannedCode(QStringLiteral("1111111"), true);
        co_await std::move(submitting);
        done = true;
    };
    auto scanning = scan();
    drainEvents();
    EXPECT_FALSE(done);
    EXPECT_TRUE(controller->scanBusy());
    EXPECT_TRUE(holder->state().items().isEmpty());

    await(holder->loadPersistedCart());
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_EQ(cartTitles(), (QStringList{"Restored", "Cola"}));
}

TEST_F(RegisterScanControllerTest, ASearchFindingOneProductAddsTheVariantWithThatCode)
{
    const Json twoShared = scanTestProduct(
        "p9", "Shirt", Json::array({scanTestVariant("s1", "555"), scanTestVariant("s2", "555")}));
    const Json sized = scanTestProduct(
        "p8", "Shoe", Json::array({scanTestVariant("m", "777"), scanTestVariant("l", "778")}));
    auto controller = makeController();

    retail.onJson("GET", kScanTestSearchRoute, Json{{"data", Json::array({sized})}});
    typeIntoSearch(*controller, QStringLiteral("778"), 200ms);
    await(controller->submitProductSearch(QStringLiteral("778")));
    ASSERT_EQ(container.read(cartProvider).items().size(), 1);
    EXPECT_EQ(container.read(cartProvider).items().front().variantId(), "l");
    EXPECT_TRUE(sink.chosenFor.isEmpty()) << "straight to the variant, no sheet";
    EXPECT_TRUE(sink.field.isEmpty());

    retail.onJson("GET", kScanTestSearchRoute, Json{{"data", Json::array({twoShared})}});
    typeIntoSearch(*controller, QStringLiteral("555"), 200ms);
    await(controller->submitProductSearch(QStringLiteral("555")));
    EXPECT_EQ(sink.chosenFor, QStringList{"p9"}) << "two variants share the code: the sheet";

    retail.onJson("GET", kScanTestSearchRoute, Json{{"data", Json::array({twoShared, sized})}});
    typeIntoSearch(*controller, QStringLiteral("sh"), 200ms);
    await(controller->submitProductSearch(QStringLiteral("sh")));
    EXPECT_EQ(container.read(cartProvider).items().size(), 1) << "two products: nothing added";
    EXPECT_EQ(sink.field, "sh");

    // A stale Enter: the field changed meanwhile.
    const int searches = retail.count("GET", kScanTestSearchRoute);
    await(controller->submitProductSearch(QStringLiteral("s")));
    EXPECT_EQ(retail.count("GET", kScanTestSearchRoute), searches);
}

TEST_F(RegisterScanControllerTest, FindVariantByExactCode)
{
    const ProductModel product = ProductModel::fromJson(scanTestProduct(
        "p", "P",
        Json::array({{{"id", "a"}, {"title", "A"}, {"price", 1.0}, {"barcode", " AbC "}},
                     {{"id", "b"}, {"title", "B"}, {"price", 1.0}, {"sku", "SKU-9"}},
                     {{"id", "c"}, {"title", "C"}, {"price", 1.0}, {"plu_code", "42"}},
                     {{"id", "d"}, {"title", "D"}, {"price", 1.0}, {"sku", "dup"}},
                     {{"id", "e"}, {"title", "E"}, {"price", 1.0}, {"barcode", "DUP"}}})));
    const struct {
        const char *code;
        std::optional<QString> variant;
    } cases[] = {{"abc", "a"},          {" sku-9 ", "b"},   {"42", "c"},
                 {"dup", std::nullopt}, {"", std::nullopt}, {"zzz", std::nullopt}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        const auto found =
            RegisterScanController::findVariantByExactCode(product, QString::fromUtf8(c.code));
        EXPECT_EQ(found ? std::optional<QString>(found->id()) : std::nullopt, c.variant);
    }
}

TEST_F(RegisterScanControllerTest, AClosedRegisterShowsAndChangesNothingWhenALookupEnds)
{
    retail.on("GET", kScanTestLookupRoute,
              FakeResponse::json(200, Json{{"data",
                                            {{"variant", scanTestVariant("sv", "8888888")},
                                             {"product", {{"id", "sp"}, {"title", "Late"}}}}}})
                  .withDelay(1s));
    auto controller = makeController();
    qint64 stamp = 1000;
    wedge(*controller, QStringLiteral("8888888"), stamp);
    ASSERT_TRUE(waitUntil([&] { return lookups() == 1; }));
    controller.reset();
    sink.busyChanges.clear();

    clock.advance(1s);
    ASSERT_TRUE(waitUntil([] { return runningBackgroundTasks() == 0; }));
    EXPECT_TRUE(cartTitles().isEmpty());
    EXPECT_TRUE(sink.messages.isEmpty());
    EXPECT_TRUE(sink.busyChanges.isEmpty());
}
