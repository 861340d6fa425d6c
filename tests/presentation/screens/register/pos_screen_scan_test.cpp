// A keyboard-wedge scanner on the register screen offscreen, through the real repositories
// against the loopback demo catalogue: the same code gives the same line wherever the focus
// is (a tile of the product grid, a button of a cart line, nothing at all), and keys slower
// than the scanner's gap are a person's. Keys carry their own time stamps and are delivered
// as the application delivers them: to the focused control, else to the window.

// First: the session records must see the global qHash before kelvra::qHash overloads.
#include "data/models/record_fields.h"

#include "presentation/screens/register/pos_screen.h"

#include "config/app_router.h"
#include "config/router/router.h"
#include "core/services/connectivity_service.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "data/models/staff_model.h"
#include "data/models/store_model.h"
#include "presentation/providers/cart_provider.h"
#include "presentation/providers/register_scan_controller.h"
#include "presentation/providers/register_session_check.h"
#include "presentation/screens/register/register_screens.h"
#include "presentation/widgets/common/theme_applier.h"
#include "presentation/widgets/register/cart_lines.h"
#include "presentation/widgets/register/cart_panel.h"
#include "presentation/widgets/register/inline_quantity_field.h"
#include "presentation/widgets/register/product_grid.h"
#include "presentation/widgets/router/built_screens.h"
#include "presentation/widgets/router/router_view.h"
#include "presentation/widgets/router/screen_registry.h"
#include "support/async_test.h"
#include "support/demo_routes.h"
#include "support/session_holder_fixture.h"
#include "support/test_auth_notifier.h"

#include <QtGui/QKeyEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;

namespace {

const QString kWedgeLookupRoute = QStringLiteral("/api/v1/products/lookup/:code");

AuthState wedgeScanAuth()
{
    AuthState::Fields fields;
    fields.status = AuthStatus::staffLoggedIn;
    StoreModel::Fields store;
    store.id = QStringLiteral("4");
    store.name = QStringLiteral("Male Mart");
    store.currency = QStringLiteral("MVR");
    fields.selectedStore = StoreModel(store);
    StaffModel::Fields staff;
    staff.id = QStringLiteral("7");
    staff.name = QStringLiteral("Ali Hameed");
    fields.staff = StaffModel(staff);
    return AuthState(fields);
}

enum class WedgeFocus { gridTile, cartLineButton, cartLineQuantity, nothing };

class PosScreenWedgeScanTest : public SessionHolderFixture {
protected:
    PosScreenWedgeScanTest()
    {
        RegisterSessionCheck::forgetLastRefreshed();
        m_sheet = qApp->styleSheet();
        m_palette = QApplication::palette();
        applyTheme(*qApp, AppTheme::light());
        registerDemoCatalogueRoutes(retail);
        Json products = Json::array();
        for (const char *id : {"p-1", "p-2", "p-3", "p-5"})
            products.push_back(demoCatalogueProduct(QString::fromLatin1(id)));
        retail.onJson("GET", QStringLiteral("/api/v1/products"),
                      Json{{"data", products},
                           {"meta", {{"current_page", 1}, {"last_page", 1}, {"per_page", 50}}}});
        retail.onJson(
            "GET", QStringLiteral("/api/v1/collections"),
            Json{{"data", Json::array()}, {"meta", {{"current_page", 1}, {"last_page", 1}}}});
        registerDemoRegisterRoutes(retail);
        retail.onJson("GET", QStringLiteral("/api/v1/inventory/locations"),
                      Json{{"data", Json::array({Json{{"id", "L1"}, {"name", "Front Till"}}})}});
        retail.onJson("GET", QStringLiteral("/api/v1/pos/sessions/current"),
                      Json{{"data", nullptr}});
        container.overrideProvider(builtScreensProvider,
                                   [](Ref &) { return BuiltScreens::everything(); });
        auth = overrideAuth(container, wedgeScanAuth());
        connectivity = container.read(connectivityServiceProvider);
        EXPECT_TRUE(waitUntil([&] { return connectivity->isOnline(); }));

        router = makeAppRouter({}, {}, QStringLiteral("/"));
        ScreenRegistry registry;
        addRegisterScreens(registry, container);
        view = std::make_unique<RouterView>(*router, registry);
        view->resize(1200, 800);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        view->activateWindow();
        pos = qobject_cast<PosScreen *>(view->currentPage());
        EXPECT_NE(pos, nullptr);
        if (pos) {
            EXPECT_TRUE(waitUntil([&] { return pos->isSessionCheckDone(); }));
            EXPECT_TRUE(waitUntil([&] { return pos->isScannerReady(); }));
            EXPECT_TRUE(waitUntil([&] { return grid()->gridModel()->rowCount() == 4; }));
        }
        drainEvents();
    }
    ~PosScreenWedgeScanTest() override
    {
        view.reset();
        drainEvents();
        RegisterSessionCheck::forgetLastRefreshed();
        qApp->setStyleSheet(m_sheet);
        QApplication::setPalette(m_palette);
    }

    ProductGridView *grid() const { return pos->gridArea()->grid(); }
    std::shared_ptr<CartNotifier> cart() { return container.notifier(cartProvider); }

    // Puts the focus where the case says; false when it could not.
    bool focus(WedgeFocus where)
    {
        switch (where) {
        case WedgeFocus::gridTile:
            grid()->setCurrentIndex(grid()->gridModel()->index(0));
            grid()->setFocus();
            return grid()->hasFocus() && grid()->currentIndex().isValid();
        case WedgeFocus::cartLineButton: {
            CartLineTile *tile = pos->cartPanel()->linesView()->tileAt(0);
            if (!tile)
                return false;
            tile->minusButton()->setFocus();
            return tile->minusButton()->hasFocus();
        }
        case WedgeFocus::cartLineQuantity: {
            CartLineTile *tile = pos->cartPanel()->linesView()->tileAt(0);
            if (!tile || !tile->quantityField())
                return false;
            tile->quantityField()->setFocus();
            return tile->quantityField()->hasFocus();
        }
        case WedgeFocus::nothing:
            if (QWidget *focused = QApplication::focusWidget())
                focused->clearFocus();
            return QApplication::focusWidget() == nullptr;
        }
        return false;
    }
    void press(int key, const QString &text)
    {
        QWidget *target = QApplication::focusWidget();
        if (!target)
            target = view.get();
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
        event.setTimestamp(ulong(stamp));
        QApplication::sendEvent(target, &event);
        QWidget *after = QApplication::focusWidget() ? QApplication::focusWidget() : view.get();
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        release.setTimestamp(ulong(stamp + 1));
        QApplication::sendEvent(after, &release);
    }
    void scan(const QString &code, qint64 gapMs)
    {
        for (const QChar ch : code) {
            stamp += gapMs;
            press(0, QString(ch));
        }
        stamp += gapMs;
        press(Qt::Key_Return, QStringLiteral("\r"));
    }
    // "Tuna flakes x1, ..." in the cart's order.
    std::string lines()
    {
        QStringList out;
        for (const CartItem &item : cart()->state().items())
            out << QStringLiteral("%1 x%2").arg(item.title()).arg(item.quantity());
        return out.join(QStringLiteral(", ")).toStdString();
    }
    int lineCount() { return int(cart()->state().items().size()); }
    int lookups() { return retail.count("GET", kWedgeLookupRoute); }

    std::shared_ptr<TestAuthNotifier> auth;
    std::shared_ptr<ConnectivityService> connectivity;
    std::unique_ptr<Router> router;
    std::unique_ptr<RouterView> view;
    PosScreen *pos = nullptr;
    qint64 stamp = 100'000;

private:
    QString m_sheet;
    QPalette m_palette;
};

} // namespace

TEST_F(PosScreenWedgeScanTest, TheSameCodeGivesTheSameLineWhereverTheFocusIs)
{
    ASSERT_NE(pos, nullptr);
    struct FocusCase {
        WedgeFocus focus;
        const char *name;
    };
    for (const FocusCase &c : {FocusCase{WedgeFocus::gridTile, "a grid tile"},
                               FocusCase{WedgeFocus::cartLineButton, "a cart line's button"},
                               FocusCase{WedgeFocus::cartLineQuantity, "a cart line's quantity"},
                               FocusCase{WedgeFocus::nothing, "nothing"}}) {
        SCOPED_TRACE(c.name);
        cart()->clearCart();
        // A line to hold the focus of the cart case; the scan adds to nothing else.
        cart()->addItemDirectly(CartItem({.id = "held",
                                          .variantId = "v-5",
                                          .productId = "p-5",
                                          .title = "Reef-safe sunscreen",
                                          .price = 210.0,
                                          .quantity = 1}));
        drainEvents();
        ASSERT_TRUE(focus(c.focus));
        const int before = lookups();
        // Tuna flakes; the grid's first tile is Coconut water.
        scan(QStringLiteral("8901234500028"), 5);
        ASSERT_TRUE(waitUntil([&] { return lineCount() == 2; })) << lines();
        ASSERT_TRUE(waitUntil([&] { return !pos->scanController()->scanBusy(); }));
        drainEvents();
        EXPECT_EQ(lines(), "Reef-safe sunscreen x1, Tuna flakes x1");
        EXPECT_EQ(lookups(), before + 1);

        // The next scan, from wherever the first left the focus, adds to the same line.
        scan(QStringLiteral("8901234500028"), 5);
        waitUntil([&] { return lines().find("Tuna flakes x2") != std::string::npos; });
        EXPECT_EQ(lines(), "Reef-safe sunscreen x1, Tuna flakes x2");
        EXPECT_EQ(lookups(), before + 2);
    }
}

TEST_F(PosScreenWedgeScanTest, KeysAtTheScannersGapAreAScanAndSlowerOnesAPersons)
{
    ASSERT_NE(pos, nullptr);
    // The default longest gap of one scan is 50 ms.
    struct GapCase {
        qint64 gapMs;
        bool scanned;
    };
    for (const GapCase &c : {GapCase{50, true}, GapCase{51, false}}) {
        SCOPED_TRACE(c.gapMs);
        cart()->clearCart();
        drainEvents();
        ASSERT_TRUE(focus(WedgeFocus::gridTile));
        const int before = lookups();
        scan(QStringLiteral("8901234500028"), c.gapMs);
        drainEvents();
        ASSERT_TRUE(waitUntil([&] { return !pos->scanController()->scanBusy(); }));
        drainEvents();
        EXPECT_EQ(lookups(), before + (c.scanned ? 1 : 0));
        if (c.scanned) {
            waitUntil([&] { return lineCount() > 0; });
            EXPECT_EQ(lines(), "Tuna flakes x1");
        } else {
            EXPECT_EQ(lines().find("Tuna"), std::string::npos) << lines();
        }
    }
}
