// The menu item editor offscreen over the real menu holder and a restaurant backend on
// loopback that keeps what it is sent: a new item with a name and a price sends the eight
// keys that always go and nothing else, the price checks and typing rules, the live margin,
// the placement line, the Active coupling and an update that sends emptied lists and leaves
// cleared keys out, a reopened editor that shows the server's values, a locked editor while
// saving, a refusal kept open as typed, no categories at all, a whole number past an int refused
// beside its field, and a restaurant switch that sends nothing.

#include "features/restaurant/menu/ui/menu_item_editor_dialog.h"

#include "features/restaurant/common/ui/menu_dialog_parts.h"
#include "features/restaurant/menu/state/menu_dialog_text.h"
#include "features/restaurant/ui/menu_dialog_fixture.h"
#include "support/json_fields.h"
#include "support/widget_snapshot.h"
#include "ui_common/progress_ring.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace kelvra::test {
namespace {

class MenuItemEditorDialogTest : public MenuDialogFixture {
protected:
    MenuItemEditorDialogTest()
    {
        menus = Json::parse(R"([{"id": "M1", "name": "Lunch"}, {"id": "M2", "name": "Bar"}])");
        categories = Json::parse(R"([
            {"id": "C1", "name": "Mains", "menu_id": "M1"},
            {"id": "C2", "name": "Drinks", "menu_id": "M2"},
            {"id": "C3", "name": "Loose", "menu_id": ""}])");
        items = Json::parse(R"([{"id": "I1", "name": "Reef Fish Curry", "base_price": 240,
            "cost_price": 84, "description": "Mild coconut curry", "category_id": "C1",
            "category_ids": [], "tax_category": "standard", "track_stock": true,
            "stock_quantity": 6, "allow_oversell": true, "allergens": ["fish"],
            "dietary_tags": ["halal", "pescatarian"], "tags": ["house"], "sku": "RFC-1",
            "image_urls": ["https://img.test/curry.png"], "prep_time_minutes": 18,
            "is_active": true, "is_sold_out": false}])");
    }

    MenuItemEditorDialog *openItem(std::optional<MenuItemModel> item)
    {
        opened.emplace(showMenuItemEditorDialog(&host, container, std::move(item)));
        return shown<MenuItemEditorDialog>();
    }
    MenuItemModel itemAt(int index) { return adminState().items.at(index); }

    std::optional<QCoro::Task<bool>> opened;
};

TEST_F(MenuItemEditorDialogTest, ANewItemWithANameAndAPriceSendsOnlyTheKeysThatAlwaysGo)
{
    load();
    MenuItemEditorDialog *dialog = openItem(std::nullopt);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), u"New Item"_s);
    EXPECT_EQ(dialog->saveButton()->text(), u"Create"_s);
    EXPECT_EQ(dialog->focusWidget(), dialog->nameField());
    EXPECT_EQ(dialog->pricePrefix()->text(), u"MVR"_s);
    EXPECT_EQ(dialog->taxBox()->currentText(), u"Standard tax"_s);
    EXPECT_FALSE(dialog->advancedBox()->isVisibleTo(dialog));
    EXPECT_EQ(dialog->advancedToggle()->text(), u"Show advanced"_s);
    EXPECT_FALSE(dialog->oversellSwitch()->isVisibleTo(dialog)) << "stock is not tracked";
    EXPECT_EQ(dialog->placementLabel()->text(), u"No category — item won't appear on any menu"_s);
    EXPECT_EQ(dialog->categoryChip(u"C1"_s)->text(), u"Mains · Lunch"_s);
    EXPECT_EQ(dialog->categoryChip(u"C3"_s)->text(), u"Loose"_s);
    EXPECT_FALSE(dialog->marginLabel()->isVisibleTo(dialog));
    drainEvents();
    saveOverHost(&host, dialog, u"menu_item_editor_new"_s);

    QTest::keyClicks(dialog->nameField(), u"Lentil Soup"_s);
    QTest::keyClicks(dialog->priceField(), u"."_s);
    EXPECT_EQ(dialog->priceError()->text(), u"Enter a valid price"_s);
    EXPECT_TRUE(dialog->priceError()->isVisibleTo(dialog)) << "checked once touched";
    QTest::keyClicks(dialog->priceField(), u"5."_s);
    EXPECT_EQ(dialog->priceField()->text(), u".5"_s) << "a second point is refused";
    dialog->priceField()->clear();
    QTest::keyClicks(dialog->priceField(), u"1a0"_s);
    EXPECT_EQ(dialog->priceField()->text(), u"10"_s) << "money takes digits and a point only";
    EXPECT_FALSE(dialog->priceError()->isVisibleTo(dialog));

    QTest::keyClicks(dialog->costField(), u"12"_s);
    EXPECT_TRUE(dialog->marginLabel()->isVisibleTo(dialog));
    EXPECT_EQ(dialog->marginLabel()->text(), u"Margin: -20.0%"_s);
    EXPECT_TRUE(dialog->marginLabel()->property("error").toBool()) << "a loss shows as an error";
    drainEvents();
    saveOverHost(&host, dialog, u"menu_item_editor_margin"_s);
    dialog->costField()->clear();
    QTest::keyClicks(dialog->costField(), u"4"_s);
    EXPECT_EQ(dialog->marginLabel()->text(), u"Margin: 60.0%"_s);
    EXPECT_FALSE(dialog->marginLabel()->property("error").toBool());
    dialog->costField()->clear();
    EXPECT_FALSE(dialog->marginLabel()->isVisibleTo(dialog)) << "no cost, no margin";

    dialog->saveButton()->click();
    ASSERT_TRUE(await(std::move(*opened)));
    ASSERT_EQ(writes().size(), 1);
    EXPECT_EQ(writes().first().path, u"/api/v1/menu-items"_s);
    const Json body = writes().first().json();
    EXPECT_EQ(keysOf(body), (QStringList{u"name"_s, u"base_price"_s, u"tax_category"_s,
                                         u"is_active"_s, u"is_available"_s, u"requires_kitchen"_s,
                                         u"track_stock"_s, u"allow_oversell"_s}));
    EXPECT_EQ(body, Json::parse(R"({"name": "Lentil Soup", "base_price": 10.0,
        "tax_category": "standard", "is_active": true, "is_available": true,
        "requires_kitchen": true, "track_stock": false, "allow_oversell": false})"));
    EXPECT_EQ(shownSnack(&host), u"Item created"_s);
}

TEST_F(MenuItemEditorDialogTest, AnUpdateSendsEmptiedListsLeavesClearedKeysOutAndReopensOnTheAnswer)
{
    load();
    const MenuItemModel openersCopy = itemAt(0);
    MenuItemEditorDialog *dialog = openItem(openersCopy);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), u"Edit Reef Fish Curry"_s);
    EXPECT_EQ(dialog->priceField()->text(), u"240.00"_s);
    EXPECT_EQ(dialog->costField()->text(), u"84.00"_s);
    EXPECT_EQ(dialog->marginLabel()->text(), u"Margin: 65.0%"_s);
    EXPECT_TRUE(dialog->categoryChip(u"C1"_s)->isChecked()) << "its one category_id";
    EXPECT_EQ(dialog->placementLabel()->text(), u"Appears on: Lunch"_s);
    EXPECT_TRUE(dialog->dietaryChip(u"halal"_s)->isChecked());
    EXPECT_EQ(dialog->allergensField()->text(), u"fish"_s);
    EXPECT_TRUE(dialog->oversellSwitch()->isVisibleTo(dialog));
    EXPECT_EQ(dialog->findChild<QLabel *>(u"menuItemTrackStockSubtitle"_s)->text(),
              u"Current count: 6. Use Adjust stock to receive or count items."_s);
    dialog->advancedToggle()->click();
    EXPECT_TRUE(dialog->advancedBox()->isVisibleTo(dialog));
    EXPECT_EQ(dialog->advancedToggle()->text(), u"Hide advanced"_s);
    EXPECT_EQ(dialog->skuField()->text(), u"RFC-1"_s);
    drainEvents();
    saveOverHost(&host, dialog, u"menu_item_editor_edit"_s);

    // Active off takes availability with it; on again leaves it off.
    dialog->activeSwitch()->click();
    EXPECT_FALSE(dialog->availableSwitch()->isChecked());
    EXPECT_FALSE(dialog->availableSwitch()->isEnabled());
    dialog->activeSwitch()->click();
    EXPECT_FALSE(dialog->availableSwitch()->isChecked());
    EXPECT_TRUE(dialog->availableSwitch()->isEnabled());
    // A hidden overselling switch keeps its value.
    dialog->trackStockSwitch()->click();
    EXPECT_FALSE(dialog->oversellSwitch()->isVisibleTo(dialog));

    dialog->categoryChip(u"C1"_s)->click();
    dialog->categoryChip(u"C3"_s)->click();
    EXPECT_EQ(dialog->placementLabel()->text(), u"Selected categories aren't linked to any menu"_s);
    dialog->categoryChip(u"C3"_s)->click();
    dialog->dietaryChip(u"halal"_s)->click();
    dialog->allergensField()->clear();
    dialog->tagsField()->clear();
    dialog->costField()->clear();
    dialog->skuField()->clear();
    dialog->descriptionField()->clear();
    dialog->nameField()->setText(u"Fish Curry"_s);
    dialog->saveButton()->click();
    ASSERT_TRUE(await(std::move(*opened)));
    ASSERT_EQ(writes().size(), 1);
    EXPECT_EQ(writes().first().method, "PUT");
    EXPECT_EQ(writes().first().path, u"/api/v1/menu-items/I1"_s);
    const Json body = writes().first().json();
    EXPECT_EQ(fieldOf(body, "category_ids"), Json::array());
    EXPECT_EQ(fieldOf(body, "allergens"), Json::array());
    EXPECT_EQ(fieldOf(body, "tags"), Json::array());
    EXPECT_EQ(fieldOf(body, "dietary_tags"), Json::array({"pescatarian"}))
        << "kept though no chip has it";
    EXPECT_EQ(fieldOf(body, "image_urls"), Json::array({"https://img.test/curry.png"}));
    for (const char *key : {"cost_price", "sku", "description", "barcode", "max_per_day"})
        EXPECT_FALSE(body.contains(key)) << key;
    EXPECT_EQ(fieldOf(body, "is_active"), true);
    EXPECT_EQ(fieldOf(body, "is_available"), false);
    EXPECT_EQ(fieldOf(body, "track_stock"), false);
    EXPECT_EQ(fieldOf(body, "allow_oversell"), true);
    EXPECT_EQ(fieldOf(body, "prep_time_minutes"), 18);
    EXPECT_EQ(shownSnack(&host), u"Item saved"_s);

    // Opened again from the opener's copy from before the save: the server's values show,
    // its kept cost and description included.
    dialog = openItem(openersCopy);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->nameField()->text(), u"Fish Curry"_s);
    EXPECT_EQ(dialog->costField()->text(), u"84.00"_s);
    EXPECT_EQ(dialog->descriptionField()->toPlainText(), u"Mild coconut curry"_s);
    EXPECT_FALSE(dialog->categoryChip(u"C1"_s)->isChecked());
    EXPECT_FALSE(dialog->availableSwitch()->isChecked());
    dialog->cancelButton()->click();
    EXPECT_FALSE(await(std::move(*opened)));
}

TEST_F(MenuItemEditorDialogTest, ASaveLocksTheEditorAndARefusalKeepsEverythingAsTyped)
{
    load();
    writeDelay = 2s;
    nextWriteAnswer =
        FakeResponse::json(422, Json{{"message", "The sku has already been taken."},
                                     {"errors", {{"sku", {"The sku has already been taken."}}}}});
    MenuItemEditorDialog *dialog = openItem(itemAt(0));
    ASSERT_NE(dialog, nullptr);
    dialog->advancedToggle()->click();
    dialog->skuField()->setText(u"BIS-001"_s);
    dialog->priceField()->setText(u"250"_s);
    dialog->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return restaurant.pendingResponses() == 1; }));
    EXPECT_TRUE(dialog->isSaving());
    for (QWidget *input : QList<QWidget *>{
             dialog->nameField(), dialog->priceField(), dialog->taxBox(),
             dialog->categoryChip(u"C2"_s), dialog->dietaryChip(u"vegan"_s), dialog->activeSwitch(),
             dialog->availableSwitch(), dialog->advancedToggle(), dialog->skuField(),
             dialog->cancelButton(), dialog->saveButton()})
        EXPECT_FALSE(input->isEnabled()) << input->objectName().toStdString();
    EXPECT_TRUE(dialog->saveButton()->ring()->isVisible());
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog->isVisible());
    drainEvents();
    saveOverHost(&host, dialog, u"menu_item_editor_saving"_s);

    clock.advance(2s);
    ASSERT_TRUE(waitUntil([&] { return !dialog->isSaving(); }));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(shownSnack(dialog), menuHumanError(adminState().error, adminState().failure));
    EXPECT_TRUE(shownSnack(dialog).contains(u"The sku has already been taken."_s));
    EXPECT_EQ(dialog->skuField()->text(), u"BIS-001"_s);
    EXPECT_EQ(dialog->priceField()->text(), u"250"_s);
    EXPECT_TRUE(dialog->skuField()->isEnabled());
    EXPECT_TRUE(dialog->availableSwitch()->isEnabled());
    drainEvents();
    saveOverHost(&host, dialog, u"menu_item_editor_refused"_s);
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_FALSE(await(std::move(*opened))) << "not saving: Escape leaves without saving";
}

TEST_F(MenuItemEditorDialogTest, WithNoCategoriesTheWarningShowsAndSaveStillWorks)
{
    categories = Json::array();
    load();
    MenuItemEditorDialog *dialog = openItem(std::nullopt);
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->noCategoriesLabel(), nullptr);
    EXPECT_EQ(dialog->noCategoriesLabel()->text(),
              u"No categories yet — create one first, otherwise this item won't appear on any "
              u"menu."_s);
    EXPECT_EQ(dialog->placementLabel(), nullptr);
    drainEvents();
    saveOverHost(&host, dialog, u"menu_item_editor_no_categories"_s);

    dialog->saveButton()->click();
    EXPECT_EQ(dialog->nameError()->text(), u"Name is required"_s);
    EXPECT_EQ(dialog->priceError()->text(), u"Enter a valid price"_s);
    EXPECT_FALSE(dialog->costError()->isVisibleTo(dialog));
    drainEvents();
    EXPECT_TRUE(writes().isEmpty());

    QTest::keyClicks(dialog->nameField(), u"Water"_s);
    QTest::keyClicks(dialog->priceField(), u"3"_s);
    dialog->saveButton()->click();
    ASSERT_TRUE(await(std::move(*opened)));
    EXPECT_FALSE(writes().first().json().contains("category_ids"));
}

TEST_F(MenuItemEditorDialogTest, AWholeNumberPastAnIntShowsItsReasonBesideItsFieldAndSendsNothing)
{
    load();
    MenuItemEditorDialog *dialog = openItem(itemAt(0));
    ASSERT_NE(dialog, nullptr);
    const QString tooLarge = u"Enter 2147483647 or less."_s;
    QTest::keyClicks(dialog->prepTimeField(), u"0"_s);
    EXPECT_EQ(dialog->prepTimeField()->text(), u"180"_s);
    dialog->prepTimeField()->setText(u"2147483648"_s);
    QTest::keyClicks(dialog->prepTimeField(), u"0"_s);
    EXPECT_EQ(dialog->prepTimeError()->text(), tooLarge) << "checked once touched";
    EXPECT_TRUE(dialog->prepTimeError()->isVisibleTo(dialog));
    dialog->prepTimeField()->clear();
    QTest::keyClicks(dialog->prepTimeField(), u"20"_s);
    EXPECT_FALSE(dialog->prepTimeError()->isVisibleTo(dialog));
    // Typed in the closed advanced block: Save opens it so the reason is seen.
    dialog->caloriesField()->setText(u"99999999999"_s);
    EXPECT_FALSE(dialog->caloriesError()->isVisibleTo(dialog));
    dialog->saveButton()->click();
    EXPECT_EQ(dialog->caloriesError()->text(), tooLarge);
    EXPECT_TRUE(dialog->advancedBox()->isVisibleTo(dialog));
    EXPECT_TRUE(dialog->caloriesError()->isVisibleTo(dialog));
    EXPECT_FALSE(dialog->maxPerOrderError()->isVisibleTo(dialog));
    EXPECT_FALSE(dialog->maxPerDayError()->isVisibleTo(dialog));
    drainEvents();
    EXPECT_TRUE(writes().isEmpty()) << "a figure past an int is never left out of a save";
    EXPECT_TRUE(dialog->isVisible());

    dialog->caloriesField()->clear();
    QTest::keyClicks(dialog->caloriesField(), u"450"_s);
    EXPECT_FALSE(dialog->caloriesError()->isVisibleTo(dialog));
    dialog->maxPerDayField()->setText(u"2147483647"_s);
    dialog->saveButton()->click();
    ASSERT_TRUE(await(std::move(*opened)));
    ASSERT_EQ(writes().size(), 1);
    const Json body = writes().first().json();
    EXPECT_EQ(body.at("prep_time_minutes"), 20);
    EXPECT_EQ(body.at("calories"), 450);
    EXPECT_EQ(body.at("max_per_day"), 2147483647);
}

TEST_F(MenuItemEditorDialogTest, ARestaurantSwitchWhileOpenSendsNothingAndSaysSo)
{
    load();
    MenuItemEditorDialog *dialog = openItem(itemAt(0));
    ASSERT_NE(dialog, nullptr);
    switchRestaurant();
    dialog->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !shownSnack(dialog).isEmpty(); }));
    EXPECT_EQ(shownSnack(dialog), u"Restaurant changed. Save cancelled."_s);
    EXPECT_TRUE(dialog->isVisible());
    dialog->cancelButton()->click();
    EXPECT_FALSE(await(std::move(*opened)));
    drainEvents();
    EXPECT_TRUE(writes().isEmpty());
}

TEST_F(MenuItemEditorDialogTest, ServerTextShowsAsPlainText)
{
    items.at(0)["name"] = "<i>Curry</i>";
    categories.at(0)["name"] = "<b>Mains</b>";
    load();
    MenuItemEditorDialog *dialog = openItem(itemAt(0));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), u"Edit <i>Curry</i>"_s);
    EXPECT_EQ(dialog->categoryChip(u"C1"_s)->text(), u"<b>Mains</b> · Lunch"_s);
    for (QLabel *label : dialog->findChildren<QLabel *>())
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
    dialog->cancelButton()->click();
    EXPECT_FALSE(await(std::move(*opened)));
}

} // namespace
} // namespace kelvra::test
