// The register screen offscreen, through the real session holder and repositories against
// the loopback backend, the real SQLite file and the fake clock: the layout each width gets,
// the bars and chips, the session menu with cash in and out, F9 and the start-up check.

#include "features/register/ui/register_screen_fixture.h"

#include "features/cart/state/cart_provider.h"
#include "features/products/ui/products_admin_screen.h"
#include "features/products/ui/products_screens.h"
#include "features/register/state/offline_preload_provider.h"
#include "features/register/state/quick_pick_mode_provider.h"
#include "features/register/ui/cash_movement_dialog.h"
#include "features/register/ui/category_chips.h"
#include "features/register/ui/product_grid.h"
#include "features/register/ui/quick_pick_widget.h"
#include "features/register/ui/register_screens.h"
#include "features/register/ui/register_top_bars.h"
#include "features/register/ui/session_menu.h"
#include "features/sessions/state/session_provider.h"
#include "features/sessions/ui/session_screens.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/async/background_task.h"
#include "session/clear_all_caches_provider.h"
#include "session/selected_location_notifier.h"
#include "support/json_fields.h"
#include "support/log_capture.h"
#include "support/widget_snapshot.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;

namespace {

const QString kPosSessionsCurrent = QStringLiteral("/api/v1/pos/sessions/current");
const QString kPosLocations = QStringLiteral("/api/v1/inventory/locations");
const QString kPosCashMovement = QStringLiteral("/api/v1/pos/sessions/:id/cash-movement");

Json posOpenSession(double balance, const char *locationId = "L1")
{
    return Json{{"id", "S1"},
                {"status", "open"},
                {"opening_float", 100},
                {"expected_cash", balance},
                {"location_id", locationId},
                {"opened_at", "2026-01-05T09:00:00Z"}};
}

AuthState posAuth(bool withStore = true)
{
    if (withStore)
        return AuthState(registerScreenStaffFields());
    AuthState::Fields fields;
    fields.status = AuthStatus::staffLoggedIn;
    return AuthState(fields);
}

class PosScreenTest : public RegisterScreenFixture {
protected:
    PosScreenTest()
    {
        applyTheme(*qApp, AppTheme::light());
        serveRegister({"p-1", "p-2", "p-3", "p-4", "p-5", "p-6", "p-7", "p-8"},
                      registerScreenCollections());
        retail.onJson("GET", kPosLocations,
                      Json{{"data", Json::array({Json{{"id", "L1"}, {"name", "Front Till"}},
                                                 Json{{"id", "L2"}, {"name", "Back Store"}}})}});
        retail.onJson("POST", kPosCashMovement,
                      Json{{"data", {{"id", "M1"}, {"type", "cash_in"}, {"amount", 12.5}}}}, 201);
    }
    ~PosScreenTest() override
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog *>(w) || qobject_cast<QMenu *>(w))
                delete w;
        }
    }

    void signIn(bool withStore = true) { ASSERT_TRUE(signInAs(posAuth(withStore))); }
    void holdSession(Json session)
    {
        retail.onJson("GET", kPosSessionsCurrent, Json{{"data", std::move(session)}});
        await(container.notifier(sessionProvider)->loadCurrentSession());
    }
    PosScreen *show(int width, int height = 800)
    {
        showRouter(QSize(width, height), [this](ScreenRegistry &registry) {
            addRegisterScreens(registry, container);
            addSessionScreens(registry, container);
        });
        PosScreen *screen = checkedRegister(qobject_cast<PosScreen *>(view->currentPage()));
        drainEvents();
        return screen;
    }
    PosScreen *screen() const { return qobject_cast<PosScreen *>(view->currentPage()); }
    SnackBar *snackBar() const { return view->findChild<SnackBar *>(); }
    template<typename Dialog> Dialog *shownDialog()
    {
        Dialog *dialog = nullptr;
        waitUntil([&] {
            dialog = view->findChild<Dialog *>();
            return dialog && dialog->isVisible();
        });
        return dialog;
    }
    SessionMenuSheet *openMenu(PosScreen *pos)
    {
        QTest::mouseClick(pos->topBar()->sessionIndicator(), Qt::LeftButton);
        return shownDialog<SessionMenuSheet>();
    }
};

} // namespace

TEST_F(PosScreenTest, EachWidthGetsItsLayout)
{
    signIn();
    const struct {
        int width;
        WidthClass widthClass;
        RegisterTopBar::Form form;
        int cartPanel; // 0: no side panel
        const char *snapshot;
    } cases[] = {
        {1200, WidthClass::desktop, RegisterTopBar::Form::desktop, 380, "register_desktop_1200"},
        {900, WidthClass::compactDesktop, RegisterTopBar::Form::compactDesktop, 270,
         "register_desktop_900"},
        {899, WidthClass::tablet, RegisterTopBar::Form::tablet, 0, "register_tablet_899"},
        {600, WidthClass::tablet, RegisterTopBar::Form::tablet, 0, nullptr},
        {599, WidthClass::phone, RegisterTopBar::Form::phone, 0, "register_phone_599"},
        {360, WidthClass::phone, RegisterTopBar::Form::phone, 0, "register_phone_360"},
    };
    PosScreen *pos = show(1200);
    ASSERT_NE(pos, nullptr);
    pos->searchField()->setText(QStringLiteral("tea"));
    for (const auto &c : cases) {
        view->resize(c.width, 800);
        drainEvents();
        SCOPED_TRACE(c.width);
        EXPECT_EQ(pos->width(), c.width);
        EXPECT_EQ(pos->widthClass(), c.widthClass);
        ASSERT_NE(pos->topBar(), nullptr);
        EXPECT_EQ(pos->topBar()->form(), c.form);
        if (c.cartPanel) {
            ASSERT_NE(pos->cartColumn(), nullptr);
            EXPECT_EQ(pos->cartColumn()->width(), c.cartPanel);
        } else {
            EXPECT_EQ(pos->cartColumn(), nullptr);
        }
        // The one search field moves with the layout and keeps its text.
        EXPECT_EQ(pos->topBar()->searchField(), pos->searchField());
        EXPECT_TRUE(pos->searchField()->isVisible());
        EXPECT_EQ(pos->searchField()->text(), QStringLiteral("tea"));
        const bool desktop = c.width >= 900;
        // Below 900 the phone cart bar stands in for the side panel.
        EXPECT_EQ(pos->cartBar() != nullptr, !desktop);
        if (!desktop) {
            EXPECT_EQ(pos->cartBar()->geometry().bottom(), pos->height() - 1);
        }
        EXPECT_EQ(pos->topBar()->scaleIndicator() != nullptr, desktop);
        EXPECT_EQ(pos->topBar()->staffLabel() != nullptr, desktop);
        EXPECT_EQ(pos->topBar()->searchField()->placeholderText(),
                  desktop ? QStringLiteral("Search products or scan barcode...")
                          : QStringLiteral("Search products..."));
        if (c.snapshot) {
            EXPECT_FALSE(saveSnapshot(view.get(), QString::fromLatin1(c.snapshot)).isEmpty());
        }
    }
}

TEST_F(PosScreenTest, BarsFallBackWithoutStoreOrStaff)
{
    signIn(false);
    PosScreen *pos = show(1200);
    ASSERT_NE(pos, nullptr);
    EXPECT_EQ(pos->topBar()->storeLabel()->text(), QStringLiteral("Store"));
    EXPECT_EQ(pos->topBar()->staffLabel()->text(), QStringLiteral("Staff"));
    EXPECT_EQ(registerCurrency(container), QStringLiteral("MVR"));
    EXPECT_EQ(pos->topBar()->sessionIndicator()->titleText(), QStringLiteral("No Session"));
}

TEST_F(PosScreenTest, LocationChipLocksWithAnOpenSessionAndOffersTheListWithout)
{
    signIn();
    PosScreen *pos = show(1200);
    ASSERT_NE(pos, nullptr);
    LocationIndicator *chip = pos->topBar()->locationIndicator();
    ASSERT_TRUE(waitUntil([&] { return chip->canChange(); }));
    EXPECT_EQ(chip->toolTip(), QStringLiteral("No inventory location selected"));
    QTest::mouseClick(chip, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return chip->openMenu() != nullptr; }));
    QList<QAction *> entries = chip->openMenu()->actions();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[1]->text(), QStringLiteral("Back Store"));
    entries[1]->trigger();
    chip->openMenu()->close();
    ASSERT_TRUE(waitUntil([&] { return chip->openMenu() == nullptr; }));
    ASSERT_TRUE(waitUntil(
        [&] { return container.read(selectedLocationIdProvider) == QStringLiteral("L2"); }));
    EXPECT_EQ(chip->name(), QStringLiteral("Back Store"));
    EXPECT_EQ(chip->toolTip(), QStringLiteral("Tap to change inventory location (Back Store)"));

    // An open session locks it, whatever the number of locations.
    holdSession(posOpenSession(1250, "L2"));
    ASSERT_TRUE(waitUntil([&] { return chip->isLocked(); }));
    EXPECT_FALSE(chip->canChange());
    EXPECT_EQ(chip->toolTip(), QStringLiteral("Location locked by open session: Back Store"));
    chip->click();
    drainEvents();
    EXPECT_EQ(chip->openMenu(), nullptr);
}

TEST_F(PosScreenTest, SessionChipAndMenuShowTheBalance)
{
    signIn();
    holdSession(posOpenSession(1250));
    PosScreen *pos = show(1200);
    ASSERT_NE(pos, nullptr);
    SessionIndicator *chip = pos->topBar()->sessionIndicator();
    EXPECT_EQ(chip->titleText(), QStringLiteral("Session"));
    EXPECT_EQ(chip->balanceText(), QStringLiteral("MVR 1250"));

    SessionMenuSheet *menu = openMenu(pos);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->findChild<QLabel *>(QStringLiteral("posMenuCurrentBalance"))->text(),
              QStringLiteral("MVR 1250.00"));
    EXPECT_EQ(menu->findChild<QLabel *>(QStringLiteral("posMenuOpeningFloat"))->text(),
              QStringLiteral("MVR 100.00"));
    for (SessionMenuAction action :
         {SessionMenuAction::cashIn, SessionMenuAction::cashOut, SessionMenuAction::closeSession,
          SessionMenuAction::viewSessions})
        EXPECT_NE(menu->entry(action), nullptr);
    EXPECT_EQ(menu->entry(SessionMenuAction::openSession), nullptr);
    EXPECT_FALSE(saveSnapshot(menu->content(), QStringLiteral("register_session_menu")).isEmpty());
    QTest::mouseClick(menu->entry(SessionMenuAction::closeSession), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return router->location() == QStringLiteral("/session/close"); }));
}

TEST_F(PosScreenTest, WithoutASessionTheMenuOpensOne)
{
    signIn();
    PosScreen *pos = show(599);
    ASSERT_NE(pos, nullptr);
    SessionMenuSheet *menu = openMenu(pos);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->entry(SessionMenuAction::cashIn), nullptr);
    ASSERT_NE(menu->entry(SessionMenuAction::openSession), nullptr);
    QTest::mouseClick(menu->entry(SessionMenuAction::openSession), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return router->location() == QStringLiteral("/session/open"); }));
    EXPECT_EQ(router->stack().size(), 1u) << "a go, not a push";
}

TEST_F(PosScreenTest, CashInRecordsTheAmountAndSaysSo)
{
    signIn();
    holdSession(posOpenSession(100));
    PosScreen *pos = show(1200);
    ASSERT_NE(pos, nullptr);
    SessionMenuSheet *menu = openMenu(pos);
    ASSERT_NE(menu, nullptr);
    QTest::mouseClick(menu->entry(SessionMenuAction::cashIn), Qt::LeftButton);
    CashMovementDialog *dialog = shownDialog<CashMovementDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->confirmButton()->text(), QStringLiteral("Add Cash"));
    ASSERT_TRUE(waitUntil([&] { return dialog->amountField()->hasFocus(); }));

    // Nothing to confirm yet; a third decimal never gets in.
    dialog->confirmButton()->click();
    drainEvents();
    EXPECT_TRUE(dialog->isVisible());
    QTest::keyClicks(dialog->amountField(), "0");
    dialog->confirmButton()->click();
    drainEvents();
    EXPECT_TRUE(dialog->isVisible());
    dialog->amountField()->clear();
    QTest::keyClicks(dialog->amountField(), "12.505");
    EXPECT_EQ(dialog->amountField()->text(), QStringLiteral("12.50"));
    dialog->amountField()->setText(QStringLiteral("12.5"));
    EXPECT_FALSE(saveSnapshot(dialog, QStringLiteral("register_cash_in")).isEmpty());
    dialog->confirmButton()->click();

    ASSERT_TRUE(waitUntil([&] { return snackBar() != nullptr; }));
    EXPECT_EQ(snackBar()->text(), QStringLiteral("Added MVR 12.50"));
    EXPECT_EQ(snackBar()->tone(), SnackBarTone::success);
    const QList<RecordedRequest> sent = retail.requests("POST", kPosCashMovement);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(json::member(sent[0].json(), "type"), "cash_in");
    EXPECT_EQ(json::member(sent[0].json(), "reason"), "Cash in");
    EXPECT_DOUBLE_EQ(json::member(sent[0].json(), "amount").get<double>(), 12.5);
}

TEST_F(PosScreenTest, ARefusedCashOutShowsTheSessionError)
{
    signIn();
    holdSession(posOpenSession(100));
    retail.on("POST", kPosCashMovement,
              FakeResponse::json(422, Json{{"message", "Not enough cash in the drawer"}}));
    PosScreen *pos = show(1200);
    ASSERT_NE(pos, nullptr);
    pos->tasks().start(pos->openCashMovement(false), QStringLiteral("test"));
    CashMovementDialog *dialog = shownDialog<CashMovementDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->confirmButton()->text(), QStringLiteral("Remove Cash"));
    EXPECT_EQ(dialog->reasonField()->placeholderText(), QStringLiteral("e.g., Bank deposit"));
    dialog->amountField()->setText(QStringLiteral("500"));
    dialog->reasonField()->setPlainText(QStringLiteral("Bank"));
    dialog->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] { return snackBar() != nullptr; }));
    EXPECT_EQ(snackBar()->text(), QStringLiteral("Not enough cash in the drawer"));
    EXPECT_EQ(snackBar()->tone(), SnackBarTone::error);
}

TEST_F(PosScreenTest, F9OpensPaymentOnlyWithLinesEvenFromTheSearchField)
{
    signIn();
    PosScreen *pos = show(1200);
    ASSERT_NE(pos, nullptr);
    ASSERT_TRUE(waitUntil([&] { return pos->searchField()->hasFocus(); }));
    QTest::keyClick(pos->searchField(), Qt::Key_F9);
    drainEvents();
    EXPECT_EQ(router->location(), QStringLiteral("/"));

    auto cart = container.notifier(cartProvider);
    await(cart->hydrated());
    cart->addCustomItem(std::nullopt, 1, false, std::nullopt, true, Money::fromReal(5.0),
                        QStringLiteral("Fee"));
    pos->searchField()->setFocus();
    QTest::keyClick(pos->searchField(), Qt::Key_F9);
    ASSERT_TRUE(waitUntil([&] { return router->location() == QStringLiteral("/payment"); }));
}

TEST_F(PosScreenTest, F9IsNotOfferedWithoutThePaymentScreen)
{
    container.overrideProvider(builtScreensProvider,
                               [](Ref &) { return BuiltScreens({QStringLiteral("PosScreen")}); });
    signIn();
    PosScreen *pos = show(1200);
    ASSERT_NE(pos, nullptr);
    auto cart = container.notifier(cartProvider);
    await(cart->hydrated());
    cart->addCustomItem(std::nullopt, 1, false, std::nullopt, true, Money::fromReal(5.0),
                        QStringLiteral("Fee"));
    QTest::keyClick(pos->searchField(), Qt::Key_F9);
    drainEvents();
    EXPECT_EQ(router->location(), QStringLiteral("/"));
}

TEST_F(PosScreenTest, ReopeningForTheSameStoreUsesTheCachedCatalogue)
{
    signIn();
    {
        LogCapture log("kelvra.POS");
        ASSERT_NE(show(1200), nullptr);
        EXPECT_TRUE(log.entries().contains(QStringLiteral(
            "[POS] Store/location changed — refreshing products (store=4, location=null)")))
            << log.all().toStdString();
    }
    view.reset();
    drainEvents();
    LogCapture log("kelvra.POS");
    ASSERT_NE(show(1200), nullptr);
    EXPECT_TRUE(
        log.entries().contains(QStringLiteral("[POS] Same store/location — using cached catalog")))
        << log.all().toStdString();
    EXPECT_FALSE(log.all().contains(QStringLiteral("refreshing products")));
}

// The register's own download tells the cashier, where they sell, of the products it left out.
TEST_F(PosScreenTest, ADownloadThatLeftProductsOutSaysSoOnTheRegister)
{
    Json unreadable = demoCatalogueProduct(QStringLiteral("p-2"));
    unreadable["variants"][0]["price"] = -32.0;
    retail.onJson(
        "GET", QStringLiteral("/api/v1/products"),
        Json{{"data", Json::array({demoCatalogueProduct(QStringLiteral("p-1")), unreadable})},
             {"meta", {{"current_page", 1}, {"last_page", 1}, {"per_page", 50}}}});
    signIn();
    ASSERT_NE(show(1200), nullptr);
    ASSERT_TRUE(waitUntil([&] {
        return container.read(offlinePreloadProvider).productsLoaded() && snackBar() != nullptr;
    }));
    EXPECT_EQ(snackBar()->text(), "1 product of the catalogue could not be read and was left "
                                  "out; the others are ready to sell.");
    EXPECT_EQ(snackBar()->tone(), SnackBarTone::warning);
    EXPECT_FALSE(snackBar()->isTimed()) << "kept until the cashier has seen it";
}

// The register's catalogue requests (its page and the full download's pages), apart from the
// products list's own (every status).
class PosCatalogueReturnTest : public PosScreenTest {
protected:
    // Their queries, in order, joined by " | ".
    std::string catalogueRequests(qsizetype from = 0)
    {
        QStringList out;
        for (const RecordedRequest &request :
             retail.requests("GET", QStringLiteral("/api/v1/products"))) {
            if (request.rawQuery.contains("status=active"))
                out << QString::fromUtf8(request.rawQuery);
        }
        return out.mid(from).join(u" | ").toStdString();
    }
    qsizetype catalogueRequestCount()
    {
        qsizetype count = 0;
        for (const RecordedRequest &request :
             retail.requests("GET", QStringLiteral("/api/v1/products")))
            count += request.rawQuery.contains("status=active") ? 1 : 0;
        return count;
    }
    void showRegisterAndProducts()
    {
        showRouter(QSize(1200, 800), [this](ScreenRegistry &registry) {
            addRegisterScreens(registry, container);
            addProductScreens(registry, container);
        });
    }
    // The register, or the products list, and whatever either started, at rest.
    void settle()
    {
        EXPECT_TRUE(waitUntil([&] {
            return runningBackgroundTasks() == 0 &&
                   !container.read(offlinePreloadProvider).isPreloading();
        }));
        drainEvents();
    }
    void visitProducts()
    {
        router->go(QStringLiteral("/products"));
        EXPECT_TRUE(waitUntil(
            [&] { return qobject_cast<ProductsAdminScreen *>(view->currentPage()) != nullptr; }));
        settle();
    }
    void backToRegister()
    {
        router->go(QStringLiteral("/"));
        checkedRegister(screen());
        settle();
    }
};

TEST_F(PosCatalogueReturnTest, BackFromProductsDownloadsNothingUntilTheStoreOrLocationChanges)
{
    signIn();
    showRegisterAndProducts();
    ASSERT_NE(checkedRegister(screen()), nullptr);
    settle();
    // The first open: the register's page (its check's and its grid's), then the download.
    EXPECT_EQ(catalogueRequests(), "page=1&per_page=50&status=active | "
                                   "page=1&per_page=50&status=active | "
                                   "page=1&per_page=100&status=active");

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        visitProducts();
        const std::string before = catalogueRequests();
        LogCapture log("kelvra.POS");
        backToRegister();
        EXPECT_EQ(catalogueRequests(), before) << "no catalogue request on the way back";
        EXPECT_TRUE(log.entries().contains(
            QStringLiteral("[POS] Same store/location — using cached catalog")))
            << log.all().toStdString();
    }

    // An hour on, the schedule downloads the catalogue again.
    clock.advance(kOfflineCatalogueRefreshEvery);
    visitProducts();
    qsizetype before = catalogueRequestCount();
    backToRegister();
    const QString hourly = QString::fromStdString(catalogueRequests(before));
    EXPECT_EQ(hourly.count(u"page=1&per_page=100&status=active"), 1) << hourly.toStdString();

    // Another location: its page afresh (the download holds every location's products).
    await(
        container.notifier(selectedLocationProvider)
            ->selectLocation(LocationModel::fromJson(Json{{"id", "L2"}, {"name", "Back Store"}})));
    visitProducts();
    before = catalogueRequestCount();
    {
        LogCapture log("kelvra.POS");
        backToRegister();
        EXPECT_TRUE(log.entries().contains(QStringLiteral(
            "[POS] Store/location changed — refreshing products (store=4, location=L2)")))
            << log.all().toStdString();
    }
    EXPECT_EQ(catalogueRequests(before), "page=1&per_page=50&status=active&location_id=L2");

    // Another store: the clear-all drops the catalogue, so both come again.
    AuthState::Fields other = registerScreenStaffFields();
    other.selectedStore = StoreModel(StoreModel::Fields{.id = "5", .name = "Hulhumale Mart"});
    visitProducts();
    await(container.read(clearAllCachesProvider)());
    auth->set(AuthState(other));
    before = catalogueRequestCount();
    {
        LogCapture log("kelvra.POS");
        backToRegister();
        EXPECT_TRUE(log.entries().contains(QStringLiteral(
            "[POS] Store/location changed — refreshing products (store=5, location=null)")))
            << log.all().toStdString();
    }
    const QString again = QString::fromStdString(catalogueRequests(before));
    EXPECT_EQ(again.count(u"page=1&per_page=100&status=active"), 1) << again.toStdString();
    EXPECT_TRUE(again.startsWith(u"page=1&per_page=50&status=active")) << again.toStdString();
}

// A register left while its first refresh is still on its way: that refresh still lands, so
// the way back neither asks for the page again nor calls it a change.
TEST_F(PosCatalogueReturnTest, ARegisterLeftDuringItsFirstRefreshDoesNotRefreshOnTheWayBack)
{
    Json page = Json{{"data", Json::array({demoCatalogueProduct(QStringLiteral("p-1"))})},
                     {"meta", {{"current_page", 1}, {"last_page", 1}, {"per_page", 50}}}};
    retail.on("GET", QStringLiteral("/api/v1/products"),
              [page](const RecordedRequest &request, const RouteParams &) {
                  const FakeResponse answer = FakeResponse::json(200, page);
                  return request.rawQuery.contains("per_page=50&status=active")
                             ? answer.withDelay(std::chrono::seconds(2))
                             : answer;
              });
    signIn();
    showRegisterAndProducts();
    ASSERT_TRUE(waitUntil([&] { return catalogueRequestCount() == 2; }));
    router->go(QStringLiteral("/products"));
    ASSERT_TRUE(waitUntil(
        [&] { return qobject_cast<ProductsAdminScreen *>(view->currentPage()) != nullptr; }));
    const qsizetype firstCount = catalogueRequestCount();
    clock.advance(std::chrono::seconds(2));
    settle();

    LogCapture log("kelvra.POS");
    backToRegister();
    EXPECT_TRUE(
        log.entries().contains(QStringLiteral("[POS] Same store/location — using cached catalog")))
        << log.all().toStdString();
    // Not the register's page again; only the download, which that open never started.
    EXPECT_EQ(catalogueRequests(firstCount), "page=1&per_page=100&status=active");
}

TEST_F(PosScreenTest, ATapOnATileSellsItAndRefocusesTheSearch)
{
    signIn();
    PosScreen *pos = show(1200);
    ASSERT_NE(pos, nullptr);
    ProductGridView *grid = pos->gridArea()->grid();
    ASSERT_TRUE(waitUntil([&] { return grid->gridModel()->rowCount() == 8; }));
    int tuna = -1;
    for (int row = 0; row < grid->gridModel()->rowCount(); ++row) {
        if (grid->gridModel()->productAt(row).title() == QStringLiteral("Tuna flakes"))
            tuna = row;
    }
    ASSERT_GE(tuna, 0);
    grid->scrollTo(grid->gridModel()->index(tuna));
    drainEvents();
    const QRect tile = grid->visualRect(grid->gridModel()->index(tuna));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, tile.center());
    auto cart = container.notifier(cartProvider);
    ASSERT_TRUE(waitUntil([&] { return cart->state().items().size() == 1; }));
    EXPECT_EQ(cart->state().items().front().title(), QStringLiteral("Tuna flakes"));
    EXPECT_TRUE(waitUntil([&] { return pos->searchField()->hasFocus(); }));
    EXPECT_FALSE(
        saveSnapshot(view.get(), QStringLiteral("register_desktop_1200_with_line")).isEmpty());
}

TEST_F(PosScreenTest, TheQuickPickSwitchTradesTheGridForThePanelAndBack)
{
    signIn();
    PosScreen *pos = show(1200);
    ASSERT_NE(pos, nullptr);
    EXPECT_EQ(pos->productArea()->currentWidget(), pos->gridArea());
    QTest::mouseClick(pos->categoryChips()->quickPickChip(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return container.read(quickPickModeProvider); }));
    EXPECT_EQ(pos->productArea()->currentWidget(), pos->quickPickPanel());
    EXPECT_TRUE(pos->categoryChips()->quickPickMode());
    ASSERT_NE(pos->quickPickPanel()->allProductsButton(), nullptr);
    QTest::mouseClick(pos->quickPickPanel()->allProductsButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !container.read(quickPickModeProvider); }));
    EXPECT_EQ(pos->productArea()->currentWidget(), pos->gridArea());
}

TEST_F(PosScreenTest, AWedgeScanInTheSearchFieldAddsOneLine)
{
    const QString lookup = QStringLiteral("/api/v1/products/lookup/:code");
    const Json tuna = demoCatalogueProduct(QStringLiteral("p-2"));
    retail.onJson("GET", lookup,
                  Json{{"data", {{"variant", fieldOf(tuna, "variants")[0]}, {"product", tuna}}}});
    signIn();
    PosScreen *pos = show(1200);
    ASSERT_NE(pos, nullptr);
    ASSERT_TRUE(waitUntil([&] { return pos->isScannerReady(); }));
    ASSERT_TRUE(waitUntil([&] { return pos->searchField()->hasFocus(); }));
    // A scanner types faster than anyone: the keys arrive with no time between them.
    QTest::keyClicks(pos->searchField(), "8901234500028");
    QTest::keyClick(pos->searchField(), Qt::Key_Return);
    auto cart = container.notifier(cartProvider);
    ASSERT_TRUE(waitUntil([&] { return cart->state().items().size() == 1; }));
    EXPECT_EQ(cart->state().items().front().title(), QStringLiteral("Tuna flakes"));
    EXPECT_EQ(retail.count("GET", lookup), 1);
    EXPECT_TRUE(waitUntil([&] { return !pos->topBar()->scanButton()->isBusy(); }));
}

TEST_F(PosScreenTest, FocusOnAFilledSearchFieldSelectsItsText)
{
    signIn();
    PosScreen *pos = show(1200);
    ASSERT_NE(pos, nullptr);
    pos->searchField()->setText(QStringLiteral("8901234500028"));
    pos->topBar()->locationIndicator()->setFocusPolicy(Qt::StrongFocus);
    pos->topBar()->locationIndicator()->setFocus();
    ASSERT_TRUE(waitUntil([&] { return !pos->searchField()->hasFocus(); }));
    pos->focusSearchForScan();
    // The next scan replaces what is there.
    EXPECT_TRUE(waitUntil(
        [&] { return pos->searchField()->selectedText() == QStringLiteral("8901234500028"); }));
}
