// The online store overview offscreen against the demo backend (Kelvra Demo Mart): the
// status, the rows, the wizard opened at a step, and the document read again after a tool.

#include "features/storefront/ui/online_store_screen.h"

#include "features/admin_settings/state/storefront_setup_step_provider.h"
#include "features/admin_settings/ui/admin_settings_panel.h"
#include "features/admin_settings/ui/storefront_setup_panel.h"
#include "features/storefront/state/online_store_controller.h"
#include "features/storefront/ui/theme_library_screen.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/platform/external_url_opener.h"
#include "foundation/theme/app_theme.h"
#include "support/demo_routes.h"
#include "support/session_restore_fixture.h"
#include "support/staff_session.h"
#include "support/test_auth_notifier.h"
#include "support/widget_snapshot.h"
#include "ui_common/storefront_settings_seam.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

const QString kOnlineStoreSetupPath = u"/api/v1/settings/storefront-setup"_s;

class OnlineStoreScreenTest : public SessionRestoreFixture {
protected:
    OnlineStoreScreenTest()
    {
        registerDemoRetailRoutes(retail);
        store->set(StorageKeys::authTokenRetail, u"demo-retail.1001.11"_s);
        store->set(QString(StorageKeys::storeId), u"11"_s);
        overrideAuth(container,
                     staffSession(u"11"_s, u"501"_s, {u"settings:write"_s, u"themes:write"_s}));
        applyTheme(*qApp, AppTheme::light());
        container.overrideProvider(externalUrlOpenerProvider, [this](Ref &) -> ExternalUrlOpener {
            return [this](const QUrl &url) {
                opened << url.toString();
                return true;
            };
        });
        // The administration area's maker, as its screens' registration puts it there.
        setStorefrontSettingsPanelMaker(
            [](ProviderContainer &held, std::function<void()> onCompleted, QWidget *parent) {
                return new AdminSettingsPanel(held, AdminSettingsSection::storefront,
                                              std::move(onCompleted), parent);
            });
    }
    void TearDown() override
    {
        screen.reset();
        SessionRestoreFixture::TearDown();
    }
    OnlineStoreScreen &open()
    {
        screen = std::make_unique<OnlineStoreScreen>(container);
        screen->resize(1100, 900);
        screen->show();
        settle();
        return *screen;
    }
    void settle()
    {
        EXPECT_TRUE(waitUntil([this] { return !screen->controller().state().loading; }));
        drainEvents();
    }
    QString text(const QString &name) const
    {
        const QLabel *label = screen->findChild<QLabel *>(name);
        return label ? label->text() : QString();
    }
    QStringList texts(const QString &name) const
    {
        QStringList out;
        for (QLabel *label : screen->findChildren<QLabel *>(name))
            out << label->text();
        return out;
    }
    QPushButton *button(const QString &name) const
    {
        return screen->findChild<QPushButton *>(name);
    }

    std::unique_ptr<OnlineStoreScreen> screen;
    QStringList opened;
};

} // namespace

TEST_F(OnlineStoreScreenTest, AnEmptyDocumentAsksForSetupAndHidesWhatCannotOpen)
{
    retail.onJson("GET", kOnlineStoreSetupPath, Json{{"data", Json::object()}});
    open();
    EXPECT_EQ(text(u"onlineStoreSubtitle"_s), u"Manage your customer storefront"_s);
    EXPECT_EQ(text(u"onlineStorePill"_s), u"Setup required"_s);
    EXPECT_NE(screen->findChild<QWidget *>(u"onlineStoreSetupBanner"_s), nullptr);
    ASSERT_NE(button(u"onlineStorePreview"_s), nullptr);
    EXPECT_FALSE(button(u"onlineStorePreview"_s)->isEnabled());
    EXPECT_EQ(texts(u"onlineStoreRowStatus"_s),
              (QStringList{u"Coming soon"_s, u"Kelvra subdomain"_s, u"Not configured"_s,
                           u"Manage content"_s, u"Configured"_s}));
    EXPECT_TRUE(
        texts(u"onlineStoreRowDescription"_s).contains(u"Use your included Kelvra subdomain."_s));
    EXPECT_TRUE(texts(u"onlineStoreRowDescription"_s).contains(u"Store - No support email"_s));
    // The pages have no screen yet: their row has no door.
    EXPECT_EQ(screen->findChildren<QPushButton *>(u"onlineStoreManage"_s).size(), 4);
    // Without a theme to edit, customizing starts in the library.
    QTest::mouseClick(button(u"onlineStoreCustomize"_s), Qt::LeftButton);
    ASSERT_NE(screen->openTool(), nullptr);
    EXPECT_NE(screen->openTool()->findChild<ThemeLibraryScreen *>(), nullptr);
    EXPECT_FALSE(saveSnapshot(screen.get(), u"online_store_empty"_s).isEmpty());
}

TEST_F(OnlineStoreScreenTest, ContinueSetupOpensTheWizardAtItsStepAndClosingReadsAgain)
{
    open();
    EXPECT_EQ(text(u"onlineStorePill"_s), u"Setup required"_s);
    const QString storefront = text(u"onlineStoreSubtitle"_s);
    EXPECT_TRUE(storefront.startsWith(u"https://demo-mart."_s)) << storefront.toStdString();
    EXPECT_FALSE(saveSnapshot(screen.get(), u"online_store_demo"_s).isEmpty());

    // Preview opens the storefront's own address.
    QTest::mouseClick(button(u"onlineStorePreview"_s), Qt::LeftButton);
    EXPECT_EQ(opened, QStringList{storefront});

    const int reads = retail.count("GET", kOnlineStoreSetupPath);
    QTest::mouseClick(button(u"onlineStoreContinueSetup"_s), Qt::LeftButton);
    ASSERT_NE(screen->openTool(), nullptr);
    QDialog *tool = screen->openTool();
    EXPECT_EQ(tool->findChild<QLabel *>(u"onlineStoreToolTitle"_s)->text(),
              u"Online Store Setup"_s);
    ASSERT_TRUE(waitUntil([tool] { return tool->findChild<StorefrontSetupPanel *>() != nullptr; }));
    drainEvents();
    EXPECT_EQ(tool->findChild<StorefrontSetupPanel *>()->form().step(), 1);
    EXPECT_EQ(tool->findChildren<QWidget *>(u"storefrontDnsRow"_s).size(), 2);

    QTest::mouseClick(tool->findChild<QToolButton *>(u"onlineStoreToolClose"_s), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return retail.count("GET", kOnlineStoreSetupPath) > reads + 1; }));
    settle();
    EXPECT_EQ(screen->openTool(), nullptr);
}

TEST_F(OnlineStoreScreenTest, VisibilityOpensTheWizardAtLaunchForLaterOpeningsToo)
{
    open();
    QList<QPushButton *> manage = screen->findChildren<QPushButton *>(u"onlineStoreManage"_s);
    ASSERT_EQ(manage.size(), 4);
    QTest::mouseClick(manage.front(), Qt::LeftButton);
    ASSERT_NE(screen->openTool(), nullptr);
    EXPECT_EQ(screen->openTool()->findChild<QLabel *>(u"onlineStoreToolTitle"_s)->text(),
              u"Store visibility"_s);
    screen->openTool()->reject();
    settle();
    EXPECT_EQ(storefrontSetupStep(container, u"11"_s), 3);
}

TEST_F(OnlineStoreScreenTest, AFailedLoadShowsItsTextAndRetries)
{
    retail.onJson("GET", kOnlineStoreSetupPath, Json{{"message", "Storefront is resting"}}, 422);
    open();
    EXPECT_NE(screen->findChild<QWidget *>(u"onlineStoreLoadError"_s), nullptr);
    EXPECT_EQ(text(u"onlineStoreErrorText"_s), u"Storefront is resting"_s);
    EXPECT_FALSE(saveSnapshot(screen.get(), u"online_store_error"_s).isEmpty());
    retail.onJson("GET", kOnlineStoreSetupPath, Json{{"data", {{"completed", true}}}});
    QTest::mouseClick(button(u"onlineStoreRetry"_s), Qt::LeftButton);
    settle();
    EXPECT_EQ(text(u"onlineStorePill"_s), u"Coming soon"_s);
}

TEST_F(OnlineStoreScreenTest, TheBannerAndTheRowsChangeTheirLayoutAt620)
{
    open();
    // Sizes the screen so that the given part is exactly that wide; tall enough that no
    // scroll bar takes width away.
    const auto widen = [this](const QString &name, int width) -> QWidget * {
        screen->resize(1100, 3000);
        drainEvents();
        QWidget *part = screen->findChild<QWidget *>(name);
        if (!part)
            return nullptr;
        screen->resize(width + screen->width() - part->width(), 3000);
        drainEvents();
        part = screen->findChild<QWidget *>(name);
        EXPECT_EQ(part->width(), width);
        return part;
    };
    for (const int width : {620, 619}) {
        SCOPED_TRACE(width);
        const bool wide = width >= 620;
        QWidget *banner = widen(u"onlineStoreSetupBannerBox"_s, width);
        ASSERT_NE(banner, nullptr);
        QPushButton *resume = button(u"onlineStoreContinueSetup"_s);
        ASSERT_NE(resume, nullptr);
        QLabel *bannerText = nullptr;
        for (QLabel *label : banner->findChildren<QLabel *>()) {
            if (label->text().startsWith(u"Complete the remaining"_s))
                bannerText = label;
        }
        ASSERT_NE(bannerText, nullptr);
        if (wide) {
            // At the end of the text row.
            EXPECT_GT(resume->x(), bannerText->geometry().right());
            EXPECT_LT(resume->y(), bannerText->geometry().bottom());
        } else {
            // Under the text, across the banner.
            EXPECT_GT(resume->y(), bannerText->geometry().bottom());
            EXPECT_GT(resume->width(), width - 60);
        }

        QWidget *row = widen(u"onlineStoreRow"_s, width);
        ASSERT_NE(row, nullptr);
        // The first row is Visibility.
        QLabel *title = nullptr;
        for (QLabel *label : row->findChildren<QLabel *>()) {
            if (label->text() == u"Visibility"_s)
                title = label;
        }
        auto *description = row->findChild<QLabel *>(u"onlineStoreRowDescription"_s);
        auto *status = row->findChild<QLabel *>(u"onlineStoreRowStatus"_s);
        auto *manage = row->findChild<QPushButton *>(u"onlineStoreManage"_s);
        ASSERT_TRUE(title && description && status && manage);
        EXPECT_EQ(row->findChildren<QPushButton *>(u"onlineStoreManage"_s).size(), 1);
        if (wide) {
            EXPECT_EQ(description->x(), title->x());
            EXPECT_GT(description->y(), title->y());
            EXPECT_GT(manage->x(), status->geometry().right());
            EXPECT_LT(manage->y(), description->geometry().bottom());
            EXPECT_FALSE(saveSnapshot(screen.get(), u"online_store_wide"_s).isEmpty());
        } else {
            EXPECT_LT(description->x(), title->x());
            EXPECT_GT(description->y(), title->geometry().bottom());
            EXPECT_LT(status->y(), description->y());
            EXPECT_GT(manage->y(), description->geometry().bottom());
            EXPECT_GT(manage->width(), width - 60);
            EXPECT_FALSE(saveSnapshot(screen.get(), u"online_store_narrow"_s).isEmpty());
        }
    }
    // The moved button still opens its tool: Visibility is the wizard's Launch.
    QTest::mouseClick(button(u"onlineStoreManage"_s), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return screen->openTool() != nullptr; }));
    EXPECT_EQ(storefrontSetupStep(container, u"11"_s), 3);
    screen->openTool()->reject();
    settle();
}
