// The new order screen offscreen against the loopback backend: refused without the right to
// create orders, two columns at 1280 px and one list with a submit bar at 800 px (pictured in
// both themes), the origin switch that clears the lines, a pickup order created once with the
// list told, no leaving while the create request runs, and the store's tax in the total that
// is charged, booked and listed.

#include "features/navigation/state/app_router.h"
#include "features/orders/state/orders_provider.h"
#include "features/orders/ui/new_order_choosers.h"
#include "features/orders/ui/new_order_screen.h"
#include "features/orders/ui/orders_screen.h"
#include "foundation/router/router.h"
#include "foundation/theme/app_theme.h"
#include "session/auth_state.h"
#include "session/selected_location_notifier.h"
#include "support/demo_routes.h"
#include "support/json_fields.h"
#include "support/session_restore_fixture.h"
#include "support/test_auth_notifier.h"
#include "support/widget_snapshot.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

namespace {

const QString kNewOrderScreenCreate = QStringLiteral("/api/v1/orders");
const QString kNewOrderScreenPreview = QStringLiteral("/api/v1/discounts/preview");

NewOrderLine newOrderScreenLine(const QString &id, double price)
{
    NewOrderLine line;
    line.variantId = id;
    line.title = u"Mango juice "_qs + id;
    line.sku = u"MJ-"_qs + id;
    line.priceCents = toCents(price);
    line.listPriceCents = line.priceCents;
    line.taxable = false;
    return line;
}

class NewOrderScreenTest : public SessionRestoreFixture {
protected:
    NewOrderScreenTest()
        : auth(overrideAuth(container))
    {
        m_sheet = qApp->styleSheet();
        m_palette = QApplication::palette();
        applyTheme(*qApp, AppTheme::light());
        store->set(QStringLiteral("auth_token"), QStringLiteral("staff-token"));
        container.overrideProvider(selectedLocationIdProvider,
                                   [](Ref &) { return std::optional<QString>(u"L1"_qs); });
        retail.onJson("GET", u"/api/v1/inventory/locations"_qs,
                      {{"data", Json::array({{{"id", "L1"},
                                              {"name", "Male Main"},
                                              {"city", "Male"},
                                              {"country", "Maldives"},
                                              {"pickup_enabled", true}},
                                             {{"id", "L2"}, {"name", "Hulhumale"}}})}});
        retail.onJson("POST", kNewOrderScreenPreview,
                      {{"data", {{"totals", {{"total_discount", 0}}}}}});
        signIn({u"orders:create"_qs});
        router = makeAppRouter({}, {}, QStringLiteral("/orders"));
    }
    ~NewOrderScreenTest() override
    {
        // The location list's request must end while this test's clock still exists.
        if (readLocations)
            waitUntil([this] { return !container.read(locationsProvider).isLoading(); }, 5s);
        screen.reset();
        drainEvents();
        qApp->setStyleSheet(m_sheet);
        QApplication::setPalette(m_palette);
    }

    void signIn(QStringList permissions)
    {
        auth->set(AuthState({.status = AuthStatus::staffLoggedIn,
                             .user = UserModel({.id = "u-1", .name = "Hassan"}),
                             .selectedStore = StoreModel(
                                 {.id = "11", .name = "Kelvra Demo Mart", .currency = u"MVR"_qs}),
                             .staff = StaffModel({.id = "4", .name = "Aisha", .role = "cashier"}),
                             .selectedStoreBackend = StoreBackend::retail,
                             .permissions = std::move(permissions)}));
    }

    NewOrderScreen *show(int width)
    {
        screen = std::make_unique<NewOrderScreen>(container, *router);
        readLocations = readLocations || !screen->isRefused();
        screen->resize(width, 800);
        screen->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
        drainEvents();
        return screen.get();
    }
    template<typename D> static D *shownDialog()
    {
        D *dialog = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (auto *d = qobject_cast<D *>(w); d && d->isVisible())
                    dialog = d;
            }
            return dialog != nullptr;
        }));
        return dialog;
    }
    // A walk-in WhatsApp order of two lines, ready to submit.
    void fill(NewOrderController &c)
    {
        c.setChannel(OrderSourceChannel::whatsapp);
        c.setPhone(u"+960 777 1234"_qs);
        screen->phoneField()->setText(u"+960 777 1234"_qs);
        c.addLine(newOrderScreenLine(u"v-1"_qs, 45));
        c.addLine(newOrderCustomLine(u"Gift wrap"_qs, 500, 1));
    }

    std::shared_ptr<TestAuthNotifier> auth;
    std::unique_ptr<Router> router;
    std::unique_ptr<NewOrderScreen> screen;
    bool readLocations = false;

private:
    QString m_sheet;
    QPalette m_palette;
};

} // namespace

TEST_F(NewOrderScreenTest, WithoutTheRightToCreateOrdersTheRouteShowsTheRefusalAndSendsNothing)
{
    signIn({u"orders:read"_qs});
    show(1280);
    ASSERT_TRUE(screen->isRefused());
    EXPECT_EQ(screen->refusalLabel()->text(), u"You do not have permission to create orders."_qs);
    EXPECT_FALSE(screen->submitButton());
    drainEvents(10);
    EXPECT_EQ(retail.count("POST", kNewOrderScreenPreview), 0);
    EXPECT_EQ(retail.count("POST", kNewOrderScreenCreate), 0);
}

TEST_F(NewOrderScreenTest, TwoColumnsWhenWideOneListWithASubmitBarWhenNarrowInBothThemes)
{
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        applyTheme(*qApp, dark ? AppTheme::dark() : AppTheme::light());
        const QString theme = dark ? u"dark"_qs : u"light"_qs;
        show(1280);
        fill(screen->controller());
        screen->controller().setManualDiscountText(u"5"_qs);
        ASSERT_TRUE(waitUntil([this] { return screen->controller().subtotalCents() == 5000; }));
        drainEvents();
        EXPECT_TRUE(screen->isWide());
        EXPECT_EQ(screen->visibleColumns().size(), 2);
        EXPECT_FALSE(screen->submitBar()->isVisible());
        EXPECT_EQ(screen->visibleColumns()[1]->width(), 380);
        EXPECT_EQ(screen->submitButton()->text(), u"Create order  ·  MVR 45.00"_qs);
        EXPECT_EQ(screen->itemsCard()->subtitleLabel()->text(), u"2 items on this order."_qs);
        EXPECT_FALSE(saveSnapshot(screen.get(), u"new_order_wide_"_qs + theme).isEmpty());

        screen->resize(800, 900);
        drainEvents();
        EXPECT_FALSE(screen->isWide());
        EXPECT_EQ(screen->visibleColumns().size(), 1);
        EXPECT_TRUE(screen->submitBar()->isVisible());
        EXPECT_TRUE(screen->submitBar()->isAncestorOf(screen->submitButton()));
        EXPECT_FALSE(saveSnapshot(screen.get(), u"new_order_narrow_"_qs + theme).isEmpty());
        screen.reset();
    }
}

TEST_F(NewOrderScreenTest, SwitchingTheOriginAsksFirstAndSwitchClearsTheLines)
{
    show(1280);
    NewOrderController &c = screen->controller();
    c.addLine(newOrderScreenLine(u"v-1"_qs, 10));
    auto cancelled = screen->chooseOrigin(u"L2"_qs);
    ConfirmDialog *question = shownDialog<ConfirmDialog>();
    ASSERT_TRUE(question);
    EXPECT_EQ(question->windowTitle(), u"Change origin location?"_qs);
    question->cancelButton()->click();
    await(std::move(cancelled));
    EXPECT_EQ(c.lines().size(), 1);
    EXPECT_EQ(c.originLocationId(), u"L1"_qs);

    auto switched = screen->chooseOrigin(u"L2"_qs);
    question = shownDialog<ConfirmDialog>();
    ASSERT_TRUE(question);
    EXPECT_EQ(question->confirmButton()->text(), u"Switch"_qs);
    question->confirmButton()->click();
    await(std::move(switched));
    EXPECT_TRUE(c.lines().isEmpty());
    EXPECT_EQ(c.originLocationId(), u"L2"_qs);
    EXPECT_EQ(c.pickupLocationId(), u"L2"_qs);
    EXPECT_EQ(screen->itemsCard()->subtitleLabel()->text(),
              u"Add products or a custom line to get started."_qs);
}

TEST_F(NewOrderScreenTest, APickupOrderPaidInCashIsCreatedOnceAndTheScreenStaysWhileItRuns)
{
    retail.on("POST", kNewOrderScreenCreate,
              FakeResponse::json(201, {{"data",
                                        {{"id", "o-1"},
                                         {"order_number", 1003},
                                         {"order_name", "#1003"},
                                         {"total_price", 50.0},
                                         {"transactions", Json::array({{{"kind", "sale"},
                                                                        {"gateway", "cash"},
                                                                        {"status", "success"},
                                                                        {"amount", 50.0}}})}}}})
                  .withDelay(1s));
    router->push(u"/orders/new"_qs);
    show(1280);
    NewOrderController &c = screen->controller();
    fill(c);
    ASSERT_TRUE(waitUntil([this] { return container.read(locationsProvider).hasValue(); }));
    screen->fulfilmentPicker()->segment(NewOrderFulfilment::pickup)->click();
    ASSERT_TRUE(waitUntil([&] { return c.pickupLocationId() == u"L1"_qs; }))
        << "Male Main takes pickups";
    EXPECT_EQ(screen->pickupChooser()->combo()->currentData().toString(), u"L1"_qs);
    screen->discounts()->codeField()->setText(QString());
    QTest::keyClicks(screen->discounts()->codeField(), u"welcome10"_qs);
    EXPECT_EQ(c.discountCode(), u"WELCOME10"_qs);
    screen->paymentChips()->chip(u"Cash"_qs)->click();
    EXPECT_EQ(screen->amountField()->text(), u"50.00"_qs);
    screen->amountField()->clear();
    QTest::keyClicks(screen->amountField(), u"100"_qs);

    screen->submitButton()->click();
    ASSERT_TRUE(waitUntil([this] { return retail.count("POST", kNewOrderScreenCreate) == 1; }));
    EXPECT_EQ(screen->submitButton()->text(), u"Saving…"_qs);
    EXPECT_FALSE(screen->submitButton()->isEnabled());
    EXPECT_FALSE(screen->leave()) << "the create request decides first";
    router->go(u"/backoffice/orders"_qs); // the rail, say
    EXPECT_EQ(router->location(), u"/orders/new"_qs) << "nor is it left another way";
    clock.advance(1s);
    ASSERT_TRUE(waitUntil([this] { return screen->tasks().isIdle(); }));
    EXPECT_EQ(retail.count("POST", kNewOrderScreenCreate), 1);
    const Json body = retail.requests("POST", kNewOrderScreenCreate).first().json();
    EXPECT_EQ(fieldOf(body, "source_name"), "whatsapp");
    EXPECT_EQ(fieldOf(body, "discount_codes"), Json::array({"WELCOME10"}));
    EXPECT_EQ(fieldOf(body, "fulfillment_type"), "pickup");
    EXPECT_EQ(fieldOf(body, "pickup_location_id"), "L1");
    EXPECT_EQ(fieldOf(fieldOf(body, "transactions")[0], "amount"), 50.0)
        << "the change is not payment";
    EXPECT_EQ(fieldOf(body, "financial_status"), "paid");
    EXPECT_EQ(router->location(), u"/orders"_qs);
    auto *snack = screen->findChild<SnackBar *>();
    ASSERT_TRUE(snack);
    EXPECT_EQ(
        snack->text(),
        u"Order #1003 created. Total MVR 50.00. Tendered MVR 100.00, Change due MVR 50.00."_qs);
}

// 145.00 + 3 x 32.00 of taxable catalogue lines, 25.00 shipping and SAVE10 off: the card takes
// what the server books, GST of 7 % on 216.90 included, and the list shows that order paid.
TEST_F(NewOrderScreenTest, TheTotalsHoldTheStoresTaxAndTheOrderIsBookedAndListedAtThatTotal)
{
    registerDemoTaxRoutes(retail);
    registerDemoOrderRoutes(retail);
    router->push(u"/orders/new"_qs);
    show(1280);
    NewOrderController &c = screen->controller();
    c.setPhone(u"7771234"_qs);
    for (const char *id : {"p-3", "p-2"}) {
        const ProductModel product =
            ProductModel::fromJson(demoCatalogueProduct(QString::fromLatin1(id)));
        c.addLine(newOrderProductLine(product, product.variants().first()));
    }
    c.setLineQty(1, 3);
    c.setShippingMethod(SelectedShippingMethod::fromRate(ShippingRate::fromJson(
        {{"id", "rate-mv"}, {"name", "Island courier"}, {"calculated_price", 25.0}})));
    QTest::keyClicks(screen->discounts()->codeField(), u"save10"_qs);
    clock.advance(400ms);
    ASSERT_TRUE(waitUntil([&] {
        return c.automaticDiscountCents() == 2410 && !c.isPreviewLoading() && !c.isTaxLoading();
    }));
    drainEvents();
    using Row = QPair<QString, QString>;
    EXPECT_EQ(screen->totalsCard()->rows(),
              (QList<Row>{{u"Subtotal"_qs, u"MVR 241.00"_qs},
                          {u"Automatic discount"_qs, u"- MVR 24.10"_qs},
                          {u"Shipping · Island courier"_qs, u"MVR 25.00"_qs},
                          {u"GST (7%)"_qs, u"MVR 15.18"_qs},
                          {u"Total"_qs, u"MVR 257.08"_qs}}));
    EXPECT_FALSE(screen->totalsCard()->busyBar()->isVisible());
    EXPECT_EQ(screen->submitButton()->text(), u"Create order  ·  MVR 257.08"_qs);
    screen->paymentChips()->chip(u"Card"_qs)->click();
    EXPECT_EQ(screen->amountField()->text(), u"257.08"_qs);

    screen->submitButton()->click();
    ASSERT_TRUE(waitUntil([this] { return screen->tasks().isIdle(); }));
    const Json body = retail.requests("POST", kNewOrderScreenCreate).first().json();
    EXPECT_EQ(fieldOf(body, "financial_status"), "paid");
    EXPECT_EQ(fieldOf(fieldOf(body, "transactions")[0], "amount"), 257.08);
    auto *snack = screen->findChild<SnackBar *>();
    ASSERT_TRUE(snack);
    EXPECT_EQ(snack->text(), u"Order #1003 created. Total MVR 257.08."_qs);
    const std::shared_ptr<OrdersNotifier> list = container.notifier(ordersStateProvider);
    ASSERT_TRUE(
        waitUntil([&] { return !list->state().isLoading && !list->state().orders.isEmpty(); }));
    const OrderModel listed = list->state().orders.first();
    EXPECT_EQ(listed.displayOrderNumber(), u"#1003"_qs);
    EXPECT_EQ(listed.totalPriceCents(), 25708);
    EXPECT_EQ(listed.totalTaxCents(), 1518);
    EXPECT_TRUE(listed.isPaid());
}
