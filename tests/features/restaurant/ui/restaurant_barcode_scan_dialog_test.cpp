// The restaurant scan dialog and the retail manual code entry offscreen: what Enter, "Find
// item", "Search" and "Cancel" give back.

#include "data/local/database/database_provider.h"
#include "features/restaurant/orders/ui/restaurant_barcode_scan_dialog.h"
#include "features/settings/state/scanner_config_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/clock_provider.h"
#include "support/async_test.h"
#include "support/fake_clock.h"
#include "support/widget_snapshot.h"
#include "ui_common/manual_barcode_entry_dialog.h"

#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

namespace {

struct ScanDialogWidgetFixture {
    FakeClock clock;
    std::shared_ptr<InMemoryKeyValueStore> store = std::make_shared<InMemoryKeyValueStore>();
    ProviderContainer container;
    QWidget window;

    ScanDialogWidgetFixture()
    {
        auto s = store;
        container.overrideProvider(keyValueStoreProvider,
                                   [s](Ref &) -> std::shared_ptr<KeyValueStore> { return s; });
        container.overrideProvider(clockProvider, [this](Ref &) -> Clock * { return &clock; });
        await(container.notifier(scannerConfigProvider)->ready());
        window.resize(600, 400);
        window.show();
    }

    template<class Dialog> Dialog *openDialog()
    {
        Dialog *dialog = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            dialog = window.findChild<Dialog *>();
            return dialog && dialog->isVisible();
        }));
        return dialog;
    }
};

} // namespace

TEST(RestaurantBarcodeScanDialog, SlowTypingIsRefusedAndFindItemTakesIt)
{
    ScanDialogWidgetFixture f;
    std::optional<std::optional<QString>> result;
    auto shower = [&]() -> QCoro::Task<> {
        result = co_await showRestaurantBarcodeScanDialog(&f.window, f.container);
    };
    auto showing = shower();
    auto *dialog = f.openDialog<RestaurantBarcodeScanDialog>();
    ASSERT_NE(dialog, nullptr);
    for (const QChar c : QStringLiteral("4001")) {
        f.clock.advance(300ms);
        QTest::keyClick(dialog->field(), c.toLatin1());
    }
    QTest::keyClick(dialog->field(), Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return dialog->errorLabel()->isVisible(); }));
    EXPECT_EQ(dialog->errorLabel()->text(),
              QStringLiteral(
                  "Use the Find item button for manual entry, or enable USB/Auto scanner mode."));
    EXPECT_EQ(dialog->field()->text(), QStringLiteral("4001"));
    saveSnapshot(dialog, QStringLiteral("restaurant_barcode_scan_dialog"));

    dialog->findButton()->click();
    EXPECT_TRUE(waitUntil([&] { return result.has_value(); }));
    EXPECT_EQ(*result, QStringLiteral("4001"));
}

TEST(RestaurantBarcodeScanDialog, CancelGivesNothingAndLongInputIsCut)
{
    ScanDialogWidgetFixture f;
    std::optional<std::optional<QString>> result;
    auto shower = [&]() -> QCoro::Task<> {
        result = co_await showRestaurantBarcodeScanDialog(&f.window, f.container);
    };
    auto showing = shower();
    auto *dialog = f.openDialog<RestaurantBarcodeScanDialog>();
    ASSERT_NE(dialog, nullptr);
    dialog->field()->setText(QString(200, QLatin1Char('7')));
    EXPECT_EQ(dialog->field()->text().size(), RestaurantBarcodeScanDialog::kMaxCodeLength);
    dialog->cancelButton()->click();
    EXPECT_TRUE(waitUntil([&] { return result.has_value(); }));
    EXPECT_EQ(*result, std::nullopt);
}

TEST(ManualBarcodeEntryDialog, BlankStaysOpenAndACodeComesBackTrimmed)
{
    QWidget window;
    window.resize(600, 400);
    window.show();
    std::optional<std::optional<QString>> result;
    auto shower = [&]() -> QCoro::Task<> { result = co_await showBarcodeScannerDialog(&window); };
    auto showing = shower();
    ManualBarcodeEntryDialog *dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        dialog = window.findChild<ManualBarcodeEntryDialog *>();
        return dialog && dialog->isVisible();
    }));
    QTest::keyClicks(dialog->field(), QStringLiteral("   "));
    dialog->searchButton()->click();
    drainEvents();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(result.has_value());
    saveSnapshot(dialog, QStringLiteral("manual_barcode_entry_dialog"));

    dialog->field()->setText(QStringLiteral("  8901234  "));
    QTest::keyClick(dialog->field(), Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return result.has_value(); }));
    EXPECT_EQ(*result, QStringLiteral("8901234"));
}
