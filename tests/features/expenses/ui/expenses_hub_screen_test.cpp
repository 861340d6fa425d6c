// The "Finance" page offscreen against the loopback backend: one first page asked and its
// figures shown in the store's currency, the unpaid card's second line and highlight, the
// refresh that reloads page 1, and the cards each permission and this build allow.

#include "features/expenses/ui/expenses_hub_screen.h"

#include "features/expenses/state/expenses_provider.h"
#include "features/navigation/state/app_router.h"
#include "foundation/router/router.h"
#include "foundation/theme/app_theme.h"
#include "session/auth_state.h"
#include "support/demo_clock.h"
#include "support/session_restore_fixture.h"
#include "support/test_auth_notifier.h"
#include "support/widget_snapshot.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

const QString kHubExpensesRoute = u"/api/v1/expenses"_s;

class ExpensesHubScreenTest : public SessionRestoreFixture {
protected:
    ExpensesHubScreenTest()
        : auth(overrideAuth(container))
    {
        m_sheet = qApp->styleSheet();
        m_palette = QApplication::palette();
        applyTheme(*qApp, AppTheme::light());
        store->set(u"auth_token"_s, u"staff-token"_s);
        signIn({});
        container.overrideProvider(builtScreensProvider,
                                   [this](Ref &) { return BuiltScreens(built); });
        retail.on("GET", kHubExpensesRoute, [this](const RecordedRequest &, const RouteParams &) {
            return FakeResponse::json(200, Json{{"data", bills}});
        });
    }
    ~ExpensesHubScreenTest() override
    {
        screen.reset();
        drainEvents();
        qApp->setStyleSheet(m_sheet);
        QApplication::setPalette(m_palette);
    }

    void signIn(QStringList permissions, const char *role = "cashier",
                std::optional<QString> currency = u"MVR"_s)
    {
        StaffModel staff({.id = "4", .name = "Aisha", .role = role});
        auth->set(AuthState({.status = AuthStatus::staffLoggedIn,
                             .selectedStore = StoreModel(
                                 {.id = "11", .name = "Kelvra Demo Mart", .currency = currency}),
                             .staff = staff,
                             .selectedStoreBackend = StoreBackend::retail,
                             .permissions = std::move(permissions)}));
    }

    void build(const QStringList &screens)
    {
        built = QSet<QString>(screens.begin(), screens.end());
        container.invalidate(builtScreensProvider);
    }

    ExpensesHubScreen *show()
    {
        router = makeAppRouter({}, {}, u"/backoffice/finance"_s);
        screen = std::make_unique<ExpensesHubScreen>(container, *router);
        screen->resize(900, 640);
        screen->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
        EXPECT_TRUE(waitUntil([&] {
            drainEvents();
            return !container.read(expensesListProvider).isLoading;
        }));
        drainEvents();
        return screen.get();
    }

    QString figure(int index, const char *part = "figureValue")
    {
        return screen->figureCards()
            .at(index)
            ->findChild<QLabel *>(QString::fromLatin1(part))
            ->text();
    }
    QStringList cardNames()
    {
        QStringList names;
        for (QWidget *card : screen->cards())
            names << card->objectName();
        return names;
    }

    std::shared_ptr<TestAuthNotifier> auth;
    std::unique_ptr<Router> router;
    std::unique_ptr<ExpensesHubScreen> screen;
    Json bills = Json::array();
    QSet<QString> built{u"ExpensesHubScreen"_s};
    QString m_sheet;
    QPalette m_palette;
};

} // namespace

TEST_F(ExpensesHubScreenTest, OneFirstPageFeedsTheFiguresInTheStoresCurrency)
{
    bills = Json::array({{{"id", "e1"},
                          {"status", "pending_approval"},
                          {"expense_date", demoToday().toString(Qt::ISODate).toStdString()},
                          {"total", 1234.5},
                          {"balance_due", 1234.5}},
                         {{"id", "e2"},
                          {"status", "paid"},
                          {"payment_status", "paid"},
                          {"expense_date", demoToday().toString(Qt::ISODate).toStdString()},
                          {"total", 10},
                          {"currency_code", "EUR"}}});
    show();
    EXPECT_EQ(retail.count("GET", kHubExpensesRoute), 1);
    EXPECT_EQ(retail.lastRequest().rawQuery, "per_page=25&page=1");
    EXPECT_EQ(figure(0), u"MVR 1,234.50"_s) << "the euro bill is not added";
    EXPECT_EQ(figure(1), u"MVR 1,234.50"_s);
    EXPECT_EQ(figure(1, "figureSecondLine"), u"1 bills"_s);
    EXPECT_TRUE(screen->figureCards().at(1)->property("highlighted").toBool());
    EXPECT_EQ(figure(2), u"0"_s);
    EXPECT_FALSE(screen->figureCards().at(2)->property("highlighted").toBool());
    EXPECT_EQ(figure(3), u"1"_s);
    EXPECT_TRUE(screen->figureCards().at(3)->property("highlighted").toBool());
    EXPECT_EQ(figure(4), u"0"_s);
    saveSnapshot(screen.get(), u"expenses_hub"_s);

    screen->refreshButton()->click();
    ASSERT_TRUE(waitUntil([&] {
        drainEvents();
        return retail.count("GET", kHubExpensesRoute) == 2;
    }));
}

TEST_F(ExpensesHubScreenTest, NoStoreCurrencyShowsDollars)
{
    signIn({}, "cashier", std::nullopt);
    bills = Json::array({{{"id", "e1"}, {"status", "approved"}, {"balance_due", 80}}});
    show();
    EXPECT_EQ(figure(1), u"$80.00"_s);
}

TEST_F(ExpensesHubScreenTest, CardsFollowPermissionsAndTheScreensBuilt)
{
    const QStringList everyPage{u"ExpensesScreen"_s, u"VendorsScreen"_s,
                                u"ExpenseCategoriesScreen"_s, u"RecurringExpensesScreen"_s};
    struct Case {
        const char *what;
        QStringList built;
        QStringList permissions;
        const char *role;
        QStringList cards;
    };
    const Case cases[] = {
        {"an administrator",
         everyPage,
         {},
         "owner",
         {u"expensesCard"_s, u"vendorsCard"_s, u"expenseCategoriesCard"_s,
          u"recurringExpensesCard"_s}},
        {"no read permissions",
         everyPage,
         {},
         "cashier",
         {u"expensesCard"_s, u"recurringExpensesCard"_s}},
        {"vendor reader",
         everyPage,
         {u"vendors:read"_s},
         "cashier",
         {u"expensesCard"_s, u"vendorsCard"_s, u"recurringExpensesCard"_s}},
        {"only the list built", {u"ExpensesScreen"_s}, {}, "owner", {u"expensesCard"_s}},
    };
    for (const Case &c : cases) {
        build(c.built);
        signIn(c.permissions, c.role);
        show();
        EXPECT_EQ(cardNames(), c.cards) << c.what;
        screen.reset();
        drainEvents();
    }
}
