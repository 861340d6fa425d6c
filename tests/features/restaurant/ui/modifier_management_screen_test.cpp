// The modifier groups page offscreen over the real session and modifier holders and a
// restaurant backend on loopback that keeps each restaurant's groups and items: the cards and
// their options, a new group's defaults, an option added, edited and deleted, a group's
// deletion question and a refusal in the banner, assigning a group to an item, and writes
// that a restaurant switch leaves unsent.

#include "features/restaurant/menu/ui/modifier_management_screen.h"

#include "features/restaurant/common/ui/restaurant_data_gate.h"
#include "features/restaurant/menu/state/modifier_management_provider.h"
#include "features/restaurant/menu/ui/modifier_editor_dialog.h"
#include "features/restaurant/shell/ui/restaurant_management_screen.h"
#include "features/restaurant/shell/ui/restaurant_screens.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/router/router.h"
#include "foundation/router/router_page.h"
#include "foundation/theme/app_theme.h"
#include "support/json_fields.h"
#include "support/session_holder_fixture.h"
#include "support/shown_texts.h"
#include "support/widget_snapshot.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/router/screen_registry.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace kelvra::test {
namespace {

const QString kModifierScreenGroups = u"/api/v1/modifier-groups"_s;
const QString kModifierScreenGroup = u"/api/v1/modifier-groups/:id"_s;
const QString kModifierScreenOptions = u"/api/v1/modifier-groups/:id/options"_s;
const QString kModifierScreenOption = u"/api/v1/modifier-groups/:id/options/:option"_s;
const QString kModifierScreenItem = u"/api/v1/menu-items/:id"_s;

// One restaurant's groups and items, as the backend keeps them.
struct ModifierScreenShop {
    Json groups = Json::array();
    Json items = Json::array();
};

Json modifierScreenOption(const char *id, const char *name, double price, int position,
                          bool isDefault = false, bool available = true)
{
    return Json{{"id", id},
                {"name", name},
                {"price_adjustment", price},
                {"position", position},
                {"is_default", isDefault},
                {"is_available", available}};
}

Json *modifierScreenFind(Json &list, const QString &id)
{
    for (Json &entry : list) {
        if (json::toQString(entry["id"]) == id)
            return &entry;
    }
    return nullptr;
}

void modifierScreenErase(Json &list, const QString &id)
{
    Json kept = Json::array();
    for (const Json &entry : list) {
        if (json::toQString(fieldOf(entry, "id")) != id)
            kept.push_back(entry);
    }
    list = std::move(kept);
}

class ModifierManagementScreenTest : public SessionHolderFixture {
protected:
    ModifierManagementScreenTest()
    {
        m_sheet = qApp->styleSheet();
        applyTheme(*qApp, AppTheme::light());
        shops[u"21"_s].groups = Json::array({
            Json{{"id", "g1"},
                 {"name", "Sizes"},
                 {"selection_type", "single"},
                 {"is_required", true},
                 {"min_selections", 1},
                 {"max_selections", 1},
                 {"options", Json::array({modifierScreenOption("o1", "Small", 0, 0, true),
                                          modifierScreenOption("o2", "Large", 1.5, 1),
                                          modifierScreenOption("o3", "Huge", 3, 2, true, false)})}},
            Json{{"id", "g2"},
                 {"name", "<b>Toppings</b>"},
                 {"selection_type", "multiple"},
                 {"is_required", false},
                 {"min_selections", 0},
                 {"max_selections", nullptr},
                 {"options", Json::array()}},
        });
        shops[u"21"_s].items = Json::array({
            Json{{"id", "i1"},
                 {"name", "Burger"},
                 {"base_price", 9},
                 {"modifier_group_ids", {"g1"}}},
            Json{
                {"id", "i2"}, {"name", "Salad"}, {"base_price", 7}, {"modifier_group_ids", {"g2"}}},
            Json{{"id", "i3"},
                 {"name", "<i>Soup</i>"},
                 {"base_price", 5},
                 {"modifier_group_ids", Json::array()}},
        });
        shops[u"22"_s].groups = Json::array({Json{{"id", "g9"},
                                                  {"name", "Milk"},
                                                  {"min_selections", 0},
                                                  {"max_selections", 1},
                                                  {"options", Json::array()}}});
        serveShops();
        store->set(StorageKeys::selectedRestaurantId, u"21"_s);
        start(restaurantSession(u"21"_s));
    }
    ~ModifierManagementScreenTest() override
    {
        screen.reset();
        drainEvents();
        qApp->setStyleSheet(m_sheet);
    }

    static AuthState restaurantSession(const QString &id)
    {
        return AuthState(
            {.status = AuthStatus::staffLoggedIn,
             .selectedStore = StoreModel({.id = id, .name = "Reef", .currency = u"MVR"_s}),
             .selectedStoreBackend = StoreBackend::restaurant});
    }

    void switchRestaurant(const QString &id)
    {
        store->set(StorageKeys::selectedRestaurantId, id);
        holder->update([id](AuthState::Fields &f) {
            f.selectedStore = StoreModel({.id = id, .name = "Reef Cafe", .currency = u"MVR"_s});
        });
    }

    ModifierScreenShop &shopOf(const RecordedRequest &request)
    {
        return shops[QString::fromUtf8(request.header("x-restaurant-id"))];
    }

    void serveShops()
    {
        restaurant.onJson("GET", u"/api/v1/menus"_s, Json{{"data", Json::array()}});
        restaurant.onJson("GET", u"/api/v1/menu-categories"_s, Json{{"data", Json::array()}});
        restaurant.on("GET", kModifierScreenGroups,
                      [this](const RecordedRequest &request, const RouteParams &) {
                          return FakeResponse::json(200, Json{{"data", shopOf(request).groups}});
                      });
        restaurant.on("GET", u"/api/v1/menu-items"_s,
                      [this](const RecordedRequest &request, const RouteParams &) {
                          return FakeResponse::json(200, Json{{"data", shopOf(request).items}});
                      });
        restaurant.on("POST", kModifierScreenGroups,
                      [this](const RecordedRequest &request, const RouteParams &) {
                          Json group = request.json();
                          group["id"] = "g" + std::to_string(++m_made);
                          group["options"] = Json::array();
                          shopOf(request).groups.push_back(group);
                          return FakeResponse::json(201, Json{{"data", group}});
                      });
        restaurant.on("DELETE", kModifierScreenGroup,
                      [this](const RecordedRequest &request, const RouteParams &params) {
                          if (groupDeleteRefusal)
                              return *groupDeleteRefusal;
                          modifierScreenErase(shopOf(request).groups, params.value("id"));
                          return FakeResponse::json(200, Json{{"message", "Deleted."}});
                      });
        restaurant.on("POST", kModifierScreenOptions,
                      [this](const RecordedRequest &request, const RouteParams &params) {
                          Json *group =
                              modifierScreenFind(shopOf(request).groups, params.value("id"));
                          if (!group)
                              return FakeResponse::json(404, Json{{"message", "Not found."}});
                          Json option = request.json();
                          option["id"] = "o" + std::to_string(++m_made + 10);
                          (*group)["options"].push_back(option);
                          return FakeResponse::json(201, Json{{"data", option}});
                      });
        restaurant.on("PUT", kModifierScreenOption,
                      [this](const RecordedRequest &request, const RouteParams &params) {
                          Json *group =
                              modifierScreenFind(shopOf(request).groups, params.value("id"));
                          Json *option = group ? modifierScreenFind((*group)["options"],
                                                                    params.value("option"))
                                               : nullptr;
                          if (!option)
                              return FakeResponse::json(404, Json{{"message", "Not found."}});
                          option->update(request.json());
                          return FakeResponse::json(200, Json{{"data", *option}});
                      });
        restaurant.on("DELETE", kModifierScreenOption,
                      [this](const RecordedRequest &request, const RouteParams &params) {
                          Json *group =
                              modifierScreenFind(shopOf(request).groups, params.value("id"));
                          if (group)
                              modifierScreenErase((*group)["options"], params.value("option"));
                          return FakeResponse::json(200, Json{{"message", "Deleted."}});
                      });
        restaurant.on(
            "PUT", kModifierScreenItem,
            [this](const RecordedRequest &request, const RouteParams &params) {
                Json *item = modifierScreenFind(shopOf(request).items, params.value("id"));
                if (!item)
                    return FakeResponse::json(404, Json{{"message", "Not found."}});
                item->update(request.json());
                return FakeResponse::json(200, Json{{"data", *item}}).withDelay(itemWriteDelay);
            });
    }

    ModifierManagementScreen *open()
    {
        screen = std::make_unique<ModifierManagementScreen>(container);
        screen->resize(1000, 760);
        screen->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
        EXPECT_TRUE(waitUntil([&] { return settled() && !screen->shownGroupIds().isEmpty(); }));
        return screen.get();
    }
    bool settled()
    {
        const ModifierManagementState state = container.read(modifierManagementProvider);
        return state.hasLoaded && !state.isLoading && !state.isSaving;
    }
    QString summaryOf(const QString &groupId) const
    {
        QFrame *card = screen->groupCard(groupId);
        auto *label = card ? card->findChild<QLabel *>(u"modifierGroupSummary"_s) : nullptr;
        return label ? label->text() : u"(no card)"_s;
    }
    // Each option block of an open card as "name: detail".
    QStringList optionLines(const QString &groupId) const
    {
        QStringList lines;
        QFrame *card = screen->groupCard(groupId);
        if (!card)
            return {u"(no card)"_s};
        for (QFrame *block : card->findChildren<QFrame *>(u"modifierOption"_s)) {
            if (!block->isVisibleTo(card))
                continue;
            lines << block->findChild<QLabel *>(u"modifierOptionName"_s)->text() + u": "_s +
                         block->findChild<QLabel *>(u"modifierOptionDetail"_s)->text();
        }
        return lines;
    }
    QPushButton *cardButton(const QString &groupId, const QString &name) const
    {
        QFrame *card = screen->groupCard(groupId);
        return card ? card->findChild<QPushButton *>(name) : nullptr;
    }
    QPushButton *optionButton(const QString &groupId, const QString &optionId,
                              const QString &name) const
    {
        QFrame *card = screen->groupCard(groupId);
        if (!card)
            return nullptr;
        for (QFrame *block : card->findChildren<QFrame *>(u"modifierOption"_s)) {
            if (block->property("optionId").toString() == optionId)
                return block->findChild<QPushButton *>(name);
        }
        return nullptr;
    }
    void expand(const QString &groupId)
    {
        QFrame *card = screen->groupCard(groupId);
        ASSERT_NE(card, nullptr);
        // A card opened before for this restaurant is open again.
        if (!screen->isExpanded(groupId))
            card->findChild<QToolButton *>(u"modifierGroupToggle"_s)->click();
        ASSERT_TRUE(screen->isExpanded(groupId));
    }
    template<typename Dialog> Dialog *shownDialog()
    {
        Dialog *found = nullptr;
        waitUntil([&] {
            found = nullptr;
            for (Dialog *dialog : screen->findChildren<Dialog *>()) {
                if (dialog->isVisible())
                    found = dialog;
            }
            return found != nullptr;
        });
        return found;
    }
    bool dialogGone()
    {
        for (QDialog *dialog : screen->findChildren<QDialog *>()) {
            if (dialog->isVisible())
                return false;
        }
        return true;
    }
    void type(QLineEdit *field, const QString &text)
    {
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }

    QHash<QString, ModifierScreenShop> shops;
    std::optional<FakeResponse> groupDeleteRefusal;
    std::chrono::milliseconds itemWriteDelay{0};
    std::unique_ptr<ModifierManagementScreen> screen;

private:
    int m_made = 10;
    QString m_sheet;
};

TEST_F(ModifierManagementScreenTest, ShowsEachGroupWithItsRulesAndOptions)
{
    ModifierManagementScreen *page = open();
    EXPECT_TRUE(shownTexts(page).contains(u"Modifier Groups"_s));
    EXPECT_EQ(page->shownGroupIds(), (QStringList{u"g1"_s, u"g2"_s}));
    EXPECT_EQ(summaryOf(u"g1"_s), u"Required | Single choice | 1-1 selections | 3 options"_s);
    EXPECT_EQ(summaryOf(u"g2"_s),
              u"Optional | Multiple choices | 0-unlimited selections | 0 options"_s);
    auto *title = page->groupCard(u"g2"_s)->findChild<QLabel *>(u"modifierGroupTitle"_s);
    EXPECT_EQ(title->text(), u"<b>Toppings</b>"_s);
    EXPECT_EQ(title->textFormat(), Qt::PlainText) << "a server's name is never markup";
    EXPECT_FALSE(page->errorBanner()->isVisible());
    EXPECT_FALSE(page->emptyPage()->isVisible());
    EXPECT_EQ(optionLines(u"g1"_s), QStringList()) << "cards start closed";

    expand(u"g1"_s);
    expand(u"g2"_s);
    EXPECT_EQ(optionLines(u"g1"_s), (QStringList{u"Small: No charge | Default"_s, u"Large: +1.50"_s,
                                                 u"Huge: +3.00 | Default | Unavailable"_s}));
    EXPECT_TRUE(shownTexts(page->groupCard(u"g2"_s))
                    .contains(ModifierManagementController::noOptionsText()));
    saveSnapshot(page, u"modifier_management_groups"_s);

    // A refresh keeps open cards open.
    page->refreshButton()->click();
    ASSERT_TRUE(waitUntil([&] { return settled() && page->refreshButton()->isEnabled(); }));
    EXPECT_TRUE(page->isExpanded(u"g1"_s));
    EXPECT_EQ(optionLines(u"g1"_s).size(), 3);

    // Another restaurant: its own list, its cards closed, the old one's left behind.
    switchRestaurant(u"22"_s);
    ASSERT_TRUE(waitUntil([&] { return settled() && page->shownGroupIds() == QStringList{"g9"}; }));
    EXPECT_EQ(page->groupCard(u"g1"_s), nullptr);
    EXPECT_FALSE(page->isExpanded(u"g9"_s));
    EXPECT_EQ(restaurant.requests("GET", kModifierScreenGroups).last().header("x-restaurant-id"),
              "22");

    shops[u"22"_s].groups = Json::array();
    page->refreshButton()->click();
    ASSERT_TRUE(waitUntil([&] { return settled() && page->emptyPage()->isVisible(); }));
    EXPECT_EQ(page->dataGate()->face(), RestaurantDataGate::Face::content)
        << "an empty list is content, not the gate's retry";
    const QStringList texts = shownTexts(page);
    EXPECT_TRUE(texts.contains(ModifierManagementController::emptyTitle()));
    EXPECT_TRUE(texts.contains(ModifierManagementController::emptyHint()));
    saveSnapshot(page, u"modifier_management_empty"_s);
}

TEST_F(ModifierManagementScreenTest, ANewGroupWithANameAloneSendsSingleChoiceDefaults)
{
    ModifierManagementScreen *page = open();
    page->newGroupButton()->click();
    auto *dialog = shownDialog<ModifierEditorDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), u"New modifier group"_s);
    EXPECT_EQ(dialog->modeBox()->currentText(), u"Single choice"_s);
    EXPECT_EQ(dialog->minimumField()->text(), u"0"_s);
    EXPECT_EQ(dialog->maximumField()->text(), u"1"_s);
    EXPECT_FALSE(dialog->maximumField()->isEnabled());
    EXPECT_FALSE(dialog->requiredBox()->isChecked());

    dialog->saveButton()->click();
    EXPECT_EQ(dialog->nameError()->text(), u"Enter a name"_s);
    EXPECT_TRUE(dialog->nameError()->isVisible());
    QTest::keyClicks(dialog->nameField(), u"  Sauces "_s);
    EXPECT_EQ(dialog->nameCounter()->text(), u"9/100"_s);
    saveOverHost(page, dialog, u"modifier_management_new_group"_s);
    dialog->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return dialogGone(); }));
    ASSERT_EQ(restaurant.count("POST", kModifierScreenGroups), 1);
    EXPECT_EQ(restaurant.requests("POST", kModifierScreenGroups).first().json().dump(),
              R"({"name":"Sauces","selection_type":"single","min_selections":0,)"
              R"("max_selections":1,"is_required":false})");
    ASSERT_TRUE(waitUntil([&] { return settled() && page->shownGroupIds().size() == 3; }));
    EXPECT_EQ(summaryOf(page->shownGroupIds().last()),
              u"Optional | Single choice | 0-1 selections | 0 options"_s);
}

TEST_F(ModifierManagementScreenTest, AddsEditsAndDeletesAnOption)
{
    ModifierManagementScreen *page = open();
    expand(u"g1"_s);
    cardButton(u"g1"_s, u"modifierAddOption"_s)->click();
    auto *dialog = shownDialog<ModifierEditorDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), u"Add modifier option"_s);
    EXPECT_EQ(dialog->priceField()->text(), u"0.00"_s);
    EXPECT_EQ(dialog->positionField()->text(), u"3"_s) << "goes last";
    EXPECT_FALSE(dialog->defaultBox()->isChecked());
    EXPECT_TRUE(dialog->availableSwitch()->isChecked());
    QTest::keyClicks(dialog->nameField(), u"Extra large"_s);
    type(dialog->priceField(), u"-2"_s);
    dialog->saveButton()->click();
    EXPECT_EQ(dialog->priceError()->text(), u"Enter a price of 0 or more"_s);
    type(dialog->priceField(), u"2.5"_s);
    saveOverHost(page, dialog, u"modifier_management_option_editor"_s);
    dialog->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return dialogGone(); }));
    ASSERT_EQ(restaurant.count("POST", kModifierScreenOptions), 1);
    const RecordedRequest added = restaurant.requests("POST", kModifierScreenOptions).first();
    EXPECT_EQ(added.path, u"/api/v1/modifier-groups/g1/options"_s);
    EXPECT_EQ(added.json().dump(), R"({"name":"Extra large","price_adjustment":2.5,"position":3,)"
                                   R"("is_default":false,"is_available":true})");
    ASSERT_TRUE(waitUntil([&] { return settled() && optionLines(u"g1"_s).size() == 4; }));
    EXPECT_EQ(optionLines(u"g1"_s).last(), u"Extra large: +2.50"_s);
    EXPECT_EQ(summaryOf(u"g1"_s), u"Required | Single choice | 1-1 selections | 4 options"_s);

    // Edit: an unavailable option opens switched off; the change is a PUT of the option.
    optionButton(u"g1"_s, u"o3"_s, u"modifierEditOption"_s)->click();
    dialog = shownDialog<ModifierEditorDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), u"Edit modifier option"_s);
    EXPECT_EQ(dialog->nameField()->text(), u"Huge"_s);
    EXPECT_EQ(dialog->priceField()->text(), u"3.00"_s);
    EXPECT_FALSE(dialog->availableSwitch()->isChecked());
    dialog->availableSwitch()->click();
    dialog->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return dialogGone(); }));
    ASSERT_EQ(restaurant.count("PUT", kModifierScreenOption), 1);
    EXPECT_EQ(restaurant.requests("PUT", kModifierScreenOption).first().path,
              u"/api/v1/modifier-groups/g1/options/o3"_s);
    EXPECT_EQ(restaurant.requests("PUT", kModifierScreenOption).first().json()["is_available"],
              true);
    ASSERT_TRUE(waitUntil(
        [&] { return settled() && optionLines(u"g1"_s).contains(u"Huge: +3.00 | Default"_s); }));

    // Delete: asked first; Cancel sends nothing.
    optionButton(u"g1"_s, u"o2"_s, u"modifierDeleteOption"_s)->click();
    auto *asking = shownDialog<ConfirmDialog>();
    ASSERT_NE(asking, nullptr);
    EXPECT_EQ(asking->windowTitle(), u"Delete option?"_s);
    EXPECT_TRUE(shownTexts(asking).contains(u"Large"_s));
    asking->cancelButton()->click();
    ASSERT_TRUE(waitUntil([&] { return dialogGone(); }));
    drainEvents();
    EXPECT_EQ(restaurant.count("DELETE", kModifierScreenOption), 0);

    optionButton(u"g1"_s, u"o2"_s, u"modifierDeleteOption"_s)->click();
    asking = shownDialog<ConfirmDialog>();
    ASSERT_NE(asking, nullptr);
    saveOverHost(page, asking, u"modifier_management_delete_option"_s);
    asking->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] { return restaurant.count("DELETE", kModifierScreenOption) == 1; }));
    EXPECT_EQ(restaurant.requests("DELETE", kModifierScreenOption).first().path,
              u"/api/v1/modifier-groups/g1/options/o2"_s);
    ASSERT_TRUE(waitUntil([&] { return settled() && optionLines(u"g1"_s).size() == 3; }));
    EXPECT_FALSE(optionLines(u"g1"_s).join(u","_s).contains(u"Large:"_s));
}

TEST_F(ModifierManagementScreenTest, DeletingAGroupAsksAndARefusalShowsInTheBanner)
{
    ModifierManagementScreen *page = open();
    expand(u"g1"_s);
    groupDeleteRefusal =
        FakeResponse::json(422, Json{{"message", "Unassign this group from its menu items."}});
    cardButton(u"g1"_s, u"modifierDeleteGroup"_s)->click();
    auto *asking = shownDialog<ConfirmDialog>();
    ASSERT_NE(asking, nullptr);
    EXPECT_EQ(asking->windowTitle(), u"Delete group?"_s);
    EXPECT_TRUE(shownTexts(asking).contains(
        u"Sizes\nGroups assigned to menu items must be unassigned first."_s));
    EXPECT_EQ(asking->confirmButton()->text(), u"Delete"_s);
    saveOverHost(page, asking, u"modifier_management_delete_group"_s);
    asking->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] { return page->errorBanner()->isVisible(); }));
    EXPECT_TRUE(page->errorText()->text().contains(u"Unassign this group"_s))
        << page->errorText()->text().toStdString();
    EXPECT_EQ(page->shownGroupIds(), (QStringList{u"g1"_s, u"g2"_s}));
    saveSnapshot(page, u"modifier_management_delete_refused"_s);

    groupDeleteRefusal.reset();
    cardButton(u"g1"_s, u"modifierDeleteGroup"_s)->click();
    asking = shownDialog<ConfirmDialog>();
    ASSERT_NE(asking, nullptr);
    asking->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] { return settled() && page->shownGroupIds() == QStringList{"g2"}; }));
    EXPECT_EQ(restaurant.requests("DELETE", kModifierScreenGroup).last().path,
              u"/api/v1/modifier-groups/g1"_s);
    EXPECT_FALSE(page->errorBanner()->isVisible());
}

TEST_F(ModifierManagementScreenTest, AssigningAGroupKeepsTheItemsOtherGroups)
{
    ModifierManagementScreen *page = open();
    expand(u"g2"_s);
    cardButton(u"g2"_s, u"modifierAssignItems"_s)->click();
    auto *dialog = shownDialog<ModifierAssignmentDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), u"Assign <b>Toppings</b>"_s);
    EXPECT_EQ(dialog->rowNames(), (QStringList{u"Burger"_s, u"Salad"_s, u"<i>Soup</i>"_s}));
    EXPECT_EQ(dialog->rowTicks(), (QList<bool>{false, true, false}));
    EXPECT_TRUE(shownTexts(dialog).contains(ModifierManagementController::assignNote()));

    // A slow write: the rows wait for it.
    itemWriteDelay = std::chrono::milliseconds(500);
    QListView *list = dialog->itemList();
    list->setCurrentIndex(list->model()->index(0, 0));
    QTest::keyClick(list, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return restaurant.pendingResponses() == 1; }));
    EXPECT_EQ(dialog->rowTicks(), (QList<bool>{true, true, false})) << "shown at once";
    EXPECT_FALSE(list->model()->flags(list->model()->index(2, 0)) & Qt::ItemIsEnabled)
        << "no second tick while one saves";
    EXPECT_FALSE(dialog->doneButton()->isEnabled());
    EXPECT_TRUE(dialog->progressBar()->isVisible());
    saveOverHost(page, dialog, u"modifier_management_assign"_s);
    clock.advance(std::chrono::milliseconds(500));
    ASSERT_TRUE(waitUntil([&] { return settled() && dialog->doneButton()->isEnabled(); }));
    const RecordedRequest sent = restaurant.requests("PUT", kModifierScreenItem).first();
    EXPECT_EQ(sent.path, u"/api/v1/menu-items/i1"_s);
    EXPECT_EQ(sent.json(), (Json{{"modifier_group_ids", {"g1", "g2"}}}));
    EXPECT_EQ(dialog->rowTicks(), (QList<bool>{true, true, false})) << "as the server now has it";

    itemWriteDelay = std::chrono::milliseconds(0);
    list->setCurrentIndex(list->model()->index(1, 0));
    QTest::keyClick(list, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] {
        return restaurant.count("PUT", kModifierScreenItem) == 2 && settled() &&
               dialog->rowTicks() == QList<bool>{true, false, false};
    }));
    EXPECT_EQ(restaurant.requests("PUT", kModifierScreenItem).last().json(),
              (Json{{"modifier_group_ids", Json::array()}}));
    dialog->doneButton()->click();
    EXPECT_TRUE(waitUntil([&] { return dialogGone(); }));
}

TEST_F(ModifierManagementScreenTest, ARestaurantSwitchLeavesEveryOpenDialogUnsent)
{
    ModifierManagementScreen *page = open();
    expand(u"g1"_s);
    restaurant.clearRequests();

    // The editor says so at once, and Save sends nothing.
    cardButton(u"g1"_s, u"modifierEditGroup"_s)->click();
    auto *editor = shownDialog<ModifierEditorDialog>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->modeBox()->currentText(), u"Single choice"_s);
    EXPECT_TRUE(editor->requiredBox()->isChecked());
    switchRestaurant(u"22"_s);
    ASSERT_TRUE(waitUntil([&] { return editor->errorLabel()->isVisible(); }));
    EXPECT_EQ(editor->errorLabel()->text(),
              ModifierManagementController::editorRestaurantChangedText());
    editor->saveButton()->click();
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->errorLabel()->text(),
              ModifierManagementController::editorRestaurantChangedText());
    saveOverHost(page, editor, u"modifier_management_editor_restaurant_changed"_s);
    editor->cancelButton()->click();
    ASSERT_TRUE(waitUntil([&] { return dialogGone(); }));

    // Back to the first restaurant; a question answered after a switch deletes nothing.
    switchRestaurant(u"21"_s);
    ASSERT_TRUE(waitUntil([&] { return settled() && page->groupCard(u"g1"_s) != nullptr; }));
    expand(u"g1"_s);
    cardButton(u"g1"_s, u"modifierDeleteGroup"_s)->click();
    auto *asking = shownDialog<ConfirmDialog>();
    ASSERT_NE(asking, nullptr);
    switchRestaurant(u"22"_s);
    asking->confirmButton()->click();
    ASSERT_TRUE(waitUntil(
        [&] { return shownSnack(page) == ModifierManagementController::deleteCancelledText(); }));

    // The assignment dialog shows no other restaurant's items and takes no more ticks.
    switchRestaurant(u"21"_s);
    ASSERT_TRUE(waitUntil([&] { return settled() && page->groupCard(u"g1"_s) != nullptr; }));
    expand(u"g1"_s);
    cardButton(u"g1"_s, u"modifierAssignItems"_s)->click();
    auto *assigning = shownDialog<ModifierAssignmentDialog>();
    ASSERT_NE(assigning, nullptr);
    ASSERT_EQ(assigning->rowNames().size(), 3);
    switchRestaurant(u"22"_s);
    ASSERT_TRUE(waitUntil([&] { return !assigning->noticeLabel()->text().isEmpty(); }));
    EXPECT_EQ(assigning->noticeLabel()->text(),
              ModifierManagementController::assignRestaurantChangedText());
    EXPECT_TRUE(assigning->rowNames().isEmpty());
    saveOverHost(page, assigning, u"modifier_management_assign_restaurant_changed"_s);
    assigning->doneButton()->click();
    ASSERT_TRUE(waitUntil([&] { return dialogGone() && settled(); }));
    drainEvents();

    for (const RecordedRequest &request : restaurant.requests())
        EXPECT_EQ(request.method, "GET")
            << request.method.toStdString() << " " << request.path.toStdString() << " was sent";
}

TEST_F(ModifierManagementScreenTest, TheManagementHubOffersTheModifiersPage)
{
    const BuiltScreens built = container.read(builtScreensProvider);
    ASSERT_TRUE(built.contains(u"ModifierManagementScreen"_s));
    const QList<RestaurantManagementGroup> groups = builtRestaurantManagementGroups(built);
    ASSERT_FALSE(groups.isEmpty());
    EXPECT_EQ(groups.first().label, u"Menu"_s);
    EXPECT_TRUE(groups.first().pages.contains(
        RestaurantManagementPage{u"modifiers"_s, u"Modifier Groups"_s}));

    ScreenRegistry registry;
    addRestaurantScreens(registry, container);
    Router router(RouterSettings{});
    RouterPage hubPage;
    hubPage.screen = u"RestaurantManagementScreen"_s;
    std::unique_ptr<QWidget> page(registry.createPage(hubPage, router));
    auto *hub = qobject_cast<RestaurantManagementScreen *>(page.get());
    ASSERT_NE(hub, nullptr);
    const qsizetype at = hub->groups().first().pages.indexOf(
        RestaurantManagementPage{u"modifiers"_s, u"Modifier Groups"_s});
    hub->choose(0, static_cast<int>(at));
    EXPECT_EQ(hub->currentPageId(), u"modifiers"_s);
    EXPECT_NE(hub->currentPage()->findChild<ModifierManagementScreen *>(), nullptr);
    page.reset();
    drainEvents();
}

} // namespace
} // namespace kelvra::test
