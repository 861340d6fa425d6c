// The connectivity chip, the offline banner and the two sync dialogs, off screen on a fake
// clock: what each shows in each state, the forced offline switch, and the data refresh's
// verdict from what actually loaded.

#include "ui_common/shell/sync_views_fixture.h"

#include "features/register/state/offline_preload_provider.h"
#include "features/shell/ui/sync_data_dialog.h"
#include "features/shell/ui/sync_status_dialog.h"
#include "services/offline_preload_service.h"
#include "support/widget_snapshot.h"
#include "ui_common/shell/account_menu_actions.h"
#include "ui_common/shell/connectivity_indicator.h"
#include "ui_common/shell/offline_mode_banner.h"
#include "ui_common/snack_bar.h"

#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

namespace {

class SyncViewsTest : public SyncViewsFixture {
protected:
    // The chip in a shown window, so snack bars and dialogs have somewhere to go.
    std::unique_ptr<QWidget> hostOf(QWidget *child)
    {
        auto host = std::make_unique<QWidget>();
        auto *layout = new QHBoxLayout(host.get());
        layout->addWidget(child);
        host->resize(480, 120);
        host->show();
        return host;
    }
    static QString snackText(QWidget *window)
    {
        const QList<SnackBar *> bars = window->findChildren<SnackBar *>();
        return bars.isEmpty() ? QString() : bars.back()->text();
    }
    // Pictures of the same widget in several states, side by side.
    static void saveStrip(const QList<QImage> &images, const QString &name)
    {
        int width = 0;
        int height = 0;
        for (const QImage &image : images) {
            width += image.width() + 12;
            height = std::max(height, image.height());
        }
        QLabel strip;
        QPixmap canvas(width, height);
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        int x = 0;
        for (const QImage &image : images) {
            painter.drawImage(x, 0, image);
            x += image.width() + 12;
        }
        painter.end();
        strip.setPixmap(canvas);
        strip.resize(canvas.size());
        EXPECT_FALSE(saveSnapshot(&strip, name).isEmpty());
    }
};

TEST_F(SyncViewsTest, TheChipTellsOnlineForcedOfflineOfflineAndARunningReplayApart)
{
    setPending(3);
    auto *chip = new ConnectivityIndicator(container);
    auto host = hostOf(chip);
    QList<QImage> states;

    EXPECT_EQ(chip->look(), ConnectivityIndicator::Look::online);
    EXPECT_EQ(chip->labelText(), "Online");
    EXPECT_EQ(chip->badgeText(), "3");
    states << render(chip);

    chip->longPress();
    EXPECT_EQ(chip->look(), ConnectivityIndicator::Look::forcedOffline);
    EXPECT_EQ(chip->labelText(), "Forced Offline");
    EXPECT_TRUE(container.read(forcedOfflineModeProvider));
    EXPECT_FALSE(container.read(connectivityServiceProvider)->isOnline()) << "both halves set";
    EXPECT_EQ(snackText(host.get()), "Forced offline mode enabled (long press to disable)");
    states << render(chip);

    chip->longPress();
    EXPECT_EQ(snackText(host.get()), "Forced offline mode disabled");
    EXPECT_FALSE(container.read(forcedOfflineModeProvider));
    EXPECT_EQ(chip->labelText(), "Online");

    setPending(0);
    loseConnection();
    EXPECT_EQ(chip->look(), ConnectivityIndicator::Look::offline);
    EXPECT_EQ(chip->labelText(), "Offline");
    EXPECT_TRUE(chip->badgeText().isEmpty()) << "no badge at 0";
    states << render(chip);

    syncStatus()->setSyncing("Syncing customer...");
    EXPECT_EQ(chip->look(), ConnectivityIndicator::Look::syncing) << "whatever the connection";
    states << render(chip);

    setPending(7);
    regainConnection();
    EXPECT_EQ(chip->look(), ConnectivityIndicator::Look::syncing);
    EXPECT_EQ(chip->badgeText(), "7");
    states << render(chip);
    saveStrip(states, "connectivity_indicator");
}

TEST_F(SyncViewsTest, TheChipAnswersATapAndAHeldPressDifferently)
{
    auto *chip = new ConnectivityIndicator(container);
    auto host = hostOf(chip);

    // Held for the long-press time: the switch flips and no dialog opens on release.
    QTest::mousePress(chip, Qt::LeftButton);
    clock.advance(std::chrono::milliseconds(ConnectivityIndicator::kLongPressMs));
    QTest::mouseRelease(chip, Qt::LeftButton);
    EXPECT_TRUE(container.read(forcedOfflineModeProvider));
    EXPECT_EQ(snackText(host.get()), "Forced offline mode enabled (long press to disable)");
    EXPECT_TRUE(host->findChildren<SyncStatusDialog *>().isEmpty());

    // A right click is the same long press.
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(4, 4),
                                 chip->mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(chip, &rightClick);
    EXPECT_FALSE(container.read(forcedOfflineModeProvider));

    // A short click opens the status with the connection of that moment.
    QTest::mousePress(chip, Qt::LeftButton);
    clock.advance(100ms);
    QTest::mouseRelease(chip, Qt::LeftButton);
    const QList<SyncStatusDialog *> dialogs = host->findChildren<SyncStatusDialog *>();
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs.front()->connectionText(), "Connected");
    EXPECT_NE(dialogs.front()->syncNowButton(), nullptr);
    EXPECT_EQ(container.read(forcedOfflineModeProvider), false) << "a tap flips nothing";
}

TEST_F(SyncViewsTest, TheBannerShowsOnlyOfflineWithThePendingCount)
{
    setPending(2);
    auto *banner = new OfflineModeBanner(container);
    auto host = hostOf(banner);
    EXPECT_TRUE(banner->isHidden());

    loseConnection();
    EXPECT_FALSE(banner->isHidden());
    EXPECT_EQ(banner->text(), "Offline Mode - Orders will sync when online");
    EXPECT_EQ(banner->badgeText(), "2 pending");
    host->resize(640, 60);
    EXPECT_FALSE(saveSnapshot(banner, "offline_mode_banner").isEmpty());

    setPending(0);
    EXPECT_TRUE(banner->badgeText().isEmpty());
    regainConnection();
    EXPECT_TRUE(banner->isHidden());
}

TEST_F(SyncViewsTest, TheStatusDialogShowsTheReplayAndActsOnIt)
{
    setPending(4);
    setFailed(2);
    syncStatus()->updateLastSync();
    syncStatus()->setError("Order sync returned an unknown order identifier.");
    clock.advance(90min);
    syncStatus()->setIdle();

    SyncStatusDialog dialog(container, true);
    EXPECT_EQ(dialog.titleText(), "Online");
    EXPECT_EQ(dialog.connectionText(), "Connected");
    EXPECT_EQ(dialog.syncStatusText(), "Idle");
    EXPECT_EQ(dialog.pendingText(), "4");
    EXPECT_EQ(dialog.failedText(), "2");
    EXPECT_EQ(dialog.lastSyncText(), "1h ago");
    EXPECT_EQ(dialog.errorText(), "Order sync returned an unknown order identifier.");
    dialog.resize(dialog.sizeHint());
    EXPECT_FALSE(saveSnapshot(&dialog, "sync_status_dialog").isEmpty());

    ASSERT_NE(dialog.syncNowButton(), nullptr);
    dialog.syncNowButton()->click();
    EXPECT_TRUE(waitUntil([&] { return dialog.tasks().isIdle(); }));
    EXPECT_EQ(syncRuns, 1);
    EXPECT_TRUE(dialog.isVisible() || !dialog.result()) << "it stays open";
    ASSERT_FALSE(dialog.retryFailedButton()->isHidden());
    dialog.retryFailedButton()->click();
    EXPECT_TRUE(waitUntil([&] { return dialog.tasks().isIdle(); }));
    EXPECT_EQ(retries, 1);

    syncStatus()->setSyncing("Syncing customer...");
    EXPECT_EQ(dialog.syncStatusText(), "Syncing...");
    setFailed(0);
    EXPECT_TRUE(dialog.failedText().isEmpty());
    EXPECT_TRUE(dialog.retryFailedButton()->isHidden());
    setPending(0);
    EXPECT_EQ(dialog.pendingText(), "0");

    // The switch in the dialog sets both halves, and the title follows it.
    dialog.forceOfflineSwitch()->setChecked(true);
    EXPECT_TRUE(container.read(forcedOfflineModeProvider));
    EXPECT_FALSE(container.read(connectivityServiceProvider)->isOnline());
}

TEST_F(SyncViewsTest, OpenedForcedOfflineTheStatusDialogOffersNoSync)
{
    syncStatus()->updateLastSync();
    clock.advance(25h);
    container.notifier(forcedOfflineModeProvider)->set(true);
    container.read(connectivityServiceProvider)->setForcedOffline(true);

    SyncStatusDialog dialog(container, false);
    EXPECT_EQ(dialog.titleText(), "Forced Offline");
    EXPECT_EQ(dialog.connectionText(), "Disconnected");
    EXPECT_EQ(dialog.syncNowButton(), nullptr);
    EXPECT_TRUE(dialog.forceOfflineSwitch()->isChecked());
    EXPECT_EQ(dialog.lastSyncText(), "1d ago");
    EXPECT_TRUE(dialog.errorText().isEmpty());

    dialog.forceOfflineSwitch()->setChecked(false);
    EXPECT_EQ(dialog.titleText(), "Offline Mode") << "opened offline, it stays so";
    EXPECT_FALSE(container.read(forcedOfflineModeProvider));
}

TEST_F(SyncViewsTest, TheDataDialogRefreshesEverythingAndSaysSoOnlyWhenAllOfItLoaded)
{
    SyncDataDialog dialog(container);
    EXPECT_EQ(dialog.titleText(), "Sync Data");
    EXPECT_TRUE(dialog.shownTexts().contains("Not yet cached"));
    EXPECT_TRUE(dialog.tickedTitles().isEmpty());

    await(dialog.syncNow());

    EXPECT_TRUE(dialog.isComplete());
    EXPECT_EQ(dialog.titleText(), "Sync Complete");
    const QStringList shown = dialog.shownTexts();
    EXPECT_TRUE(shown.contains("All data synced successfully!"));
    EXPECT_TRUE(shown.contains(u"\u2022 3 products cached"_qs));
    EXPECT_TRUE(shown.contains(u"\u2022 2 customers cached"_qs));
    EXPECT_TRUE(shown.contains("Last synced: Just now"));
    EXPECT_TRUE(dialog.syncNowButton()->isHidden());
    EXPECT_EQ(dialog.closeButton()->text(), "Close");
    dialog.resize(dialog.sizeHint());
    EXPECT_FALSE(saveSnapshot(&dialog, "sync_data_dialog").isEmpty());
}

TEST_F(SyncViewsTest, ADataRefreshWithALoadMissingSaysWhatDidNotLoad)
{
    retail.onJson("GET", "/api/v1/customers", Json{{"message", "Server Error"}}, 500);
    retail.onJson("GET", "/api/v1/inventory/locations/:id/levels", Json{{"message", "Down"}}, 503);
    SyncDataDialog dialog(container);

    await(dialog.syncNow());

    EXPECT_FALSE(dialog.isComplete());
    EXPECT_EQ(dialog.errorText(), "Sync failed: Customers, Locations & Inventory did not load");
    const QStringList shown = dialog.shownTexts();
    EXPECT_FALSE(shown.contains("All data synced successfully!"));
    EXPECT_TRUE(shown.contains(dialog.errorText()));
    EXPECT_EQ(dialog.tickedTitles(), (QStringList{"Products & Collections", "Tax Configuration"}));
    EXPECT_FALSE(dialog.syncNowButton()->isHidden()) << "offered again";
    EXPECT_TRUE(dialog.syncNowButton()->isEnabled());

    // The preload itself ran to its end.
    clock.advance(90min);
    SyncDataDialog later(container);
    EXPECT_TRUE(later.shownTexts().contains("Last synced: 1 hours ago"));
}

// A catalogue download that could not bring every product says so: how many products were
// left out as unreadable, or that it stopped early and kept what the device held.
TEST_F(SyncViewsTest, ADataRefreshTellsOfTheProductsItCouldNotBring)
{
    Json unreadable{{"id", "p2"},
                    {"title", "Tea"},
                    {"status", "active"},
                    {"variants", Json::array({Json{{"id", "v2"}, {"price", -3.5}}})}};
    const Json readable{{"id", "p1"}, {"title", "Cola"}, {"status", "active"}};
    retail.onJson(
        "GET", "/api/v1/products",
        Json{{"data", Json::array({readable, unreadable})}, {"meta", {{"last_page", 1}}}});
    SyncDataDialog dialog(container);
    await(dialog.syncNow());

    const QString leftOut =
        "1 product of the catalogue could not be read and was left out; the others are ready "
        "to sell.";
    EXPECT_TRUE(dialog.isComplete()) << "everything else arrived";
    QStringList shown = dialog.shownTexts();
    EXPECT_TRUE(shown.contains(leftOut)) << shown.join(" | ").toStdString();
    EXPECT_FALSE(shown.contains("All data synced successfully!"));
    EXPECT_TRUE(shown.contains(u"\u2022 1 products cached"_qs));
    EXPECT_TRUE(SyncDataDialog(container).shownTexts().contains(leftOut)) << "opened later too";

    retail.onJson("GET", "/api/v1/products", Json{{"message", "Down"}}, 503);
    SyncDataDialog again(container);
    await(again.syncNow());
    EXPECT_FALSE(again.isComplete());
    EXPECT_EQ(again.errorText(),
              "Sync failed: Products did not load. The catalogue download stopped before its "
              "end; the products this device held are kept.");
    shown = again.shownTexts();
    EXPECT_TRUE(shown.contains(u"1 products cached"_qs)) << "the product read before is kept";
}

TEST_F(SyncViewsTest, TheDataDialogOpenedOfflineWaitsForTheConnection)
{
    loseConnection();
    SyncDataDialog dialog(container);
    const QString notice = "You are offline. Connect to the internet to sync data.";
    EXPECT_TRUE(dialog.shownTexts().contains(notice));
    EXPECT_FALSE(dialog.syncNowButton()->isEnabled());
    await(dialog.syncNow());
    EXPECT_TRUE(retail.requests().isEmpty()) << "nothing asked while offline";

    regainConnection();
    EXPECT_FALSE(dialog.shownTexts().contains(notice));
    EXPECT_TRUE(dialog.syncNowButton()->isEnabled());
}

TEST_F(SyncViewsTest, TheAccountMenuOffersTheDataDialog)
{
    const AccountMenuActions actions = AccountMenuActions{}.completedFrom(container);
    ASSERT_TRUE(static_cast<bool>(actions.showSyncDataDialog));
    auto host = hostOf(new QWidget);

    QCoro::Task<> shown = actions.showSyncDataDialog(host.get());
    const QList<SyncDataDialog *> dialogs = host->findChildren<SyncDataDialog *>();
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_TRUE(dialogs.front()->isModal());
    dialogs.front()->closeButton()->click();
    await(std::move(shown));
    EXPECT_TRUE(host->findChildren<SyncDataDialog *>().isEmpty()) << "gone once closed";
}

} // namespace
