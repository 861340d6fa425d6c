// The inventory section of the administration panel, offscreen against the demo backend (Kelvra
// Demo Mart, the manager holding "inventory:write"): the cards, locations and status as drawn,
// the controls' edits, the location editor's guard and record, and the create and delete flows.

#include "features/admin_settings/ui/admin_settings_panel.h"

#include "features/admin_settings/state/admin_settings_panel_controller.h"
#include "features/admin_settings/ui/inventory_settings_panels.h"
#include "features/admin_settings/ui/tax_settings_panels.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/theme/app_theme.h"
#include "support/demo_routes.h"
#include "support/json_fields.h"
#include "support/session_restore_fixture.h"
#include "support/shown_texts.h"
#include "support/staff_session.h"
#include "support/test_auth_notifier.h"
#include "support/widget_snapshot.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/theme_applier.h"

#include <QtGui/QStandardItemModel>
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

class InventorySettingsScreensTest : public SessionRestoreFixture {
protected:
    InventorySettingsScreensTest()
    {
        registerDemoRetailRoutes(retail);
        store->set(StorageKeys::authTokenRetail, u"demo-retail.1001.11.501"_s);
        store->set(QString(StorageKeys::storeId), u"11"_s);
        // Signed in: the inventory writes are keyed by who sends them.
        store->set(StorageKeys::userId, u"1001"_s);
        store->set(StorageKeys::staffId, u"501"_s);
        session = overrideAuth(container, staffSession(u"11"_s, u"501"_s, {u"inventory:write"_s}));
        applyTheme(*qApp, AppTheme::light());
    }
    void TearDown() override
    {
        panel.reset();
        SessionRestoreFixture::TearDown();
    }

    AdminSettingsPanel &open()
    {
        panel = std::make_unique<AdminSettingsPanel>(container, AdminSettingsSection::inventory);
        panel->resize(1200, 1000);
        panel->show();
        settle();
        return *panel;
    }
    void settle()
    {
        EXPECT_TRUE(waitUntil([this] {
            return !panel->controller().state().loading && !panel->controller().state().busy;
        }));
        drainEvents();
    }
    template<typename W> QList<W *> shown(const QString &name) const
    {
        QList<W *> out;
        for (W *widget : panel->findChildren<W *>(name)) {
            if (widget->isVisibleTo(panel.get()))
                out << widget;
        }
        return out;
    }
    template<typename D> D *topDialog() const
    {
        D *found = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if (auto *dialog = qobject_cast<D *>(top); dialog && dialog->isVisible())
                    found = dialog;
            }
            return found != nullptr;
        }));
        return found;
    }

    std::shared_ptr<TestAuthNotifier> session;
    std::unique_ptr<AdminSettingsPanel> panel;
};

QStringList inventoryLabelTexts(const QWidget *root)
{
    QStringList out;
    for (const QLabel *label : root->findChildren<QLabel *>()) {
        if (label->isVisibleTo(root))
            out << label->text();
    }
    return out;
}

// A panel on `values` whose edits land in `values`, as the frame's do.
struct EditedPanel {
    explicit EditedPanel(Json start)
        : values(std::move(start))
    {
        refresh();
    }
    void refresh()
    {
        InventorySettingsActions actions;
        actions.change = [this](Json next) {
            values = std::move(next);
            ++changes;
            refresh();
        };
        view.setInputs(values, Json{{"data", Json::array()}}, std::move(actions));
    }
    Json settings() const { return fieldOf(values, "settings"); }

    Json values;
    int changes = 0;
    InventorySettingsPanel view;
};

void choose(QComboBox *combo, const QString &value)
{
    const int index = combo->findData(value);
    ASSERT_GE(index, 0) << value.toStdString();
    combo->setCurrentIndex(index);
    Q_EMIT combo->activated(index);
}

} // namespace

TEST_F(InventorySettingsScreensTest, TheSectionShowsItsCardsLocationsAndStockFigures)
{
    open();
    const QStringList texts = inventoryLabelTexts(panel.get());
    for (const QString &expected :
         {u"Stock Thresholds"_s, u"Batch & Lot Tracking"_s, u"Costing Method"_s,
          u"Inventory valuation policy"_s, u"Email Notifications"_s, u"Inventory Locations"_s,
          u"Main floor"_s, u"Back store"_s, u"Current Inventory Status"_s,
          u"Showing 1 to 2 of 2 results"_s, u"Picking Strategy"_s})
        EXPECT_TRUE(texts.contains(expected)) << expected.toStdString();
    const QList<QLabel *> healthy = shown<QLabel>(u"inventoryHealthyText"_s);
    ASSERT_EQ(healthy.size(), 1);
    EXPECT_TRUE(healthy[0]->text().endsWith(u"% healthy"_s));
    // The figures of the table add up to the status tiles.
    const auto sum = [this](const QString &name) {
        long long total = 0;
        for (QLabel *label : shown<QLabel>(name))
            total += label->text().toLongLong();
        return total;
    };
    const Json status =
        fieldOf(panel->controller().state().secondaryData.value_or(Json()), "status");
    EXPECT_EQ(sum(u"inventory_levels_count"_s), fieldOf(status, "total_variants").get<long long>());
    EXPECT_GT(sum(u"inventory_levels_count"_s), 0);
    EXPECT_EQ(sum(u"out_of_stock_count"_s), fieldOf(status, "out_of_stock").get<long long>());
    QList<QPushButton *> save = shown<QPushButton>(u"inventorySave"_s);
    ASSERT_EQ(save.size(), 1);
    EXPECT_TRUE(save[0]->isEnabled());
    EXPECT_FALSE(saveSnapshot(panel.get(), u"admin_settings_inventory"_s).isEmpty());

    // "Save Settings" saves at once: the manager holds the permission.
    QTest::mouseClick(save[0], Qt::LeftButton);
    ASSERT_TRUE(
        waitUntil([&] { return retail.count("PUT", u"/api/v1/inventory/settings"_s) == 1; }));
    settle();
    EXPECT_EQ(panel->controller().state().error, std::nullopt);
}

TEST_F(InventorySettingsScreensTest, TheControlsPatchTheSettingsWithTheirRules)
{
    EditedPanel panel(
        Json{{"settings", {{"costing_method", "standard"}, {"low_stock_threshold", 4}}},
             {"capabilities", {{"inventory_cost_policy", true}}}});
    InventorySettingsPanel &view = panel.view;
    EXPECT_EQ(view.lowStockField()->text(), u"4"_s);
    EXPECT_EQ(view.outOfStockField()->text(), u"0"_s) << "the shown default";
    EXPECT_FALSE(view.batchFields()->isVisibleTo(&view));

    struct Case {
        QLineEdit *field;
        const char *key;
        Json emptyStores;
    } cases[] = {{view.lowStockField(), "low_stock_threshold", Json(10)},
                 {view.outOfStockField(), "out_of_stock_threshold", Json(0)},
                 {view.expirationField(), "expiration_warning_days", Json(30)}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        c.field->setText(u"7"_s);
        EXPECT_EQ(fieldOf(panel.settings(), c.key), Json(7));
        c.field->clear();
        EXPECT_EQ(fieldOf(panel.settings(), c.key), c.emptyStores);
    }

    // Batch-specific costing turns batch tracking on in the same edit.
    const int before = panel.changes;
    choose(view.costingMethod()->comboBox(), u"batch_specific"_s);
    EXPECT_EQ(panel.changes, before + 1);
    EXPECT_EQ(fieldOf(panel.settings(), "batch_tracking_enabled"), Json(true));
    EXPECT_EQ(fieldOf(panel.settings(), "costing_method"), Json("batch_specific"));
    EXPECT_TRUE(view.batchTracking()->isChecked());
    EXPECT_TRUE(view.batchFields()->isVisibleTo(&view));
    EXPECT_TRUE(
        view.costingMethod()->description().startsWith(u"Batch/lot cost is authoritative"_s));

    // Weighted average needs WAC: ignored, even when already the stored policy.
    panel.values["settings"]["inventory_cost_policy"] = "weighted_average";
    panel.refresh();
    const auto *model = qobject_cast<QStandardItemModel *>(view.costPolicy()->model());
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(model->item(1)->isEnabled());
    const Json stored = panel.values;
    choose(view.costPolicy(), u"weighted_average"_s);
    EXPECT_EQ(panel.values, stored) << "nothing patched";
    choose(view.costingMethod()->comboBox(), u"wac"_s);
    choose(view.costPolicy(), u"legacy_batch_first"_s);
    choose(view.costPolicy(), u"weighted_average"_s);
    EXPECT_EQ(fieldOf(panel.settings(), "inventory_cost_policy"), Json("weighted_average"));
    EXPECT_FALSE(view.policyDescription()->text().isEmpty());

    panel.values["settings"]["costing_method"] = "fifo";
    panel.values["settings"]["inventory_cost_policy"] = "legacy_batch_first";
    panel.refresh();
    EXPECT_EQ(view.costingMethod()->comboBox()->currentData().toString(), u"standard"_s)
        << "an unknown method shows as standard";
    EXPECT_FALSE(model->item(1)->isEnabled());

    // The policy card only with the capability exactly true.
    panel.values["capabilities"]["inventory_cost_policy"] = "true";
    panel.refresh();
    EXPECT_FALSE(view.policyCard()->isVisibleTo(&view));
}

TEST_F(InventorySettingsScreensTest, TheLocationsTableAndStatusCardShowTheirFigures)
{
    InventoryLocationsPanel none({}, InventorySettingsActions{});
    EXPECT_TRUE(inventoryLabelTexts(&none).contains(u"No inventory locations configured."_s));
    EXPECT_TRUE(inventoryLabelTexts(&none).contains(u"Showing 1 to 0 of 0 results"_s));

    const Json location{{"id", "a"},
                        {"name", "Depot"},
                        {"is_active", true},
                        {"inventory_levels_count", 3},
                        {"total_stock", 21.6},
                        {"low_stock_count", "1"},
                        {"out_of_stock_count", "x"}};
    InventoryLocationsPanel one({location}, InventorySettingsActions{});
    const QStringList texts = inventoryLabelTexts(&one);
    for (const QString &expected :
         {u"Depot"_s, u"3"_s, u"22"_s, u"1"_s, u"Showing 1 to 1 of 1 result"_s})
        EXPECT_TRUE(texts.contains(expected)) << expected.toStdString();
    EXPECT_EQ(one.findChild<QLabel *>(u"out_of_stock_count"_s)->text(), u"0"_s);
    const QList<BooleanStatusIcon *> icons = one.findChildren<BooleanStatusIcon *>();
    ASSERT_EQ(icons.size(), 2);
    EXPECT_TRUE(icons[0]->isOn());
    EXPECT_FALSE(icons[1]->isOn());
    for (const QPushButton *button : one.findChildren<QPushButton *>())
        EXPECT_FALSE(button->isEnabled()) << "no actions: " << button->text().toStdString();

    InventoryStatusPanel empty(inventoryStatus({}));
    EXPECT_TRUE(inventoryLabelTexts(&empty).contains(u"0% healthy"_s));
    InventoryStatusPanel some(
        Json{{"out_of_stock", 1}, {"low_stock", 1}, {"healthy_stock", 2}, {"total_variants", 4}});
    EXPECT_TRUE(inventoryLabelTexts(&some).contains(u"50% healthy"_s));
}

TEST_F(InventorySettingsScreensTest, TheEditorNeedsANameAndReturnsTheRecord)
{
    InventoryLocationEditorDialog editor(std::nullopt);
    EXPECT_EQ(editor.windowTitle(), u"New Inventory Location"_s);
    EXPECT_EQ(editor.submitButton()->text(), u"Create"_s);
    editor.field(u"Name"_s)->setText(u"   "_s);
    EXPECT_FALSE(editor.submitButton()->isEnabled()) << "a name of spaces";
    editor.field(u"Name"_s)->setText(u" Kiosk "_s);
    EXPECT_TRUE(editor.submitButton()->isEnabled());
    editor.field(u"Country Code"_s)->setText(u"mv  "_s);
    EXPECT_FALSE(editor.pickupSettings()->isVisibleTo(&editor));
    editor.pickupSwitch()->click();
    EXPECT_TRUE(editor.pickupSettings()->isVisibleTo(&editor));
    editor.field(u"Typical Preparation Time (minutes)"_s)->setText(u"15"_s);
    editor.pickupSwitch()->click(); // off again: the pickup fields are not sent
    editor.resize(780, 700);
    EXPECT_FALSE(saveSnapshot(&editor, u"admin_settings_inventory_location_editor"_s).isEmpty());
    QTest::mouseClick(editor.submitButton(), Qt::LeftButton);
    ASSERT_TRUE(editor.result().has_value());
    EXPECT_EQ(fieldOf(*editor.result(), "name"), Json("Kiosk"));
    EXPECT_EQ(fieldOf(*editor.result(), "country_code"), Json("MV"));
    EXPECT_EQ(fieldOf(*editor.result(), "pickup_lead_time_minutes"), Json());

    InventoryLocationEditorDialog edit(Json{{"name", "Depot"}, {"pickup_enabled", true}});
    EXPECT_EQ(edit.windowTitle(), u"Edit Inventory Location"_s);
    EXPECT_EQ(edit.submitButton()->text(), u"Save changes"_s);
    EXPECT_TRUE(edit.pickupSettings()->isVisibleTo(&edit));
}

TEST_F(InventorySettingsScreensTest, APreparationTimeThatDoesNotReadIsNamedUnderItAndHeldBack)
{
    InventoryLocationEditorDialog editor(Json{{"name", "Depot"}, {"pickup_enabled", true}});
    QLineEdit *lead = editor.field(u"Typical Preparation Time (minutes)"_s);
    ASSERT_NE(lead, nullptr);
    QLabel *error = lead->parentWidget()->findChild<QLabel *>(u"dialogFieldError"_s);
    for (QWidget *up = lead->parentWidget(); !error && up; up = up->parentWidget())
        error = up->findChild<QLabel *>(u"dialogFieldError"_s, Qt::FindDirectChildrenOnly);
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(editor.submitButton()->isEnabled());

    lead->setText(u"12.5"_s);
    EXPECT_FALSE(error->isHidden());
    EXPECT_EQ(error->text(), u"Enter a whole number."_s);
    EXPECT_FALSE(editor.submitButton()->isEnabled()) << "never sent as no time at all";
    editor.pickupSwitch()->click(); // off: the time is not sent, so it holds nothing back
    EXPECT_TRUE(error->isHidden());
    EXPECT_TRUE(editor.submitButton()->isEnabled());
    editor.pickupSwitch()->click();
    EXPECT_FALSE(editor.submitButton()->isEnabled());

    lead->setText(u"20"_s);
    EXPECT_TRUE(error->isHidden());
    QTest::mouseClick(editor.submitButton(), Qt::LeftButton);
    ASSERT_TRUE(editor.result().has_value());
    EXPECT_EQ(fieldOf(*editor.result(), "pickup_lead_time_minutes"), Json(20));
}

TEST_F(InventorySettingsScreensTest, ALocationIsCreatedFromTheEditorAndDeletedAfterTheQuestion)
{
    open();
    QList<QPushButton *> create = shown<QPushButton>(u"inventoryLocationCreate"_s);
    ASSERT_EQ(create.size(), 1);
    QTest::mouseClick(create[0], Qt::LeftButton);
    InventoryLocationEditorDialog *editor = topDialog<InventoryLocationEditorDialog>();
    ASSERT_NE(editor, nullptr);
    editor->field(u"Name"_s)->setText(u"Airport kiosk"_s);
    QTest::mouseClick(editor->submitButton(), Qt::LeftButton);
    ASSERT_TRUE(
        waitUntil([&] { return retail.count("POST", u"/api/v1/inventory/locations"_s) == 1; }));
    settle();
    EXPECT_EQ(shownSnack(panel.get()), u"Inventory location created"_s);
    ASSERT_TRUE(waitUntil([&] {
        return inventoryLabelTexts(panel.get()).contains(u"Showing 1 to 3 of 3 results"_s);
    }));

    QList<QPushButton *> remove = shown<QPushButton>(u"inventoryLocationDelete"_s);
    ASSERT_EQ(remove.size(), 3);
    QTest::mouseClick(remove[1], Qt::LeftButton);
    ConfirmDialog *question = topDialog<ConfirmDialog>();
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(inventoryLabelTexts(question).contains(u"Delete Back store?"_s));
    QTest::mouseClick(question->cancelButton(), Qt::LeftButton);
    drainEvents();
    EXPECT_EQ(retail.count("DELETE", u"/api/v1/inventory/locations/:id"_s), 0);

    remove = shown<QPushButton>(u"inventoryLocationDelete"_s);
    QTest::mouseClick(remove[1], Qt::LeftButton);
    question = topDialog<ConfirmDialog>();
    ASSERT_NE(question, nullptr);
    QTest::mouseClick(question->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil(
        [&] { return retail.count("DELETE", u"/api/v1/inventory/locations/:id"_s) == 1; }));
    settle();
    EXPECT_EQ(retail.requests("DELETE", u"/api/v1/inventory/locations/:id"_s).front().path,
              u"/api/v1/inventory/locations/loc-11-back"_s);
    ASSERT_TRUE(waitUntil([&] {
        return inventoryLabelTexts(panel.get()).contains(u"Showing 1 to 2 of 2 results"_s);
    }));
}

TEST_F(InventorySettingsScreensTest, TheHubOffersTheInventorySection)
{
    EXPECT_TRUE(BuiltScreens::ofThisBuild().contains(u"AdminSettingsSection.inventory"_s));
}
