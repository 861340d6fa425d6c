// The barcode settings screen offscreen over the real holder, the loopback retail fake and the
// database in the test's home: the store's layout on opening, codes tried out as the till
// reads them, overrides applied at once and reset, and a failed refresh.

#include "data/local/daos/cache_dao.h"
#include "data/local/database/app_database.h"
#include "data/local/database/database_provider.h"
#include "features/navigation/state/app_router.h"
#include "features/settings/state/barcode_settings_provider.h"
#include "features/settings/ui/barcode_settings_screen.h"
#include "features/settings/ui/settings_screens.h"
#include "foundation/router/router.h"
#include "foundation/theme/app_theme.h"
#include "services/connectivity_service.h"
#include "support/session_restore_fixture.h"
#include "support/test_auth_notifier.h"
#include "support/widget_snapshot.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/router/router_view.h"
#include "ui_common/router/screen_registry.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;

namespace {

const QString kBarcodeScreenRoute = QStringLiteral("/api/v1/pos/app-config/barcode-settings");

// The store prices its codes and checks the EAN-13 digit.
Json barcodeScreenStoreLayout()
{
    return Json{{"embedded_barcodes_enabled", true},
                {"embedded_barcode_type", "price"},
                {"embedded_barcode_prefix", "20"},
                {"plu_start_position", 2},
                {"plu_length", 5},
                {"value_start_position", 7},
                {"value_length", 5},
                {"value_decimal_places", 2},
                {"validate_check_digit", true},
                {"weight_unit", "kg"}};
}

class BarcodeSettingsScreenTest : public SessionRestoreFixture {
protected:
    BarcodeSettingsScreenTest()
        : session(overrideAuth(
              container,
              AuthState(AuthState::Fields{.status = AuthStatus::staffLoggedIn,
                                          .selectedStore = StoreModel({.id = "S1", .name = "M"}),
                                          .selectedStoreBackend = StoreBackend::retail})))
    {
        m_sheet = qApp->styleSheet();
        applyTheme(*qApp, AppTheme::light());
        retail.onJson("GET", kBarcodeScreenRoute, Json{{"data", barcodeScreenStoreLayout()}});
    }
    ~BarcodeSettingsScreenTest() override
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog *>(w))
                delete w;
        }
        view.reset();
        drainEvents();
        applyTheme(*qApp, AppTheme::light());
        qApp->setStyleSheet(m_sheet);
    }

    CacheDao &cache() { return container.read(databaseProvider)->cacheDao(); }
    int gets() { return retail.count("GET", kBarcodeScreenRoute); }

    BarcodeSettingsScreen *show()
    {
        auto connectivity = container.read(connectivityServiceProvider);
        EXPECT_TRUE(waitUntil([&] { return connectivity->isOnline(); }));
        view.reset();
        router = makeAppRouter({}, {}, QStringLiteral("/backoffice/settings/barcode"));
        ScreenRegistry registry;
        addSettingsScreens(registry, container);
        view = std::make_unique<RouterView>(*router, registry);
        view->resize(1280, 800);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        auto *screen = qobject_cast<BarcodeSettingsScreen *>(view->currentPage());
        EXPECT_NE(screen, nullptr);
        return screen;
    }
    BarcodeSettingsScreen *showFetched()
    {
        BarcodeSettingsScreen *screen = show();
        if (screen) {
            EXPECT_TRUE(waitUntil([&] {
                return container.read(barcodeSettingsProvider).lastFetched &&
                       !screen->isShowingProgress();
            }));
            // The opening read ends with its cache write; a refresh during it would join it.
            await(container.notifier(barcodeSettingsProvider)->fetchFromApi());
        }
        return screen;
    }
    template<typename T> T *dialogChild(const QString &dialogName, const QString &childName)
    {
        QDialog *dialog = nullptr;
        waitUntil([&] {
            dialog = view->findChild<QDialog *>(dialogName);
            return dialog && dialog->isVisible();
        });
        return dialog ? dialog->findChild<T *>(childName) : nullptr;
    }
    // The result dialog's text for `code` typed and submitted; the dialog is closed.
    QString tryCode(BarcodeSettingsScreen *screen, const QString &code)
    {
        screen->testField()->clear();
        QTest::keyClicks(screen->testField(), code);
        QTest::keyClick(screen->testField(), Qt::Key_Return);
        auto *text = dialogChild<QLabel>(QStringLiteral("barcodeTestResultDialog"),
                                         QStringLiteral("barcodeTestResultText"));
        if (!text)
            return QString();
        const QString shown = text->text();
        text->window()->findChild<QPushButton *>(QStringLiteral("barcodeTestResultOk"))->click();
        drainEvents();
        return shown;
    }
    void addPrefix(BarcodeSettingsScreen *screen, bool weight, const QString &prefix)
    {
        screen->addChipButton(weight)->click();
        auto *field = dialogChild<QLineEdit>(QStringLiteral("barcodeAddPrefixDialog"),
                                             QStringLiteral("barcodeAddPrefixField"));
        ASSERT_NE(field, nullptr);
        auto *dialog = qobject_cast<QDialog *>(field->window());
        auto *add = dialog->findChild<QPushButton *>(QStringLiteral("barcodeAddPrefixAdd"));
        // One digit is not a prefix: the dialog stays open.
        QTest::keyClicks(field, prefix.left(1));
        add->click();
        drainEvents();
        EXPECT_TRUE(dialog->isVisible());
        // Only digits, at most two of them.
        QTest::keyClicks(field, QStringLiteral("x") + prefix.mid(1) + QStringLiteral("7"));
        EXPECT_EQ(field->text(), prefix);
        add->click();
        EXPECT_TRUE(waitUntil([&] { return screen->prefixChips(weight).contains(prefix); }));
    }

    std::shared_ptr<TestAuthNotifier> session;
    std::unique_ptr<Router> router;
    std::unique_ptr<RouterView> view;

private:
    QString m_sheet;
};

} // namespace

TEST_F(BarcodeSettingsScreenTest, TypedCodesReadAsTheTillReadsThemUnderEachPrefix)
{
    BarcodeSettingsScreen *screen = showFetched();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(gets(), 1);
    EXPECT_EQ(screen->statusText()->text(), QStringLiteral("Using API settings"));
    EXPECT_EQ(screen->lastSyncedLine()->text(), QStringLiteral("Last synced: Just now"));
    EXPECT_FALSE(screen->resetButton()->isVisibleTo(screen));
    EXPECT_TRUE(screen->checkDigitSwitch()->isChecked());
    EXPECT_EQ(screen->prefixField()->text(), QStringLiteral("20"));
    EXPECT_EQ(screen->structureTotal()->text(), QStringLiteral("Total: 13 digits"));

    // A valid EAN-13 digit: the item number and the price the decoder reads.
    EXPECT_EQ(tryCode(screen, QStringLiteral("2012345012349")),
              QStringLiteral("✓ Valid embedded barcode\n• PLU/Item Code: 12345\n"
                             "• PRICE Value: 12.34\n"));
    EXPECT_EQ(tryCode(screen, QStringLiteral("2012345012340")),
              QStringLiteral("Parse error: the check digit is not valid"));
    EXPECT_EQ(tryCode(screen, QStringLiteral("2912345012349")),
              QStringLiteral("Barcode does not match any configured prefix"));
    // The field takes digits only, thirteen at most.
    screen->testField()->clear();
    QTest::keyClicks(screen->testField(), QStringLiteral("20a12345012349999"));
    EXPECT_EQ(screen->testField()->text(), QStringLiteral("2012345012349"));

    // An extra weight prefix is an override, and its codes are weights.
    addPrefix(screen, true, QStringLiteral("29"));
    EXPECT_EQ(screen->statusText()->text(), QStringLiteral("Using local overrides"));
    EXPECT_TRUE(screen->resetButton()->isVisibleTo(screen));
    EXPECT_EQ(tryCode(screen, QStringLiteral("2900042012505")),
              QStringLiteral("✓ Valid embedded barcode\n• PLU/Item Code: 00042\n"
                             "• Weight Value: 12.50 kg\n"));
    addPrefix(screen, false, QStringLiteral("22"));
    EXPECT_EQ(tryCode(screen, QStringLiteral("2200077001506")),
              QStringLiteral("✓ Valid embedded barcode\n• PLU/Item Code: 00077\n"
                             "• PRICE Value: 1.50\n"));
    const auto stored = await(cache().get("barcode_settings_overrides"));
    ASSERT_TRUE(stored);
    const LocalBarcodeOverrides overrides = LocalBarcodeOverrides::fromJson(json::parse(*stored));
    EXPECT_EQ(overrides.additionalWeightPrefixes(), QStringList{QStringLiteral("29")});
    EXPECT_EQ(overrides.additionalPricePrefixes(), QStringList{QStringLiteral("22")});
    saveSnapshot(view.get(), QStringLiteral("settings_barcode_light"));

    // Reopened in the dark theme within five minutes: no second read.
    applyTheme(*qApp, AppTheme::dark());
    screen = show();
    ASSERT_NE(screen, nullptr);
    drainEvents(10);
    EXPECT_EQ(gets(), 1);
    EXPECT_EQ(screen->prefixChips(true), QStringList{QStringLiteral("29")});
    saveSnapshot(view.get(), QStringLiteral("settings_barcode_dark"));

    screen->removeChipButton(true, QStringLiteral("29"))->click();
    EXPECT_TRUE(waitUntil([&] { return screen->prefixChips(true).isEmpty(); }));
    EXPECT_EQ(tryCode(screen, QStringLiteral("2900042012505")),
              QStringLiteral("Barcode does not match any configured prefix"));
}

TEST_F(BarcodeSettingsScreenTest, EditsApplyAtOnceAndResetReturnsToTheStoreLayout)
{
    BarcodeSettingsScreen *screen = showFetched();
    ASSERT_NE(screen, nullptr);
    using S = BarcodeSettingsScreen::Structure;
    screen->plusButton(S::pluLength)->click();
    EXPECT_TRUE(waitUntil([&] { return screen->structureValue(S::pluLength)->text() == u"6"; }));
    for (int i = 0; i < 2; ++i) {
        screen->minusButton(S::decimalPlaces)->click();
        drainEvents();
    }
    EXPECT_EQ(screen->structureValue(S::decimalPlaces)->text(), QStringLiteral("0"));
    EXPECT_FALSE(screen->minusButton(S::decimalPlaces)->isEnabled()) << "never under 0";
    EXPECT_EQ(container.read(effectiveBarcodeSettingsProvider).valueDecimalPlaces(), 0);

    // One digit is a prefix once submitted; the picture pads it.
    screen->prefixField()->clear();
    QTest::keyClicks(screen->prefixField(), QStringLiteral("2"));
    QTest::keyClick(screen->prefixField(), Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] {
        return container.read(effectiveBarcodeSettingsProvider).embeddedBarcodePrefix() == u"2";
    }));
    EXPECT_EQ(screen->findChild<QLabel *>(QStringLiteral("barcodePicture0"))->text(),
              QStringLiteral("2X"));

    screen->typeBox()->setCurrentIndex(1);
    Q_EMIT screen->typeBox()->activated(1);
    EXPECT_TRUE(waitUntil([&] { return screen->weightUnitBox()->isVisibleTo(screen); }));
    EXPECT_EQ(container.read(effectiveBarcodeSettingsProvider).embeddedBarcodeType(),
              EmbeddedBarcodeType::weight);

    screen->resetButton()->click();
    ConfirmDialog *confirmDialog = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        confirmDialog = screen->findChild<ConfirmDialog *>();
        return confirmDialog && confirmDialog->isVisible();
    }));
    EXPECT_EQ(confirmDialog->windowTitle(), QStringLiteral("Reset to API Settings"));
    confirmDialog->confirmButton()->click();
    EXPECT_TRUE(waitUntil(
        [&] { return screen->statusText()->text() == QStringLiteral("Using API settings"); }));
    EXPECT_EQ(screen->structureValue(S::pluLength)->text(), QStringLiteral("5"));
    EXPECT_FALSE(screen->weightUnitBox()->isVisibleTo(screen));
    EXPECT_FALSE(await(cache().get("barcode_settings_overrides")));

    // Off: only the status and enable cards.
    screen->enableSwitch()->click();
    EXPECT_TRUE(waitUntil([&] { return !screen->decodingPart()->isVisibleTo(screen); }));
    EXPECT_FALSE(container.read(effectiveBarcodeSettingsProvider).embeddedBarcodesEnabled());
}

TEST_F(BarcodeSettingsScreenTest, AFailedRefreshKeepsTheLayoutAndShowsTheError)
{
    BarcodeSettingsScreen *screen = showFetched();
    ASSERT_NE(screen, nullptr);
    retail.onJson("GET", kBarcodeScreenRoute, Json{{"message", "down"}}, 503);
    screen->refreshButton()->click();
    EXPECT_TRUE(waitUntil([&] { return screen->errorText()->isVisibleTo(screen); }));
    EXPECT_TRUE(screen->errorText()->text().startsWith(u"Failed to fetch settings: "));
    EXPECT_EQ(gets(), 2);
    EXPECT_TRUE(screen->checkDigitSwitch()->isChecked()) << "the store's copy stays";
    saveSnapshot(view.get(), QStringLiteral("settings_barcode_error_light"));
}
