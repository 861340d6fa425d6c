// The shipping section of the administration panel, offscreen against the demo backend (Kelvra
// Demo Mart): the zones and the selected zone's rates as drawn in the store's currency, a zone
// chosen, the countries picker, and a free rate created through the editor.

#include "features/admin_settings/ui/admin_settings_panel.h"

#include "features/admin_settings/state/admin_settings_panel_controller.h"
#include "features/admin_settings/ui/shipping_settings_panels.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/theme/app_theme.h"
#include "support/demo_routes.h"
#include "support/json_fields.h"
#include "support/session_restore_fixture.h"
#include "support/shown_texts.h"
#include "support/staff_session.h"
#include "support/test_auth_notifier.h"
#include "support/widget_snapshot.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

class ShippingSettingsScreensTest : public SessionRestoreFixture {
protected:
    ShippingSettingsScreensTest()
    {
        registerDemoRetailRoutes(retail);
        store->set(StorageKeys::authTokenRetail, u"demo-retail.1001.11"_s);
        store->set(QString(StorageKeys::storeId), u"11"_s);
        session = overrideAuth(container, staffSession(u"11"_s, u"501"_s, {u"shipping:write"_s}));
        applyTheme(*qApp, AppTheme::light());
    }
    void TearDown() override
    {
        panel.reset();
        SessionRestoreFixture::TearDown();
    }
    void open()
    {
        panel = std::make_unique<AdminSettingsPanel>(container, AdminSettingsSection::shipping);
        panel->resize(1200, 1000);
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
    template<typename W> W *visible(const QString &name) const
    {
        for (W *widget : panel->findChildren<W *>(name)) {
            if (widget->isVisibleTo(panel.get()))
                return widget;
        }
        return nullptr;
    }
    QStringList prices() const
    {
        QStringList out;
        for (QLabel *label : panel->findChildren<QLabel *>(u"shippingRatePrice"_s)) {
            if (label->isVisibleTo(panel.get()))
                out << label->text();
        }
        return out;
    }

    std::shared_ptr<TestAuthNotifier> session;
    std::unique_ptr<AdminSettingsPanel> panel;
};

} // namespace

TEST_F(ShippingSettingsScreensTest, TheZonesAndTheSelectedZonesRatesShowAndAnotherZoneCanBeChosen)
{
    EXPECT_TRUE(BuiltScreens::ofThisBuild().contains(u"AdminSettingsSection.shipping"_s));
    open();
    const QStringList texts = shownTexts(panel.get());
    EXPECT_TRUE(texts.contains(u"Rest of World"_s));
    EXPECT_TRUE(texts.contains(u"Standard delivery"_s));
    EXPECT_TRUE(texts.contains(u"2-5 business days"_s));
    EXPECT_EQ(prices(), (QStringList{u"MVR 25.00"_s, u"MVR 60.00"_s}));
    EXPECT_EQ(visible<QLabel>(u"shippingZonesCount"_s)->text(), u"Showing 2 results"_s);
    EXPECT_FALSE(saveSnapshot(panel.get(), u"admin_settings_shipping"_s).isEmpty());

    QPushButton *world = nullptr;
    for (QPushButton *row : panel->findChildren<QPushButton *>(u"shippingZoneRow"_s)) {
        if (row->text() == u"Everywhere else"_s)
            world = row;
    }
    ASSERT_NE(world, nullptr);
    QTest::mouseClick(world, Qt::LeftButton);
    settle();
    EXPECT_EQ(prices(), QStringList{u"MVR 180.00"_s});
    EXPECT_EQ(visible<QLabel>(u"shippingRatesCount"_s)->text(), u"Showing 1 to 1 of 1 result"_s);
}

TEST_F(ShippingSettingsScreensTest, TheRateEditorCreatesAFreeRateInTheShownZone)
{
    open();
    QTest::mouseClick(visible<QPushButton>(u"shippingRateCreate"_s), Qt::LeftButton);
    ShippingRateEditorDialog *editor = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        editor = shownTopLevel<ShippingRateEditorDialog>();
        return editor != nullptr;
    }));
    EXPECT_EQ(editor->windowTitle(), u"New Shipping Rate"_s);
    editor->nameField()->setText(u"Pickup"_s);
    editor->priceField()->setText(u"1,5"_s);
    EXPECT_FALSE(editor->submitButton()->isEnabled()) << "a comma price cannot be created";
    editor->setType(u"free"_s);
    EXPECT_FALSE(editor->priceField()->isVisibleTo(editor));
    EXPECT_TRUE(editor->submitButton()->isEnabled());
    EXPECT_FALSE(saveSnapshot(editor, u"admin_settings_shipping_rate_editor"_s).isEmpty());
    QTest::mouseClick(editor->submitButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil(
        [&] { return retail.count("POST", u"/api/v1/shipping/zones/:zoneId/rates"_s) == 1; }));
    settle();
    const RecordedRequest sent =
        retail.requests("POST", u"/api/v1/shipping/zones/:zoneId/rates"_s).front();
    EXPECT_EQ(sent.path, u"/api/v1/shipping/zones/zone-mv/rates"_s);
    EXPECT_EQ(fieldOf(sent.json(), "price"), Json(0));
    EXPECT_EQ(prices().size(), 3);
}

TEST_F(ShippingSettingsScreensTest, ThePickerSearchesAndReturnsTheCodesSorted)
{
    ShippingCountriesPicker picker(QStringList{u"XX"_s});
    picker.show();
    picker.search()->setText(u"mal"_s);
    drainEvents();
    ASSERT_NE(picker.box(u"MV"_s), nullptr);
    EXPECT_EQ(picker.box(u"US"_s), nullptr) << "filtered out";
    picker.search()->setText(QString());
    drainEvents();
    picker.box(u"US"_s)->setChecked(true);
    picker.box(u"CA"_s)->setChecked(true);
    QTest::mouseClick(picker.applyButton(), Qt::LeftButton);
    EXPECT_EQ(picker.result(), (QStringList{u"CA"_s, u"US"_s, u"XX"_s}));
}

TEST_F(ShippingSettingsScreensTest, ARefusedRateKeepsItsDialogAndWhatWasTypedBesideTheServersWord)
{
    const QString rates = u"/api/v1/shipping/zones/:zoneId/rates"_s;
    // The server refuses a second rate of a name in its zone, and loses one answer.
    int lost = 0;
    retail.onFilter(
        "POST", rates,
        [&lost](const RecordedRequest &request, const RouteParams &,
                const FakeBackend::Next &next) {
            const Json name = fieldOf(request.json(), "name");
            if (name == Json("Standard delivery"))
                return FakeResponse::json(
                    422, Json{{"message", "The name has already been taken."},
                              {"errors", {{"name", {"The name has already been taken."}}}}});
            const FakeResponse answer = next();
            return ++lost == 1 ? FakeResponse::json(504, Json{{"message", "Gateway time-out"}})
                               : answer;
        });
    open();
    QTest::mouseClick(visible<QPushButton>(u"shippingRateCreate"_s), Qt::LeftButton);
    ShippingRateEditorDialog *editor = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        editor = shownTopLevel<ShippingRateEditorDialog>();
        return editor != nullptr;
    }));
    editor->nameField()->setText(u"Standard delivery"_s);
    editor->priceField()->setText(u"30"_s);
    const auto fieldMessage = [&editor]() {
        for (QLabel *label : editor->findChildren<QLabel *>(u"dialogFieldError"_s)) {
            if (label->isVisible())
                return label->text();
        }
        return QString();
    };
    const auto submitted = [&](int times) {
        QTest::mouseClick(editor->submitButton(), Qt::LeftButton);
        EXPECT_TRUE(waitUntil([&] { return retail.count("POST", rates) == times; }));
        settle();
    };
    submitted(1);
    ASSERT_EQ(shownTopLevel<ShippingRateEditorDialog>(), editor) << "the dialog stays";
    EXPECT_EQ(editor->nameField()->text(), u"Standard delivery"_s);
    EXPECT_EQ(editor->priceField()->text(), u"30"_s);
    EXPECT_EQ(fieldMessage(), u"The name has already been taken."_s);
    EXPECT_TRUE(editor->submitButton()->isEnabled());

    // Corrected, it goes as a new write; the answer lost on the way keeps that write's key.
    editor->nameField()->setText(u"Express"_s);
    submitted(2);
    ASSERT_EQ(shownTopLevel<ShippingRateEditorDialog>(), editor) << "no answer: offered again";
    EXPECT_EQ(editor->nameField()->text(), u"Express"_s);
    submitted(3);
    EXPECT_TRUE(waitUntil([] { return shownTopLevel<ShippingRateEditorDialog>() == nullptr; }));
    const QList<RecordedRequest> posts = retail.requests("POST", rates);
    ASSERT_EQ(posts.size(), 3);
    EXPECT_NE(posts[1].header("idempotency-key"), posts[0].header("idempotency-key"));
    EXPECT_EQ(posts[2].header("idempotency-key"), posts[1].header("idempotency-key"));
    EXPECT_EQ(prices().size(), 3) << "made once";
}
