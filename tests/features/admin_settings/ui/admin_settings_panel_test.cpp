// The administration panel and the device notification page, offscreen against the demo
// backend (Kelvra Demo Mart, the manager signed in by PIN): the notification types and the
// paged delivery log as drawn, the header, the raw-data panel's masking and copy, and the
// device page's platform rows and forced poll.

#include "features/admin_settings/ui/admin_settings_panel.h"

#include "features/admin_settings/state/admin_settings_panel_controller.h"
#include "features/admin_settings/ui/admin_settings_blocks.h"
#include "features/admin_settings/ui/notification_feed_panels.h"
#include "features/admin_settings/ui/notification_settings_screen.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/theme/app_theme.h"
#include "support/demo_routes.h"
#include "support/session_restore_fixture.h"
#include "support/shown_texts.h"
#include "support/staff_session.h"
#include "support/test_auth_notifier.h"
#include "support/widget_snapshot.h"
#include "ui_common/theme_applier.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

class AdminSettingsPanelTest : public SessionRestoreFixture {
protected:
    AdminSettingsPanelTest()
    {
        registerDemoRetailRoutes(retail);
        store->set(StorageKeys::authTokenRetail, u"demo-retail.1001.11.501"_s);
        store->set(QString(StorageKeys::storeId), u"11"_s);
        session = overrideAuth(container, staffSession(u"11"_s, u"501"_s, {}));
        applyTheme(*qApp, AppTheme::light());
    }
    void TearDown() override
    {
        panel.reset();
        page.reset();
        SessionRestoreFixture::TearDown();
    }

    AdminSettingsPanel &open(AdminSettingsSection section, int width = 1100)
    {
        panel = std::make_unique<AdminSettingsPanel>(container, section);
        panel->resize(width, 900);
        panel->show();
        settle();
        return *panel;
    }
    void settle()
    {
        EXPECT_TRUE(waitUntil([this] { return !panel->controller().state().loading; }));
        drainEvents();
    }
    template<typename W> W *child(const QString &name) const { return panel->findChild<W *>(name); }
    QString text(const QString &name) const
    {
        const QLabel *label = child<QLabel>(name);
        return label ? label->text() : QString();
    }

    std::shared_ptr<TestAuthNotifier> session;
    std::unique_ptr<AdminSettingsPanel> panel;
    std::unique_ptr<NotificationSettingsScreen> page;
};

} // namespace

TEST_F(AdminSettingsPanelTest, TheTypesShowByCategoryWithTheirCount)
{
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        applyTheme(*qApp, dark ? AppTheme::dark() : AppTheme::light());
        open(AdminSettingsSection::notificationTypes);
        EXPECT_EQ(text(u"adminSettingsTitle"_s), u"Notification Types"_s);
        EXPECT_EQ(child<QPushButton>(u"adminSettingsSave"_s)->isVisible(), false)
            << "the types are not saved";
        EXPECT_EQ(text(u"notificationTypesTotal"_s), u"15 total"_s);
        QStringList groups;
        for (QLabel *heading : panel->findChildren<QLabel *>(u"notificationTypeGroup"_s))
            groups << heading->text();
        EXPECT_EQ(groups, (QStringList{u"Customers"_s, u"Inventory"_s, u"Marketing"_s, u"Orders"_s,
                                       u"Other"_s}));
        EXPECT_FALSE(
            saveSnapshot(panel.get(), u"admin_settings_types_"_s + (dark ? u"dark"_s : u"light"_s))
                .isEmpty());
    }
}

TEST_F(AdminSettingsPanelTest, TheLogsPageThroughTheDemoDeliveries)
{
    open(AdminSettingsSection::notificationLogs);
    EXPECT_EQ(text(u"notificationLogsRange"_s), u"Showing 1–25 of 60"_s);
    EXPECT_EQ(text(u"notificationLogsPage"_s), u"Page 1 of 3"_s);
    EXPECT_FALSE(child<QToolButton>(u"notificationLogsPrevious"_s)->isEnabled());
    ASSERT_NE(child<QTableWidget>(u"notificationLogsTable"_s), nullptr);
    EXPECT_EQ(child<QTableWidget>(u"notificationLogsTable"_s)->rowCount(), 25);
    EXPECT_FALSE(saveSnapshot(panel.get(), u"admin_settings_logs_page1"_s).isEmpty());

    QTest::mouseClick(child<QToolButton>(u"notificationLogsNext"_s), Qt::LeftButton);
    settle();
    EXPECT_EQ(retail.lastRequest().rawQuery, "page=2&per_page=25");
    EXPECT_EQ(text(u"notificationLogsRange"_s), u"Showing 26–50 of 60"_s);
    EXPECT_EQ(text(u"notificationLogsPage"_s), u"Page 2 of 3"_s);
    EXPECT_TRUE(child<QToolButton>(u"notificationLogsPrevious"_s)->isEnabled());
    EXPECT_TRUE(child<QToolButton>(u"notificationLogsNext"_s)->isEnabled());
    EXPECT_FALSE(saveSnapshot(panel.get(), u"admin_settings_logs_page2"_s).isEmpty());

    QTest::mouseClick(child<QToolButton>(u"notificationLogsNext"_s), Qt::LeftButton);
    settle();
    EXPECT_EQ(text(u"notificationLogsRange"_s), u"Showing 51–60 of 60"_s);
    EXPECT_FALSE(child<QToolButton>(u"notificationLogsNext"_s)->isEnabled());
}

TEST_F(AdminSettingsPanelTest, RawDataIsShownAndCopiedWithSensitiveValuesMasked)
{
    retail.onJson("GET", u"/api/v1/settings/social-accounts"_s,
                  Json{{"data",
                        {{"facebook", {{"page", "Kelvra Mart"}, {"access_token", "EAAB-9"}}},
                         {"webhook_secret", "whsec_1"},
                         {"zip_code", "20026"}}}});
    open(AdminSettingsSection::social);
    const QString shown = text(u"adminSettingsDataText"_s);
    EXPECT_TRUE(shown.contains(u"Kelvra Mart"_s));
    EXPECT_TRUE(shown.contains(u"20026"_s));
    EXPECT_FALSE(shown.contains(u"EAAB-9"_s));
    EXPECT_FALSE(shown.contains(u"whsec_1"_s));
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(child<QToolButton>(u"adminSettingsCopy"_s), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), shown);
}

TEST_F(AdminSettingsPanelTest, TheHeaderNarrowsAndAFailureShowsInTheBanner)
{
    retail.onJson("GET", u"/api/v1/carts/abandoned"_s, Json{{"message", "Carts are down"}}, 503);
    open(AdminSettingsSection::abandonedCarts, 560);
    EXPECT_FALSE(child<QWidget>(u"adminSettingsTitle"_s)->isVisible())
        << "under 600 only Refresh and Save";
    EXPECT_EQ(text(u"adminSettingsErrorText"_s), u"Carts are down"_s);
    EXPECT_NE(child<QWidget>(u"adminSettingsEmpty"_s), nullptr);

    retail.onJson("GET", u"/api/v1/carts/abandoned"_s,
                  Json{{"data", Json::array({Json{{"id", "cart-1"}}})}});
    panel->resize(900, 900);
    QTest::mouseClick(child<QToolButton>(u"adminSettingsRefresh"_s), Qt::LeftButton);
    settle();
    EXPECT_TRUE(child<QWidget>(u"adminSettingsTitle"_s)->isVisible());
    EXPECT_EQ(child<QWidget>(u"adminSettingsErrorBanner"_s), nullptr);
    EXPECT_TRUE(text(u"adminSettingsDataText"_s).contains(u"cart-1"_s));
}

TEST_F(AdminSettingsPanelTest, TheDevicePageReadsPollingOnlyAndPollsOnRequest)
{
    page = std::make_unique<NotificationSettingsScreen>(container);
    page->resize(720, 640);
    page->show();
    ASSERT_TRUE(waitUntil([this] {
        const QWidget *toggle = page->findChild<QWidget *>(u"notificationPreferenceSwitch"_s);
        return toggle && toggle->isVisible();
    }));
    EXPECT_EQ(page->findChild<QLabel *>(u"notificationPushSupported"_s)->text(),
              u"No (polling only)"_s);
    EXPECT_EQ(page->findChild<QLabel *>(u"notificationPushToken"_s)->text(),
              u"Not applicable on Windows / Linux"_s);
    EXPECT_EQ(page->findChild<QLabel *>(u"notificationUnreadCount"_s)->text(), u"—"_s);

    const int polls = retail.count("GET", u"/api/v1/notifications/unread-count"_s);
    QWidget *recheck = page->findChild<QWidget *>(u"notificationRecheck"_s);
    QTest::mouseClick(recheck, Qt::LeftButton, {}, QPoint(20, 10));
    ASSERT_TRUE(waitUntil([this] { return shownTexts(page.get()).contains(u"Polled"_s); }));
    EXPECT_EQ(retail.count("GET", u"/api/v1/notifications/unread-count"_s), polls + 1);
    EXPECT_NE(page->findChild<QLabel *>(u"notificationUnreadCount"_s)->text(), u"—"_s);
    EXPECT_FALSE(saveSnapshot(page.get(), u"notification_settings_light"_s).isEmpty());
}

TEST_F(AdminSettingsPanelTest, TheSwitchSavesThePreferenceOnceAndKeepsItsValueOnAFailure)
{
    page = std::make_unique<NotificationSettingsScreen>(container);
    page->resize(720, 640);
    page->show();
    auto *toggle = page->findChild<QCheckBox *>(u"notificationPreferenceSwitch"_s);
    ASSERT_TRUE(waitUntil([&] { return toggle->isVisible(); }));
    const bool before = toggle->isChecked();

    // Saved: the switch waits for the save, then shows what the backend reads back.
    retail.on("PUT", u"/api/v1/notifications/preferences"_s,
              FakeResponse::json(200, Json{{"data", {{"push_notifications_enabled", !before}}}})
                  .withDelay(std::chrono::seconds(1)));
    retail.onJson("GET", u"/api/v1/notifications/preferences"_s,
                  Json{{"data", {{"push_notifications_enabled", !before}}}});
    QTest::mouseClick(toggle, Qt::LeftButton);
    ASSERT_TRUE(waitUntil(
        [&] { return retail.count("PUT", u"/api/v1/notifications/preferences"_s) == 1; }));
    EXPECT_FALSE(toggle->isEnabled()) << "no second turn while the first is saved";
    QTest::mouseClick(toggle, Qt::LeftButton);
    clock.advance(std::chrono::seconds(2));
    ASSERT_TRUE(waitUntil([&] { return toggle->isVisible() && toggle->isEnabled(); }));
    EXPECT_EQ(toggle->isChecked(), !before);
    EXPECT_EQ(retail.count("PUT", u"/api/v1/notifications/preferences"_s), 1);

    // Refused: the snack bar says why and the switch shows the value it had.
    retail.onJson("PUT", u"/api/v1/notifications/preferences"_s,
                  Json{{"message", "Preferences are locked"}}, 422);
    QTest::mouseClick(toggle, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
        return shownTexts(page.get())
            .contains(u"Failed to update preference: Preferences are locked"_s);
    }));
    EXPECT_EQ(toggle->isChecked(), !before);
    EXPECT_TRUE(toggle->isEnabled());
}

TEST_F(AdminSettingsPanelTest, ATypeOpensOnItsChannelsAndVariablesOrSaysItHasNone)
{
    retail.onJson(
        "GET", u"/api/v1/settings/notifications/types"_s,
        Json{{"data",
              {{"types",
                Json::array({Json{{"type", "daily_summary"}, {"label", "Daily summary"}},
                             Json{{"type", "order_shipped"},
                                  {"category", "orders"},
                                  {"channels", Json::array({"email"})},
                                  {"template_variables", Json::array({"order_number"})}}})}}}});
    open(AdminSettingsSection::notificationTypes);
    const QList<QFrame *> tiles = panel->findChildren<QFrame *>(u"notificationTypeTile"_s);
    ASSERT_EQ(tiles.size(), 2);
    const auto opened = [](QFrame *tile) {
        QTest::mouseClick(tile->findChild<QToolButton *>(), Qt::LeftButton);
        return shownTexts(tile);
    };
    EXPECT_FALSE(shownTexts(tiles[0]).contains(u"Channels"_s)) << "closed at first";
    const QStringList orders = opened(tiles[0]);
    EXPECT_TRUE(orders.contains(u"Channels"_s));
    EXPECT_TRUE(orders.contains(u"Email"_s));
    EXPECT_TRUE(orders.contains(u"order_number"_s));
    EXPECT_TRUE(opened(tiles[1]).contains(u"No metadata provided."_s));
}
