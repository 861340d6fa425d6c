// The store selection with a session the test sets: which cards show and how, the selection
// keys, "Continue" and the empty state. Selecting for real is in the sign-in road test.

#include "features/auth/ui/busy_button.h"
#include "features/auth/ui/sign_in_screen_fixture.h"
#include "features/auth/ui/store_card.h"
#include "features/auth/ui/store_select_screen.h"
#include "features/auth/ui/store_type_presentation.h"
#include "support/widget_snapshot.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

using namespace kelvra;
using namespace kelvra::test;

namespace {

UnifiedStore unified(const char *id, const char *name, StoreBackend backend,
                     std::optional<QString> type = std::nullopt,
                     std::optional<QString> role = std::nullopt)
{
    return UnifiedStore({.id = QString::fromUtf8(id),
                         .name = QString::fromUtf8(name),
                         .backend = backend,
                         .type = std::move(type),
                         .role = std::move(role)});
}

PlatformStore platform(const char *id, const char *name, std::optional<QString> type,
                       std::optional<QString> role)
{
    std::optional<PlatformStoreRole> pivot;
    if (role)
        pivot = PlatformStoreRole({.role = role});
    return PlatformStore({.id = QString::fromUtf8(id),
                          .name = QString::fromUtf8(name),
                          .storeType = std::move(type),
                          .pivot = pivot});
}

class StoreSelectScreenTest : public SignInScreenFixture {
protected:
    StoreSelectScreen *showWith(AuthState::Fields fields)
    {
        fields.status = AuthStatus::authenticated;
        auth->set(AuthState(std::move(fields)));
        return show<StoreSelectScreen>(QStringLiteral("/store-select"), {560, 760});
    }
    static QStringList keys(StoreSelectScreen *screen)
    {
        QStringList out;
        for (StoreCard *card : screen->cards())
            out << card->key();
        return out;
    }
};

} // namespace

TEST(StoreTypePresentation, RestaurantBackendWinsOverTheTypeText)
{
    struct Case {
        std::optional<QString> type;
        LineIcon icon;
        const char *label;
    };
    const Case cases[] = {
        {QStringLiteral("restaurant"), LineIcon::restaurant, "Restaurant"},
        {QStringLiteral("service"), LineIcon::tools, "Service"},
        {QStringLiteral("pharmacy"), LineIcon::pharmacy, "Pharmacy"},
        {QStringLiteral("grocery"), LineIcon::cart, "Grocery"},
        {QStringLiteral("Grocery"), LineIcon::storefront, "Retail"},
        {std::nullopt, LineIcon::storefront, "Retail"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(storeTypeIcon(c.type), c.icon);
        EXPECT_EQ(storeTypeLabel(c.type), QString::fromUtf8(c.label));
    }
    const UnifiedStore service =
        unified("4", "Dhoni Cafe", StoreBackend::restaurant, QStringLiteral("service"));
    EXPECT_EQ(unifiedStoreIcon(service), LineIcon::restaurant);
    EXPECT_EQ(unifiedStoreTypeLabel(service), QStringLiteral("Restaurant"));
}

TEST_F(StoreSelectScreenTest, UnifiedCardsKeepEqualIdsOnTheTwoBackendsApart)
{
    StoreSelectScreen *screen = showWith({
        .platformUser = PlatformUser({.name = QStringLiteral("Aisha Naseem")}),
        .platformStores = {platform("7", "Male Mart", std::nullopt, QStringLiteral("owner"))},
        .unifiedStores = {unified("7", "Male Mart", StoreBackend::retail, QStringLiteral("grocery"),
                                  QStringLiteral("owner")),
                          unified("7", "Dhoni Cafe", StoreBackend::restaurant,
                                  QStringLiteral("service"))},
    });
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->accountLabel()->text(), QStringLiteral("Aisha Naseem"));
    EXPECT_EQ(screen->logoutButton()->toolTip(), QStringLiteral("Logout"));
    EXPECT_EQ(keys(screen),
              (QStringList{QStringLiteral("retail:7"), QStringLiteral("restaurant:7")}));
    const auto cards = screen->cards();
    EXPECT_EQ(cards[0]->chips()->texts(),
              (QStringList{QStringLiteral("Grocery"), QStringLiteral("OWNER"),
                           QStringLiteral("Retail")}));
    EXPECT_EQ(cards[0]->typeIcon(), LineIcon::cart);
    EXPECT_EQ(cards[1]->chips()->texts(),
              (QStringList{QStringLiteral("Restaurant"), QStringLiteral("Restaurant")}));
    EXPECT_EQ(cards[1]->typeIcon(), LineIcon::restaurant);
    EXPECT_TRUE(screen->createNewStoreButton()->isVisible());
    EXPECT_FALSE(screen->showsEmptyState());

    EXPECT_FALSE(screen->continueButton()->isEnabled()) << "nothing tapped yet";
    QTest::mouseClick(cards[1], Qt::LeftButton);
    EXPECT_EQ(screen->selection(), QStringLiteral("restaurant:7"));
    EXPECT_TRUE(cards[1]->isSelected());
    EXPECT_FALSE(cards[0]->isSelected());
    EXPECT_TRUE(screen->continueButton()->isEnabled());
    QTest::mouseClick(cards[0], Qt::LeftButton);
    EXPECT_EQ(screen->selection(), QStringLiteral("retail:7"));
    EXPECT_TRUE(cards[0]->isSelected());
    EXPECT_FALSE(cards[1]->isSelected());
    saveSnapshot(view.get(), QStringLiteral("store_select_unified"));
}

TEST_F(StoreSelectScreenTest, PlatformCardsShowWhenTheCombinedListIsEmpty)
{
    StoreSelectScreen *screen = showWith({
        .user = UserModel({.name = QStringLiteral("Till User")}),
        .platformStores = {platform("4", "Male Mart", std::nullopt, QStringLiteral("manager")),
                           platform("9", "Hulhu Grill", QStringLiteral("restaurant"),
                                    std::nullopt)},
    });
    EXPECT_EQ(screen->accountLabel()->text(), QStringLiteral("Till User"));
    EXPECT_EQ(keys(screen), (QStringList{QStringLiteral("4"), QStringLiteral("9")}));
    const auto cards = screen->cards();
    EXPECT_EQ(cards[0]->chips()->texts(),
              (QStringList{QStringLiteral("Retail"), QStringLiteral("MANAGER")}));
    EXPECT_EQ(cards[1]->chips()->texts(), QStringList{QStringLiteral("Restaurant")});
    EXPECT_EQ(cards[1]->typeIcon(), LineIcon::restaurant);
    saveSnapshot(view.get(), QStringLiteral("store_select_platform"));
}

TEST_F(StoreSelectScreenTest, SelectionSurvivesARefreshAndLoadingKeepsCardsTappable)
{
    StoreSelectScreen *screen =
        showWith({.unifiedStores = {unified("1", "A", StoreBackend::retail),
                                    unified("2", "B", StoreBackend::retail)}});
    QTest::mouseClick(screen->cards()[1], Qt::LeftButton);

    auth->set(auth->state().copyWith({.status = AuthStatus::loading}));
    EXPECT_FALSE(screen->continueButton()->isEnabled());
    EXPECT_TRUE(screen->continueButton()->isBusy());
    EXPECT_TRUE(screen->cards()[1]->isSelected()) << "the list was rebuilt, the choice kept";
    QTest::mouseClick(screen->cards()[0], Qt::LeftButton);
    EXPECT_EQ(screen->selection(), QStringLiteral("retail:1"));
    saveSnapshot(view.get(), QStringLiteral("store_select_busy"));

    auth->set(auth->state().copyWith({.status = AuthStatus::authenticated}));
    EXPECT_TRUE(screen->continueButton()->isEnabled());
    EXPECT_EQ(screen->continueButton()->text(), QStringLiteral("Continue"));
}

TEST_F(StoreSelectScreenTest, WithNoStoresOnlyTheEmptyStateOffersCreation)
{
    StoreSelectScreen *screen = showWith({});
    EXPECT_TRUE(screen->showsEmptyState());
    EXPECT_TRUE(screen->cards().isEmpty());
    EXPECT_FALSE(screen->createNewStoreButton()->isVisible());
    EXPECT_FALSE(screen->continueButton()->isEnabled());
    EXPECT_EQ(screen->accountLabel()->text(), QStringLiteral("Unknown"));
    ASSERT_NE(screen->emptyStateCreateButton(), nullptr);
    EXPECT_EQ(screen->emptyStateCreateButton()->text(), QStringLiteral("Create Store"));
    saveSnapshot(view.get(), QStringLiteral("store_select_empty"));

    QTest::mouseClick(screen->emptyStateCreateButton(), Qt::LeftButton);
    EXPECT_EQ(router->location(), QStringLiteral("/create-store"));
}

TEST_F(StoreSelectScreenTest, ContentIsLimitedOnWideWindowsOnly)
{
    StoreSelectScreen *screen =
        showWith({.unifiedStores = {unified("1", "A", StoreBackend::retail)}});
    view->resize(1200, 800);
    QCoreApplication::processEvents();
    EXPECT_EQ(screen->continueButton()->width(), 500);
    view->resize(700, 800);
    QCoreApplication::processEvents();
    EXPECT_GT(screen->continueButton()->width(), 600);
}
