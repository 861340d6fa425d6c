// The currencies section of the administration panel, offscreen against the demo backend
// (Kelvra Demo Mart): the default currency and the enabled currencies as drawn, a rate typed
// with a comma refused on Save, and a currency added here removed without a request.

#include "features/admin_settings/ui/admin_settings_panel.h"

#include "features/admin_settings/state/admin_settings_panel_controller.h"
#include "features/admin_settings/ui/currency_settings_panels.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/theme/app_theme.h"
#include "support/demo_routes.h"
#include "support/session_restore_fixture.h"
#include "support/shown_texts.h"
#include "support/staff_session.h"
#include "support/test_auth_notifier.h"
#include "support/widget_snapshot.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

class CurrencySettingsScreensTest : public SessionRestoreFixture {
protected:
    CurrencySettingsScreensTest()
    {
        registerDemoRetailRoutes(retail);
        store->set(StorageKeys::authTokenRetail, u"demo-retail.1001.11"_s);
        store->set(QString(StorageKeys::storeId), u"11"_s);
        session = overrideAuth(container, staffSession(u"11"_s, u"501"_s, {u"currency:write"_s}));
        applyTheme(*qApp, AppTheme::light());
    }
    void TearDown() override
    {
        panel.reset();
        SessionRestoreFixture::TearDown();
    }
    void open()
    {
        panel = std::make_unique<AdminSettingsPanel>(container, AdminSettingsSection::currencies);
        panel->resize(1200, 1100);
        panel->show();
        settle();
    }
    void settle()
    {
        EXPECT_TRUE(waitUntil([this] {
            return !panel->controller().state().loading && !panel->controller().state().busy;
        }));
        drainEvents();
    }
    QStringList tileCodes() const
    {
        QStringList out;
        for (const QLabel *label : panel->findChildren<QLabel *>(u"storeCurrencyCode"_s)) {
            if (label->isVisibleTo(panel.get()))
                out << label->text();
        }
        return out;
    }
    QList<QToolButton *> removeButtons() const
    {
        QList<QToolButton *> out;
        for (QToolButton *button : panel->findChildren<QToolButton *>(u"storeCurrencyRemove"_s)) {
            if (button->isVisibleTo(panel.get()))
                out << button;
        }
        return out;
    }
    ConfirmDialog *question() const
    {
        ConfirmDialog *found = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            found = shownTopLevel<ConfirmDialog>();
            return found != nullptr;
        }));
        return found;
    }

    std::shared_ptr<TestAuthNotifier> session;
    std::unique_ptr<AdminSettingsPanel> panel;
};

} // namespace

TEST_F(CurrencySettingsScreensTest, TheEnabledCurrenciesShowAndACommaRateIsRefusedOnSave)
{
    EXPECT_TRUE(BuiltScreens::ofThisBuild().contains(u"AdminSettingsSection.currencies"_s));
    open();
    EXPECT_EQ(tileCodes(), (QStringList{u"MVR"_s, u"USD"_s}));
    const QList<QToolButton *> removes = removeButtons();
    ASSERT_EQ(removes.size(), 2);
    EXPECT_FALSE(removes[0]->isEnabled()) << "the default currency cannot be removed";
    EXPECT_TRUE(removes[1]->isEnabled());
    EXPECT_FALSE(saveSnapshot(panel.get(), u"admin_settings_currencies"_s).isEmpty());

    QList<QWidget *> rates;
    for (QWidget *field : panel->findChildren<QWidget *>(u"storeCurrencyRate"_s)) {
        if (field->isVisibleTo(panel.get()))
            rates << field;
    }
    ASSERT_EQ(rates.size(), 2);
    QLineEdit *usdRate = rates[1]->findChild<QLineEdit *>();
    usdRate->setFocus();
    usdRate->selectAll();
    QTest::keyClicks(usdRate, u"3,75"_s);
    drainEvents();
    EXPECT_EQ(usdRate->text(), u"3,75"_s) << "the field being typed in stays";
    EXPECT_TRUE(usdRate->hasFocus());
    retail.clearRequests();
    QPushButton *save = panel->findChild<QPushButton *>(u"currencySave"_s);
    QTest::mouseClick(save, Qt::LeftButton);
    settle();
    EXPECT_TRUE(shownTexts(panel.get()).contains(u"Enter a valid exchange rate."_s));
    EXPECT_EQ(retail.requests().size(), 0);
}

TEST_F(CurrencySettingsScreensTest, ACurrencyAddedHereIsRemovedWithoutARequest)
{
    open();
    QTest::mouseClick(panel->findChild<QPushButton *>(u"currencyAdd"_s), Qt::LeftButton);
    drainEvents();
    ASSERT_EQ(tileCodes(), (QStringList{u"MVR"_s, u"USD"_s, u"EUR"_s}));
    retail.clearRequests();
    QTest::mouseClick(removeButtons().at(2), Qt::LeftButton);
    ConfirmDialog *asked = question();
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->windowTitle(), u"Remove Currency"_s);
    QTest::mouseClick(asked->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return tileCodes().size() == 2; }));
    EXPECT_TRUE(retail.requests().isEmpty());
}
