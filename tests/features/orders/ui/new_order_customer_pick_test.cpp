// The shared customer search opened from two screens at once, offscreen over the loopback
// backend: a customer picked on the new order screen is that order's alone, and the
// register's open cart, its customer and its tab keep what they had; a pick from the
// register's own cart column still becomes the sale's customer.

#include "features/cart/state/cart_provider.h"
#include "features/navigation/state/app_router.h"
#include "features/orders/ui/new_order_choosers.h"
#include "features/orders/ui/new_order_screen.h"
#include "features/register/ui/cart_panel.h"
#include "features/register/ui/cart_tabs_rail.h"
#include "features/register/ui/customer_search_dialog.h"
#include "foundation/router/router.h"
#include "session/auth_state.h"
#include "session/selected_location_notifier.h"
#include "support/demo_routes.h"
#include "support/session_restore_fixture.h"
#include "support/test_auth_notifier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

namespace {

class NewOrderCustomerPickTest : public SessionRestoreFixture {
protected:
    NewOrderCustomerPickTest()
        : auth(overrideAuth(container))
    {
        store->set(QStringLiteral("auth_token"), QStringLiteral("staff-token"));
        container.overrideProvider(selectedLocationIdProvider,
                                   [](Ref &) { return std::optional<QString>(u"L1"_qs); });
        auth->set(AuthState({.status = AuthStatus::staffLoggedIn,
                             .user = UserModel({.id = "u-1", .name = "Hassan"}),
                             .selectedStore = StoreModel(
                                 {.id = "11", .name = "Kelvra Demo Mart", .currency = u"MVR"_qs}),
                             .staff = StaffModel({.id = "4", .name = "Aisha", .role = "cashier"}),
                             .selectedStoreBackend = StoreBackend::retail,
                             .permissions = {u"orders:create"_qs}}));
        registerDemoCustomerFieldRoutes(retail);
        retail.onJson("GET", u"/api/v1/inventory/locations"_qs,
                      {{"data", Json::array({{{"id", "L1"}, {"name", "Male Main"}}})}});
        retail.onJson("POST", u"/api/v1/discounts/preview"_qs,
                      {{"data", {{"totals", {{"total_discount", 0}}}}}});
        retail.onJson("GET", u"/api/v1/customers/search"_qs,
                      {{"data",
                        {{"customers", Json::array({{{"id", 3},
                                                     {"first_name", "Aliya"},
                                                     {"last_name", "Rasheed"},
                                                     {"phone", "+9607771234"}},
                                                    {{"id", 4},
                                                     {"first_name", "Ibrahim"},
                                                     {"last_name", "Nasir"},
                                                     {"email", "ibrahim@example.mv"}}})}}}});
        router = makeAppRouter({}, {}, QStringLiteral("/orders"));
    }
    ~NewOrderCustomerPickTest() override
    {
        window.reset();
        drainEvents();
    }

    // The register's cart column with its tabs beside the new order screen, in one window.
    void showBoth()
    {
        window = std::make_unique<QWidget>();
        auto *row = new QHBoxLayout(window.get());
        register_ = new CartPanel(container, *router, appCartPanelServices(container));
        rail = new CartTabsRail(container);
        register_->setTabsRail(rail);
        newOrder = new NewOrderScreen(container, *router);
        row->addWidget(register_);
        row->addWidget(newOrder, 1);
        window->resize(1600, 900);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        drainEvents();
    }
    // Searches "al" in the dialog now open and picks the hit at `row`.
    void pickInDialog(int row)
    {
        CustomerSearchDialog *dialog = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            dialog = window->findChild<CustomerSearchDialog *>();
            return dialog && dialog->isVisible() && !dialog->form().fieldsLoading();
        }));
        QTest::keyClicks(dialog->searchField(), u"al"_qs);
        clock.advance(300ms);
        ASSERT_TRUE(waitUntil([&] { return dialog->rows().size() == 2; }));
        QTest::mouseClick(dialog->rows().at(row), Qt::LeftButton, {}, QPoint(60, 12));
        ASSERT_TRUE(waitUntil([&] { return !window->findChild<CustomerSearchDialog *>(); }));
    }
    std::optional<QString> cartCustomerId()
    {
        const std::optional<CustomerModel> customer = container.read(cartProvider).customer();
        return customer ? std::optional<QString>(customer->id()) : std::nullopt;
    }
    QString activeTabLabel() const
    {
        for (const CartTabData &tab : rail->tabs()) {
            if (tab.isActive)
                return tab.label();
        }
        return {};
    }

    std::shared_ptr<TestAuthNotifier> auth;
    std::unique_ptr<Router> router;
    std::unique_ptr<QWidget> window;
    CartPanel *register_ = nullptr;
    CartTabsRail *rail = nullptr;
    NewOrderScreen *newOrder = nullptr;
};

} // namespace

TEST_F(NewOrderCustomerPickTest, APickOnTheNewOrderStaysThereAndTheRegistersOwnPickSetsItsCart)
{
    container.notifier(cartProvider)
        ->setCustomer(CustomerModel::fromJson({{"id", "1"}, {"first_name", "Hawwa"}}));
    showBoth();
    ASSERT_TRUE(waitUntil([&] { return activeTabLabel() == u"Hawwa"_qs; }));

    QTest::mouseClick(newOrder->findChild<NewOrderCustomerCard *>()->row(), Qt::LeftButton);
    pickInDialog(0);
    ASSERT_TRUE(waitUntil([&] { return newOrder->controller().customer().has_value(); }));
    EXPECT_EQ(newOrder->controller().customer()->id(), u"3"_qs);
    EXPECT_EQ(newOrder->controller().phone(), u"+9607771234"_qs);
    drainEvents(10);
    EXPECT_EQ(cartCustomerId(), u"1"_qs) << "the open sale keeps its customer";
    EXPECT_EQ(activeTabLabel(), u"Hawwa"_qs) << "and its tab its name";

    auto *tile = register_->findChild<CartCustomerTile *>();
    ASSERT_NE(tile, nullptr);
    QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(20, tile->height() / 2));
    pickInDialog(1);
    ASSERT_TRUE(waitUntil([&] { return cartCustomerId() == u"4"_qs; }));
    EXPECT_TRUE(waitUntil([&] { return activeTabLabel() == u"Ibrahim Nasir"_qs; }));
    EXPECT_EQ(newOrder->controller().customer()->id(), u"3"_qs)
        << "the register's pick is not the order's";
}
