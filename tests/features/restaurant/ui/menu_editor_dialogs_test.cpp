// The menu and category dialogs offscreen over the real menu holder and a restaurant backend
// on loopback that keeps what it is sent: the exact body of a name-only menu, days in week
// order, an edit that leaves cleared keys out and a reopened dialog that shows the server's
// values, a locked dialog while saving, a refusal kept open as typed, a new category put
// into a "Main Menu" made first, an unassigned category that stays so unless a menu is
// chosen, a restaurant switch that sends nothing, and names shown as plain text.

#include "features/restaurant/menu/ui/menu_editor_dialogs.h"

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

const QString kMenuDialogsMenusPath = u"/api/v1/menus"_s;
const QString kMenuDialogsCategoriesPath = u"/api/v1/menu-categories"_s;

class MenuEditorDialogsTest : public MenuDialogFixture {
protected:
    MenuEditorDialogsTest()
    {
        menus = Json::parse(R"([
            {"id": "M1", "name": "Lunch", "type": "lunch", "description": "Served at noon",
             "available_start_time": "11:00", "available_end_time": "15:00",
             "available_days": ["monday", "friday"], "is_active": true, "is_published": true},
            {"id": "M2", "name": "Bar", "type": "drinks", "is_active": true}])");
        categories = Json::parse(R"([
            {"id": "C1", "name": "Mains", "menu_id": "M1", "position": 2, "is_active": true},
            {"id": "C2", "name": "Loose", "menu_id": "", "position": 5, "is_active": true}])");
    }

    RestaurantMenuModel menuAt(int index) { return adminState().menus.at(index); }
    MenuCategoryModel categoryAt(int index) { return adminState().categories.at(index); }

    std::optional<QCoro::Task<bool>> opened;
};

TEST_F(MenuEditorDialogsTest, ANameOnlyMenuPostsTheDefaultsAndSaysCreated)
{
    load();
    opened.emplace(showMenuEditorDialog(&host, container, std::nullopt));
    auto *dialog = shown<MenuEditorDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), u"New Menu"_s);
    EXPECT_EQ(dialog->saveButton()->text(), u"Create"_s);
    EXPECT_EQ(dialog->typeBox()->currentText(), u"All Day"_s);
    EXPECT_TRUE(dialog->activeSwitch()->isChecked());
    EXPECT_FALSE(dialog->publishedSwitch()->isChecked());
    EXPECT_FALSE(dialog->scheduleBox()->isVisibleTo(dialog)) << "nothing scheduled: closed";
    EXPECT_EQ(dialog->focusWidget(), dialog->nameField());
    drainEvents();
    saveOverHost(&host, dialog, u"menu_editor_new"_s);

    QTest::keyClicks(dialog->nameField(), u"   "_s);
    dialog->saveButton()->click();
    EXPECT_EQ(dialog->nameError()->text(), u"Required"_s);
    EXPECT_TRUE(dialog->nameError()->isVisibleTo(dialog));
    drainEvents();
    EXPECT_TRUE(writes().isEmpty()) << "a blank name sends nothing";

    dialog->nameField()->clear();
    QTest::keyClicks(dialog->nameField(), u" Brunch "_s);
    dialog->saveButton()->click();
    ASSERT_TRUE(await(std::move(*opened)));
    ASSERT_EQ(writes().size(), 1);
    EXPECT_EQ(writes().first().path, kMenuDialogsMenusPath);
    EXPECT_EQ(writes().first().json(), Json::parse(R"({"name": "Brunch", "type": "all_day",
        "is_active": true, "is_published": false})"));
    EXPECT_EQ(shownSnack(&host), u"Menu created"_s);
    ASSERT_EQ(adminState().menus.size(), 3);
    EXPECT_EQ(adminState().menus.last().name(), u"Brunch"_s);
}

TEST_F(MenuEditorDialogsTest, DaysChosenSundayMondayWednesdayGoInWeekOrder)
{
    load();
    opened.emplace(showMenuEditorDialog(&host, container, std::nullopt));
    auto *dialog = shown<MenuEditorDialog>();
    ASSERT_NE(dialog, nullptr);
    QTest::keyClicks(dialog->nameField(), u"Weekends"_s);
    dialog->scheduleToggle()->click();
    ASSERT_TRUE(dialog->scheduleBox()->isVisibleTo(dialog));
    EXPECT_EQ(dialog->dayChip(6)->text(), u"Sun"_s);
    dialog->dayChip(6)->click();
    dialog->dayChip(0)->click();
    dialog->dayChip(4)->click();
    dialog->dayChip(2)->click();
    dialog->dayChip(4)->click();
    dialog->typeBox()->setCurrentIndex(static_cast<int>(allMenuTypes().indexOf(MenuType::kids)));
    drainEvents();
    saveOverHost(&host, dialog, u"menu_editor_schedule"_s);
    dialog->saveButton()->click();
    ASSERT_TRUE(await(std::move(*opened)));
    const Json body = writes().first().json();
    EXPECT_EQ(fieldOf(body, "available_days"), Json::parse(R"(["monday", "wednesday", "sunday"])"));
    EXPECT_EQ(fieldOf(body, "type"), "kids");
}

TEST_F(MenuEditorDialogsTest, AnEditLeavesClearedKeysOutAndAReopenShowsTheServersValues)
{
    load();
    const RestaurantMenuModel openersCopy = menuAt(0);
    opened.emplace(showMenuEditorDialog(&host, container, openersCopy));
    auto *dialog = shown<MenuEditorDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), u"Edit Lunch"_s);
    EXPECT_EQ(dialog->typeBox()->currentText(), u"Lunch"_s);
    EXPECT_TRUE(dialog->scheduleBox()->isVisibleTo(dialog)) << "a scheduled menu opens it";
    EXPECT_TRUE(dialog->dayChip(0)->isChecked());
    EXPECT_TRUE(dialog->dayChip(4)->isChecked());
    EXPECT_EQ(dialog->startField()->text(), u"11:00"_s);
    drainEvents();
    saveOverHost(&host, dialog, u"menu_editor_edit"_s);

    dialog->nameField()->setText(u"Lunch Time"_s);
    dialog->descriptionField()->clear();
    dialog->startField()->clear();
    dialog->saveButton()->click();
    ASSERT_TRUE(await(std::move(*opened)));
    const Json body = writes().first().json();
    EXPECT_EQ(writes().first().method, "PUT");
    EXPECT_EQ(writes().first().path, u"/api/v1/menus/M1"_s);
    EXPECT_FALSE(body.contains("description"));
    EXPECT_FALSE(body.contains("available_start_time"));
    EXPECT_EQ(fieldOf(body, "available_end_time"), "15:00");
    EXPECT_EQ(fieldOf(body, "available_days"), Json::parse(R"(["monday", "friday"])"));
    EXPECT_EQ(shownSnack(&host), u"Menu saved"_s);

    // The opener still holds its copy from before the save; the dialog shows what the
    // server holds: the new name, and the description and time it kept.
    opened.emplace(showMenuEditorDialog(&host, container, openersCopy));
    dialog = shown<MenuEditorDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->nameField()->text(), u"Lunch Time"_s);
    EXPECT_EQ(dialog->descriptionField()->toPlainText(), u"Served at noon"_s);
    EXPECT_EQ(dialog->startField()->text(), u"11:00"_s);
    dialog->cancelButton()->click();
    EXPECT_FALSE(await(std::move(*opened)));
    EXPECT_EQ(writes().size(), 1) << "Cancel sends nothing";
}

TEST_F(MenuEditorDialogsTest, ASaveLocksTheDialogAndARefusalKeepsItOpenAsTyped)
{
    load();
    writeDelay = 2s;
    nextWriteAnswer =
        FakeResponse::json(422, Json{{"message", "The name has already been taken."},
                                     {"errors", {{"name", {"The name has already been taken."}}}}});
    opened.emplace(showMenuEditorDialog(&host, container, menuAt(1)));
    auto *dialog = shown<MenuEditorDialog>();
    ASSERT_NE(dialog, nullptr);
    dialog->nameField()->setText(u"Lunch"_s);
    dialog->publishedSwitch()->click();
    dialog->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return restaurant.pendingResponses() == 1; }));
    EXPECT_TRUE(dialog->isSaving());
    EXPECT_FALSE(dialog->nameField()->isEnabled());
    EXPECT_FALSE(dialog->typeBox()->isEnabled());
    EXPECT_FALSE(dialog->dayChip(3)->isEnabled());
    EXPECT_FALSE(dialog->cancelButton()->isEnabled());
    EXPECT_FALSE(dialog->saveButton()->isEnabled());
    EXPECT_TRUE(dialog->saveButton()->ring()->isVisible());
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog->isVisible()) << "a save under way cannot be left";
    drainEvents();
    saveOverHost(&host, dialog, u"menu_editor_saving"_s);

    clock.advance(2s);
    ASSERT_TRUE(waitUntil([&] { return !dialog->isSaving(); }));
    EXPECT_TRUE(dialog->isVisible());
    const QString shown = shownSnack(dialog);
    EXPECT_EQ(shown, menuHumanError(adminState().error, adminState().failure));
    EXPECT_TRUE(shown.contains(u"The name has already been taken."_s)) << shown.toStdString();
    EXPECT_FALSE(shown.startsWith(u"Exception: "_s));
    EXPECT_EQ(dialog->nameField()->text(), u"Lunch"_s);
    EXPECT_TRUE(dialog->publishedSwitch()->isChecked());
    EXPECT_TRUE(dialog->nameField()->isEnabled());
    EXPECT_FALSE(dialog->saveButton()->ring()->isVisible());
    drainEvents();
    saveOverHost(&host, dialog, u"menu_editor_refused"_s);
    dialog->cancelButton()->click();
    EXPECT_FALSE(await(std::move(*opened)));
}

TEST_F(MenuEditorDialogsTest, ANewCategoryWithNoMenuGoesIntoAMainMenuMadeFirst)
{
    menus = Json::array();
    load();
    ASSERT_TRUE(adminState().menus.isEmpty());

    // The default menu cannot be made: its failure shows and no category is sent.
    nextWriteAnswer = FakeResponse::json(500, Json{{"message", "Server error"}});
    opened.emplace(showCategoryEditorDialog(&host, container, std::nullopt));
    auto *dialog = shown<CategoryEditorDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), u"New Category"_s);
    EXPECT_EQ(dialog->menuBox(), nullptr);
    EXPECT_EQ(dialog->menuNameField(), nullptr);
    EXPECT_EQ(dialog->activeSwitch(), nullptr) << "a new category is always active";
    EXPECT_EQ(dialog->positionField()->text(), u"0"_s);
    drainEvents();
    saveOverHost(&host, dialog, u"category_editor_new"_s);
    QTest::keyClicks(dialog->nameField(), u"Soups"_s);
    dialog->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !dialog->isSaving() && !shownSnack(dialog).isEmpty(); }));
    EXPECT_EQ(shownSnack(dialog), menuHumanError(adminState().error, adminState().failure));
    ASSERT_EQ(writes().size(), 1);
    EXPECT_EQ(writes().first().path, kMenuDialogsMenusPath);

    dialog->positionField()->setText(u"-2"_s);
    dialog->saveButton()->click();
    ASSERT_TRUE(await(std::move(*opened)));
    ASSERT_EQ(writes().size(), 3);
    EXPECT_EQ(writes().at(1).path, kMenuDialogsMenusPath);
    EXPECT_EQ(writes().at(1).json()["name"], "Main Menu");
    EXPECT_EQ(writes().at(2).path, kMenuDialogsCategoriesPath);
    const Json category = writes().at(2).json();
    EXPECT_EQ(fieldOf(category, "name"), "Soups");
    EXPECT_EQ(fieldOf(category, "menu_id"), menus.at(0)["id"]) << "into the menu just made";
    EXPECT_EQ(fieldOf(category, "position"), -2);
    EXPECT_EQ(shownSnack(&host), u"Category created"_s);
}

TEST_F(MenuEditorDialogsTest, AnUnassignedCategoryStaysUnassignedUnlessAMenuIsChosen)
{
    // One menu: a read-only "Unassigned", and no menu id sent.
    menus.erase(1);
    load();
    opened.emplace(showCategoryEditorDialog(&host, container, categoryAt(1)));
    auto *dialog = shown<CategoryEditorDialog>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->menuNameField(), nullptr);
    EXPECT_EQ(dialog->menuNameField()->text(), u"Unassigned"_s);
    EXPECT_TRUE(dialog->menuNameField()->isReadOnly());
    EXPECT_EQ(dialog->positionField()->text(), u"5"_s);
    ASSERT_NE(dialog->activeSwitch(), nullptr);
    drainEvents();
    saveOverHost(&host, dialog, u"category_editor_unassigned"_s);
    dialog->activeSwitch()->click();
    dialog->saveButton()->click();
    ASSERT_TRUE(await(std::move(*opened)));
    Json body = writes().last().json();
    EXPECT_EQ(writes().last().path, u"/api/v1/menu-categories/C2"_s);
    EXPECT_FALSE(body.contains("menu_id")) << body.dump();
    EXPECT_EQ(body["is_active"], false);
    EXPECT_EQ(shownSnack(&host), u"Category saved"_s);

    // Two menus: the drop-down starts on "Unassigned"; left there nothing is sent, and a
    // menu the user picks is.
    menus.push_back(Json{{"id", "M2"}, {"name", "Bar"}});
    load();
    for (const bool pick : {false, true}) {
        opened.emplace(showCategoryEditorDialog(&host, container, categoryAt(1)));
        dialog = shown<CategoryEditorDialog>();
        ASSERT_NE(dialog, nullptr);
        ASSERT_NE(dialog->menuBox(), nullptr);
        EXPECT_EQ(dialog->menuBox()->currentText(), u"Unassigned"_s);
        EXPECT_EQ(dialog->menuBox()->count(), 3);
        if (pick) {
            dialog->menuBox()->setCurrentIndex(dialog->menuBox()->findText(u"Bar"_s));
            drainEvents();
            saveOverHost(&host, dialog, u"category_editor_menus"_s);
        }
        dialog->saveButton()->click();
        ASSERT_TRUE(await(std::move(*opened)));
        body = writes().last().json();
        EXPECT_EQ(body.contains("menu_id"), pick) << body.dump();
        if (pick) {
            EXPECT_EQ(body["menu_id"], "M2");
        }
    }

    // A category in a menu, its drop-down untouched: no menu id.
    opened.emplace(showCategoryEditorDialog(&host, container, categoryAt(0)));
    dialog = shown<CategoryEditorDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->menuBox()->currentText(), u"Lunch"_s);
    EXPECT_EQ(dialog->menuBox()->count(), 2);
    dialog->saveButton()->click();
    ASSERT_TRUE(await(std::move(*opened)));
    EXPECT_FALSE(writes().last().json().contains("menu_id"));
}

TEST_F(MenuEditorDialogsTest, ARestaurantSwitchWhileOpenSendsNothingAndSaysSo)
{
    load();
    opened.emplace(showMenuEditorDialog(&host, container, menuAt(0)));
    auto *menuDialog = shown<MenuEditorDialog>();
    ASSERT_NE(menuDialog, nullptr);
    switchRestaurant();
    menuDialog->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !shownSnack(menuDialog).isEmpty(); }));
    EXPECT_EQ(shownSnack(menuDialog), u"Restaurant changed. Save cancelled."_s);
    EXPECT_TRUE(menuDialog->isVisible());
    EXPECT_TRUE(menuDialog->saveButton()->isEnabled());
    menuDialog->cancelButton()->click();
    EXPECT_FALSE(await(std::move(*opened)));

    switchRestaurant(u"21"_s);
    opened.emplace(showCategoryEditorDialog(&host, container, std::nullopt));
    auto *categoryDialog = shown<CategoryEditorDialog>();
    ASSERT_NE(categoryDialog, nullptr);
    QTest::keyClicks(categoryDialog->nameField(), u"Soups"_s);
    switchRestaurant();
    categoryDialog->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !shownSnack(categoryDialog).isEmpty(); }));
    EXPECT_EQ(shownSnack(categoryDialog), u"Restaurant changed. Save cancelled."_s);
    categoryDialog->cancelButton()->click();
    EXPECT_FALSE(await(std::move(*opened)));
    drainEvents();
    EXPECT_TRUE(writes().isEmpty());
}

TEST_F(MenuEditorDialogsTest, NamesAndDescriptionsShowAsPlainText)
{
    menus.at(0)["name"] = "<b>Lunch</b>";
    load();
    opened.emplace(showMenuEditorDialog(&host, container, menuAt(0)));
    auto *dialog = shown<MenuEditorDialog>();
    ASSERT_NE(dialog, nullptr);
    QLabel *heading = nullptr;
    for (QLabel *label : dialog->findChildren<QLabel *>()) {
        if (label->text() == u"Edit <b>Lunch</b>"_s)
            heading = label;
    }
    ASSERT_NE(heading, nullptr) << "the heading shows the name as typed";
    EXPECT_EQ(heading->textFormat(), Qt::PlainText);
    for (QLabel *label : dialog->findChildren<QLabel *>())
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
    dialog->cancelButton()->click();
    EXPECT_FALSE(await(std::move(*opened)));
}

} // namespace
} // namespace kelvra::test
