// The customer picker off screen over the loopback backend: the search list and a pick, the
// create form with a required store field, a tap outside, and the narrow remove control.

#include "features/register/ui/customer_search_dialog.h"

#include "foundation/theme/app_theme.h"

#include "features/auth/state/auth_provider.h"
#include "features/cart/state/cart_provider.h"
#include "features/customers/state/customer_provider.h"
#include "features/navigation/state/router_provider.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "services/connectivity_service.h"
#include "support/demo_routes.h"
#include "support/session_restore_fixture.h"
#include "support/shown_texts.h"
#include "support/test_auth_notifier.h"
#include "support/widget_snapshot.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>

#include <chrono>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

namespace {

class CustomerSearchDialogTest : public SessionRestoreFixture {
protected:
    CustomerSearchDialogTest()
        : session(overrideAuth(
              container, AuthState({.status = AuthStatus::staffLoggedIn,
                                    .selectedStore =
                                        StoreModel({.id = "s1", .name = "Mart", .currency = "MVR"}),
                                    .selectedStoreBackend = StoreBackend::retail})))
    {
        registerDemoCustomerFieldRoutes(retail);
        retail.onJson(
            "GET", QStringLiteral("/api/v1/customers/search"),
            Json{{"data",
                  {{"customers", Json::array({Json{{"id", 3},
                                                   {"first_name", "Aliya"},
                                                   {"last_name", "Rasheed"},
                                                   {"email", "aliya@example.com"},
                                                   {"phone", "+960 777 1234"},
                                                   {"orders_count", 12},
                                                   {"loyalty_tier_name", "Gold"}},
                                              Json{{"id", 4}, {"email", "alim@example.com"}}})}}}});
    }
    void SetUp() override
    {
        m_sheet = qApp->styleSheet();
        m_palette = QApplication::palette();
        m_font = QApplication::font();
        applyTheme(*qApp, AppTheme::light());
        connectivity = container.read(connectivityServiceProvider);
        ASSERT_TRUE(waitUntil([&] { return connectivity->isOnline(); }));
    }
    void TearDown() override
    {
        drainEvents();
        qApp->setStyleSheet(m_sheet);
        QApplication::setPalette(m_palette);
        QApplication::setFont(m_font);
    }

    void showWindow(int width, int height)
    {
        window.setGeometry(0, 0, width, height);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    CustomerSearchDialog *shownDialog()
    {
        CustomerSearchDialog *dialog = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            dialog = window.findChild<CustomerSearchDialog *>();
            return dialog && dialog->isVisible() && !dialog->form().fieldsLoading();
        }));
        return dialog;
    }
    void setCartCustomer(Json customer)
    {
        container.notifier(cartProvider)->setCustomer(CustomerModel::fromJson(customer));
    }
    std::optional<CustomerModel> cartCustomer() { return container.read(cartProvider).customer(); }
    static QString labelText(QWidget *root, const char *name)
    {
        QStringList texts;
        for (QLabel *label : root->findChildren<QLabel *>(QString::fromLatin1(name)))
            texts << label->text();
        return texts.join(u',');
    }

    std::shared_ptr<TestAuthNotifier> session;
    std::shared_ptr<ConnectivityService> connectivity;
    QWidget window;

private:
    QString m_sheet;
    QPalette m_palette;
    QFont m_font;
};

} // namespace

TEST_F(CustomerSearchDialogTest, SearchListsTheHitsAndAPickBecomesTheCartsCustomer)
{
    showWindow(1100, 760);
    setCartCustomer(Json{{"id", 1}, {"first_name", "Hawwa"}});
    container.notifier(customerSearchQueryProvider)->set(QStringLiteral("stale"));
    auto picking = showCustomerSearchDialog(&window, container);
    CustomerSearchDialog *dialog = shownDialog();
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(dialog->isNarrow());
    EXPECT_TRUE(dialog->removeButton()->isVisible());
    EXPECT_FALSE(dialog->removeIconButton()->isVisible());
    QStringList texts = shownTexts(dialog);
    for (const char *text : {"Select Customer", "Current: Hawwa", "Search for customers",
                             "Enter at least 2 characters to search", "New Customer"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text;
    EXPECT_EQ(dialog->tabBar()->tabText(0), "Search Results");
    EXPECT_EQ(dialog->tabBar()->tabText(1), "Recent");

    QTest::keyClicks(dialog->searchField(), "al");
    clock.advance(300ms);
    ASSERT_TRUE(waitUntil([&] { return dialog->rows().size() == 2; }));
    EXPECT_EQ(labelText(dialog, "customerInitials"), "AR,A");
    EXPECT_EQ(labelText(dialog, "customerName"), "Aliya Rasheed,alim@example.com");
    EXPECT_EQ(labelText(dialog, "customerTier"), "Gold");
    EXPECT_EQ(labelText(dialog, "customerOrders"), "12 orders");
    drainEvents();
    EXPECT_FALSE(saveSnapshot(dialog, QStringLiteral("dialog_customer")).isEmpty());

    QTest::mouseClick(dialog->rows().at(0), Qt::LeftButton, {}, QPoint(60, 12));
    const std::optional<CustomerModel> picked = await(std::move(picking));
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->id(), "3");
    EXPECT_EQ(cartCustomer()->id(), "3");
    EXPECT_EQ(container.read(recentCustomersProvider).at(0).loyaltyTierName, "Gold");
}

TEST_F(CustomerSearchDialogTest, ARequiredStoreFieldIsNamedAtTheFieldAndInTheBanner)
{
    showWindow(1100, 760);
    auto picking = showCustomerSearchDialog(&window, container);
    CustomerSearchDialog *dialog = shownDialog();
    ASSERT_TRUE(dialog);
    dialog->newCustomerButton()->click();
    EXPECT_EQ(dialog->createButton()->text(), "Create Customer");
    EXPECT_TRUE(shownTexts(dialog).contains("Additional customer information"));

    QTest::keyClicks(dialog->addressField(), "Majeedhee Magu");
    dialog->createButton()->click();
    drainEvents();
    EXPECT_TRUE(dialog->banner()->isVisible());
    EXPECT_EQ(dialog->bannerLabel()->text(), "Provide at least an email or phone.");

    QTest::keyClicks(dialog->firstNameField(), "Mariyam");
    QTest::keyClicks(dialog->phoneField(), "7771234");
    EXPECT_FALSE(dialog->banner()->isVisible());
    dialog->createButton()->click();
    drainEvents();
    QLabel *error = dialog->customErrorLabel(QStringLiteral("loyalty_card"));
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->isVisible());
    EXPECT_EQ(error->text(), "Loyalty card is required");
    EXPECT_EQ(dialog->bannerLabel()->text(), "Loyalty card is required");
    EXPECT_EQ(retail.count("POST", QStringLiteral("/api/v1/customers")), 0);
    drainEvents();
    EXPECT_FALSE(saveSnapshot(dialog, QStringLiteral("dialog_customer_create")).isEmpty());

    auto *card = qobject_cast<QLineEdit *>(dialog->customInput(QStringLiteral("loyalty_card")));
    ASSERT_TRUE(card);
    QTest::keyClicks(card, "LC-1");
    EXPECT_FALSE(error->isVisible());
    EXPECT_FALSE(dialog->banner()->isVisible());

    // Back to the tabs and a tap beside the panel: nothing is picked.
    dialog->backButton()->click();
    EXPECT_FALSE(dialog->banner()->isVisible());
    QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(await(std::move(picking)));
    EXPECT_FALSE(cartCustomer());
}

TEST_F(CustomerSearchDialogTest, NarrowTheRemoveIconClearsTheCartsCustomer)
{
    showWindow(420, 760);
    setCartCustomer(Json{{"id", 1}, {"first_name", "Hawwa"}});
    auto picking = showCustomerSearchDialog(&window, container);
    CustomerSearchDialog *dialog = shownDialog();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isNarrow());
    EXPECT_LE(dialog->panel()->width(), 420);
    EXPECT_FALSE(dialog->removeButton()->isVisible());
    ASSERT_TRUE(dialog->removeIconButton()->isVisible());
    EXPECT_EQ(dialog->removeIconButton()->toolTip(), "Remove customer");
    dialog->removeIconButton()->click();
    EXPECT_FALSE(await(std::move(picking)));
    EXPECT_FALSE(cartCustomer());
}

TEST_F(CustomerSearchDialogTest, TheCreditLedgerClosesWithoutAPickAndOpensTheCreditScreen)
{
    container.overrideProvider(builtScreensProvider,
                               [](Ref &) { return BuiltScreens::everything(); });
    showWindow(1100, 760);
    auto picking = showCustomerSearchDialog(&window, container);
    CustomerSearchDialog *dialog = shownDialog();
    ASSERT_TRUE(dialog);
    QTest::keyClicks(dialog->searchField(), "al");
    clock.advance(300ms);
    ASSERT_TRUE(waitUntil([&] { return dialog->rows().size() == 2; }));
    auto *ledger = dialog->rows().at(0)->findChild<QToolButton *>("customerCreditLedger");
    ASSERT_TRUE(ledger) << "offered once the credit screen is built";
    EXPECT_EQ(ledger->toolTip(), "View credit ledger");
    ledger->click();
    EXPECT_FALSE(await(std::move(picking)));
    EXPECT_FALSE(cartCustomer());
    EXPECT_EQ(container.read(routerProvider)->location(), "/customers/3/credit");
}

TEST_F(CustomerSearchDialogTest, ThisBuildOffersTheCreditLedgerNowThatItsScreenIsBuilt)
{
    showWindow(1100, 760);
    auto picking = showCustomerSearchDialog(&window, container);
    CustomerSearchDialog *dialog = shownDialog();
    ASSERT_TRUE(dialog);
    QTest::keyClicks(dialog->searchField(), "al");
    clock.advance(300ms);
    ASSERT_TRUE(waitUntil([&] { return dialog->rows().size() == 2; }));
    EXPECT_TRUE(dialog->rows().at(0)->findChild<QToolButton *>("customerCreditLedger"))
        << "the build's own list of screens, not a test's";
    QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(await(std::move(picking)));
}
