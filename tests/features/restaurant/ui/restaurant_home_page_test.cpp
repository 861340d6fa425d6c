// The plain restaurant home, for those with no destination of this build: who works where, and
// the account menu as the way on; nothing names a screen that is missing.

#include "ui_common/shell/account_menu_fixture.h"

#include "features/restaurant/offline/state/restaurant_offline_views_model.h"
#include "features/restaurant/shell/ui/restaurant_home_page.h"
#include "features/shell/ui/account_menu_button.h"
#include "support/widget_snapshot.h"
#include "ui_common/shell/account_menu.h"

#include <QtWidgets/QLabel>

using namespace kelvra;
using namespace kelvra::test;

namespace {

using RestaurantHomePageTest = AccountMenuFixture;

AuthState restaurantSession(std::optional<StaffModel> staff)
{
    AuthState::Fields f;
    f.status = AuthStatus::staffLoggedIn;
    f.selectedStore = StoreModel({.id = "21", .name = "Reef <b>Grill</b>"});
    f.selectedStoreBackend = StoreBackend::restaurant;
    f.staff = std::move(staff);
    return AuthState(std::move(f));
}

} // namespace

TEST_F(RestaurantHomePageTest, ShowsWhoWorksWhereAndOpensTheAccountMenu)
{
    container.overrideProvider(builtScreensProvider,
                               [](Ref &) { return BuiltScreens::ofThisBuild(); });
    // The offline views hold still: the page is under test, not the connection.
    container.overrideProvider(restaurantOfflineViewsProvider,
                               [](Ref &) { return RestaurantOfflineViews{}; });
    auth->set(restaurantSession(staffNamed("Fathimath Zahir", "manager")));
    auto *page = new RestaurantHomePage(container, &window);
    page->resize(window.size());
    page->show();
    EXPECT_EQ(page->storeLabel()->text(), QStringLiteral("Reef <b>Grill</b>"));
    EXPECT_EQ(page->storeLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(page->staffLabel()->text(), QStringLiteral("Fathimath Zahir"));
    EXPECT_EQ(page->accountButton()->toolTip(), QStringLiteral("Account and store"));
    EXPECT_EQ(page->accountButton()->avatarRadius(), 14);
    EXPECT_EQ(page->accountButton()->avatarText(), QStringLiteral("F"));
    QStringList shown;
    for (QLabel *label : page->findChildren<QLabel *>()) {
        if (label->isVisibleTo(page))
            shown << label->text();
    }
    EXPECT_EQ(shown, QStringList({"Reef <b>Grill</b>", "Fathimath Zahir"}))
        << "the offline banner only while offline";
    saveSnapshot(page, QStringLiteral("restaurant_home_page"));

    AccountMenu *menu = page->accountButton()->openMenu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->values(),
              (QStringList{"restaurant_offline", "sync", "theme", "sessions", "admin", "storefront",
                           "about", "switch", "switch_store", "lock", "logout"}))
        << "the offline cash line, no time clock and nothing else that is not built";
    menu->close();

    auth->set(restaurantSession(std::nullopt));
    EXPECT_FALSE(page->staffLabel()->isVisible());
    EXPECT_EQ(page->accountButton()->avatarText(), QStringLiteral("S"));
}
