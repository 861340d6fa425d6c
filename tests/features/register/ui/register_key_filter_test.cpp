// Keys reaching the register through its key filter, with the key events' own time stamps:
// a scanner typing into the search field, a person typing there, a keyboard-wedge scanner while
// a button has focus (its keys travel on to the screen and must count once), and a dialog over
// the register whose keys are its own. Over the real product repository on loopback and the
// device's catalogue in a real SQLite file.

#include "features/register/ui/register_key_filter.h"

#include "data/local/daos/cache_dao.h"
#include "data/local/database/app_database.h"
#include "data/local/database/database_provider.h"
#include "features/cart/state/cart_provider.h"
#include "features/register/state/product_provider.h"
#include "features/register/state/register_scan_controller.h"
#include "features/settings/state/barcode_settings_provider.h"
#include "foundation/state/provider_container.h"
#include "services/connectivity_service.h"
#include "session/entries/product_repository_provider.h"
#include "support/session_restore_fixture.h"
#include "support/stored_catalogue.h"
#include "support/test_auth_notifier.h"

#include <QtGui/QKeyEvent>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>
#include <gtest/gtest.h>

#include <chrono>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

namespace {

const QString kKeyFilterLookupRoute = QStringLiteral("/api/v1/products/lookup/:code");
const QString kKeyFilterSearchRoute = QStringLiteral("/api/v1/products/search");

// The register's side, over a real search field.
class KeyFilterTestSink final : public RegisterScanSink {
public:
    explicit KeyFilterTestSink(QLineEdit *field)
        : m_field(field)
    {}
    void showMessage(const Message &message) override { messages << message.text; }
    void scanStateChanged(bool, bool) override {}
    void focusSearchForScan() override { m_field->setFocus(); }
    QString searchText() const override { return m_field->text(); }
    void setSearchText(const QString &text) override { m_field->setText(text); }
    QCoro::Task<bool> confirmScannedProduct(QString) override { co_return true; }
    QCoro::Task<std::optional<QString>> askForCode(bool) override { co_return std::nullopt; }
    QCoro::Task<void> enterWeight(WeightEntryProductInfo, VariantModel) override { co_return; }
    QCoro::Task<std::optional<VariantSelectionResult>> chooseVariant(ProductModel,
                                                                     VariantStockLevels) override
    {
        co_return std::nullopt;
    }
    QStringList messages;

private:
    QLineEdit *m_field;
};

class RegisterKeyFilterTest : public SessionRestoreFixture {
protected:
    RegisterKeyFilterTest()
        : session(overrideAuth(container,
                               AuthState({.status = AuthStatus::staffLoggedIn,
                                          .selectedStore = StoreModel({.id = "s1", .name = "Mart"}),
                                          .selectedStoreBackend = StoreBackend::retail})))
    {
        retail.onJson("GET", QStringLiteral("/api/v1/collections"), Json{{"data", Json::array()}});
        retail.onJson("GET", QStringLiteral("/api/v1/products"), Json{{"data", Json::array()}});
        retail.onJson("GET", kKeyFilterSearchRoute, Json{{"data", Json::array()}});
        retail.on("GET", kKeyFilterLookupRoute, FakeResponse::json(404, Json{{"message", "No"}}));
        const Json products =
            Json::array({{{"id", "p1"},
                          {"title", "Cola"},
                          {"variants", Json::array({{{"id", "v1"},
                                                     {"title", "Default"},
                                                     {"price", 2.0},
                                                     {"inventory_quantity", 9},
                                                     {"barcode", "4006381333931"}}})}},
                         {{"id", "p2"},
                          {"title", "Fizz"},
                          {"variants", Json::array({{{"id", "v2"},
                                                     {"title", "Default"},
                                                     {"price", 2.0},
                                                     {"inventory_quantity", 9},
                                                     {"barcode", "5555555"}}})}}});
        // Kept under the session's store, as the register's own saves keep it.
        storeCatalogue(*container.read(databaseProvider), products,
                       productCatalogueOwner(StoreBackend::retail, QStringLiteral("s1")));
        auto connectivity = container.read(connectivityServiceProvider);
        EXPECT_TRUE(waitUntil([&] { return connectivity->isOnline(); }));

        auto *layout = new QVBoxLayout(&screen);
        search = new QLineEdit(&screen);
        button = new QPushButton(QStringLiteral("Custom"), &screen);
        layout->addWidget(search);
        layout->addWidget(button);
        sink = std::make_unique<KeyFilterTestSink>(search);
        controller = std::make_unique<RegisterScanController>(container, *sink);
        filter = new RegisterKeyFilter(&screen, search, controller.get());
        screen.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&screen));
        screen.activateWindow();
        EXPECT_TRUE(waitUntil([&] { return controller->scannerReady(); }));
    }
    ~RegisterKeyFilterTest() override
    {
        delete filter;
        controller.reset();
    }

    // Delivered as the application delivers keys: to the focused control, on to its parents
    // while ignored.
    void press(QWidget *target, int key, const QString &text, qint64 stampMs)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
        event.setTimestamp(ulong(stampMs));
        QApplication::sendEvent(target, &event);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        release.setTimestamp(ulong(stampMs + 1));
        QApplication::sendEvent(target, &release);
    }

    void typeCode(QWidget *target, const QString &code, std::chrono::milliseconds gap)
    {
        for (const QChar ch : code)
            press(target, 0, QString(ch), stamp += gap.count());
        press(target, Qt::Key_Return, QStringLiteral("\r"), stamp += gap.count());
    }

    QStringList cartTitles()
    {
        QStringList titles;
        const CartState cart = container.read(cartProvider);
        for (const CartItem &item : cart.items())
            titles << item.title();
        return titles;
    }

    int lookups() { return retail.count("GET", kKeyFilterLookupRoute); }

    std::shared_ptr<TestAuthNotifier> session;
    QWidget screen;
    QLineEdit *search = nullptr;
    QPushButton *button = nullptr;
    std::unique_ptr<KeyFilterTestSink> sink;
    std::unique_ptr<RegisterScanController> controller;
    RegisterKeyFilter *filter = nullptr;
    qint64 stamp = 10'000;
};

} // namespace

TEST_F(RegisterKeyFilterTest, TheSearchFieldTellsAScannerFromAPerson)
{
    search->setFocus();
    QSignalSpy returned(search, &QLineEdit::returnPressed);

    typeCode(search, QStringLiteral("4006381333931"), 10ms);
    ASSERT_TRUE(waitUntil([&] { return !cartTitles().isEmpty() && !controller->scanBusy(); }));
    EXPECT_EQ(lookups(), 1);
    EXPECT_EQ(cartTitles(), QStringList{"Cola"});
    EXPECT_TRUE(search->text().isEmpty());
    EXPECT_EQ(returned.count(), 0) << "the filter takes Enter in the field";
    EXPECT_EQ(retail.count("GET", kKeyFilterSearchRoute), 0);

    typeCode(search, QStringLiteral("4006381333931"), 200ms);
    ASSERT_TRUE(waitUntil([&] { return retail.count("GET", kKeyFilterSearchRoute) == 1; }));
    ASSERT_TRUE(waitUntil([&] { return controller->tasks().isIdle(); }));
    EXPECT_EQ(lookups(), 1) << "a product search, not a scan";
    EXPECT_EQ(search->text(), "4006381333931");
    EXPECT_EQ(container.read(productProvider).searchQuery, "4006381333931");
    EXPECT_EQ(cartTitles().size(), 1);
}

TEST_F(RegisterKeyFilterTest, AWedgeScanWhileAButtonHasFocusCountsEachKeyOnce)
{
    button->setFocus();
    ASSERT_TRUE(button->hasFocus());
    typeCode(button, QStringLiteral("5555555"), 5ms);
    ASSERT_TRUE(waitUntil([&] { return !cartTitles().isEmpty() && !controller->scanBusy(); }));
    EXPECT_EQ(retail.lastRequest().rawPath, "/api/v1/products/lookup/5555555");
    EXPECT_EQ(cartTitles(), QStringList{"Fizz"});
    EXPECT_TRUE(sink->messages.isEmpty());
    EXPECT_TRUE(search->hasFocus()) << "back to the field for the next scan";
}

TEST_F(RegisterKeyFilterTest, KeysOfADialogOverTheRegisterAreItsOwn)
{
    QDialog dialog(&screen);
    auto *field = new QLineEdit(&dialog);
    dialog.show();
    field->setFocus();
    typeCode(field, QStringLiteral("5555555"), 5ms);
    drainEvents();
    EXPECT_TRUE(controller->scanBuffer().isEmpty());
    EXPECT_EQ(lookups(), 0);
    EXPECT_EQ(field->text(), "5555555");
}
