// The menu and category editors' rules without widgets: what a menu's Save passes (days in
// week order, blanks absent, an unknown type as all day), the schedule section's start, the
// category dialog's menu field and the menu id an update sends, the position rule, the
// holder's copy preferred over the opener's, and the failure sentence.

#include "features/restaurant/menu/state/menu_editor_form.h"

#include "features/restaurant/menu/state/menu_admin_provider.h"
#include "features/restaurant/menu/state/menu_dialog_text.h"

#include "data/api/request_failure.h"
#include "foundation/errors/exceptions.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace kelvra;
using namespace Qt::StringLiterals;

namespace {

RestaurantMenuModel menuEditorMenu(const char *json)
{
    return RestaurantMenuModel::fromJson(Json::parse(json));
}

MenuCategoryModel menuEditorCategory(const char *id, const char *menuId)
{
    return MenuCategoryModel::fromJson(
        Json{{"id", id}, {"name", "Mains"}, {"menu_id", menuId}, {"position", 4}});
}

QList<RestaurantMenuModel> menuEditorMenus(int count)
{
    QList<RestaurantMenuModel> menus;
    for (int i = 1; i <= count; ++i)
        menus.append(RestaurantMenuModel::fromJson(
            Json{{"id", "M" + std::to_string(i)}, {"name", "Menu " + std::to_string(i)}}));
    return menus;
}

} // namespace

TEST(MenuEditorForm, ANewMenuWithOnlyANameSendsTheDefaults)
{
    MenuEditorForm form;
    EXPECT_TRUE(form.isNew());
    EXPECT_EQ(form.title(), u"New Menu"_s);
    EXPECT_EQ(form.saveLabel(), u"Create"_s);
    EXPECT_EQ(MenuEditorForm::nameError(u"   "_s), u"Required"_s);
    EXPECT_EQ(MenuEditorForm::nameError(u" Brunch "_s), std::nullopt);
    form.name = u"  Brunch "_s;
    form.description = u"   "_s;
    form.startTime = u" "_s;
    const MenuWriteFields fields = form.fields();
    EXPECT_EQ(fields.name, u"Brunch"_s);
    EXPECT_EQ(fields.type, MenuType::allDay);
    EXPECT_TRUE(fields.isActive);
    EXPECT_FALSE(fields.isPublished);
    EXPECT_EQ(fields.description, std::nullopt);
    EXPECT_EQ(fields.startTime, std::nullopt);
    EXPECT_EQ(fields.endTime, std::nullopt);
    EXPECT_EQ(fields.days, std::nullopt);
}

TEST(MenuEditorForm, DaysGoInWeekOrderWhateverTheOrderOfChoosing)
{
    MenuEditorForm form;
    form.setDay(u"sunday"_s, true);
    form.setDay(u"monday"_s, true);
    form.setDay(u"friday"_s, true);
    form.setDay(u"wednesday"_s, true);
    form.setDay(u"friday"_s, false);
    form.setDay(u"sunday"_s, true);
    EXPECT_EQ(form.fields().days, (QStringList{u"monday"_s, u"wednesday"_s, u"sunday"_s}));
    EXPECT_EQ(menuEditorDayLabel(u"wednesday"_s), u"Wed"_s);

    for (const QString &day : menuEditorWeekDays())
        form.setDay(day, false);
    EXPECT_EQ(form.fields().days, std::nullopt) << "no day chosen: the key stays out";
}

TEST(MenuEditorForm, AnEditStartsFromTheMenu)
{
    struct Case {
        const char *json;
        MenuType type;
        bool scheduleOpen;
    };
    const Case cases[] = {
        {R"({"id": "M1", "name": "Bar", "type": "drinks", "available_days": ["friday"]})",
         MenuType::drinks, true},
        {R"({"id": "M1", "name": "Bar", "type": "brunch", "available_end_time": "23:00"})",
         MenuType::allDay, true},
        {R"({"id": "M1", "name": "Bar", "type": "DRINKS", "available_start_time": "11:00"})",
         MenuType::allDay, true},
        {R"({"id": "M1", "name": "Bar"})", MenuType::allDay, false},
    };
    for (const Case &c : cases) {
        const MenuEditorForm form(menuEditorMenu(c.json));
        EXPECT_EQ(form.type, c.type) << c.json;
        EXPECT_EQ(form.scheduleOpen, c.scheduleOpen) << c.json;
        EXPECT_EQ(form.title(), u"Edit Bar"_s);
        EXPECT_EQ(form.saveLabel(), u"Save"_s);
        EXPECT_EQ(form.doneMessage(), u"Menu saved"_s);
        EXPECT_EQ(form.fields().type, c.type) << "left alone, the type saves as it opened";
    }

    MenuEditorForm form(menuEditorMenu(R"({"id": "M1", "name": "Bar", "description": "Drinks",
        "available_start_time": "11:00", "is_active": false, "is_published": true})"));
    EXPECT_FALSE(form.isActive);
    EXPECT_TRUE(form.isPublished);
    form.startTime.clear();
    const MenuWriteFields fields = form.fields();
    EXPECT_EQ(fields.startTime, std::nullopt) << "a cleared time is left out";
    EXPECT_EQ(fields.description, u"Drinks"_s);
}

TEST(MenuEditorForm, TheHoldersCopyIsPreferredOverTheOpeners)
{
    MenuAdminState state;
    state.menus = {menuEditorMenu(R"({"id": "M1", "name": "Lunch", "description": "Served"})")};
    state.categories = {menuEditorCategory("C1", "M1")};
    const RestaurantMenuModel stale = menuEditorMenu(R"({"id": "M1", "name": "Old"})");
    EXPECT_EQ(MenuEditorForm::current(state, stale).description(), u"Served"_s);
    const RestaurantMenuModel other = menuEditorMenu(R"({"id": "M9", "name": "Other"})");
    EXPECT_EQ(MenuEditorForm::current(state, other), other);
    EXPECT_EQ(CategoryEditorForm::current(state, menuEditorCategory("C1", "")).menuId(), u"M1"_s);
}

TEST(CategoryEditorForm, TheMenuFieldAndTheMenuIdSent)
{
    using Field = CategoryEditorForm::MenuField;
    const std::optional<QString> none;
    struct Case {
        const char *what;
        std::optional<MenuCategoryModel> category;
        int menus;
        Field field;
        QString ownName;
        std::optional<QString> chosen;
        QStringList labels; // the drop-down's
    };
    const Case cases[] = {
        {"new, no menu", std::nullopt, 0, Field::none, u"Unassigned"_s, none, {}},
        {"new, one menu", std::nullopt, 1, Field::none, u"Unassigned"_s, u"M1"_s, {}},
        {"new, two menus",
         std::nullopt,
         2,
         Field::dropDown,
         u"Unassigned"_s,
         u"M1"_s,
         {u"Menu 1"_s, u"Menu 2"_s}},
        {"own menu, one menu",
         menuEditorCategory("C1", "M1"),
         1,
         Field::readOnly,
         u"Menu 1"_s,
         u"M1"_s,
         {}},
        {"unassigned, one menu",
         menuEditorCategory("C1", ""),
         1,
         Field::readOnly,
         u"Unassigned"_s,
         none,
         {}},
        {"unassigned, two menus",
         menuEditorCategory("C1", ""),
         2,
         Field::dropDown,
         u"Unassigned"_s,
         none,
         {u"Unassigned"_s, u"Menu 1"_s, u"Menu 2"_s}},
        {"unknown menu, two menus",
         menuEditorCategory("C1", "M7"),
         2,
         Field::dropDown,
         u"Unassigned"_s,
         u"M7"_s,
         {u"Unassigned"_s, u"Menu 1"_s, u"Menu 2"_s}},
        {"own menu, two menus",
         menuEditorCategory("C1", "M2"),
         2,
         Field::dropDown,
         u"Menu 2"_s,
         u"M2"_s,
         {u"Menu 1"_s, u"Menu 2"_s}},
    };
    for (const Case &c : cases) {
        const CategoryEditorForm form(c.category, menuEditorMenus(c.menus));
        EXPECT_EQ(form.menuField(), c.field) << c.what;
        EXPECT_EQ(form.ownMenuName(), c.ownName) << c.what;
        EXPECT_EQ(form.chosenMenuId, c.chosen) << c.what;
        QStringList labels;
        if (c.field == Field::dropDown) {
            for (const CategoryMenuChoice &choice : form.menuChoices())
                labels.append(choice.label);
        }
        EXPECT_EQ(labels, c.labels) << c.what;
        EXPECT_EQ(form.showsMoveNote(), c.category && c.field == Field::dropDown) << c.what;
        if (c.category)
            EXPECT_EQ(form.movedToMenuId(), std::nullopt) << c.what << ": untouched, none sent";
    }

    CategoryEditorForm unassigned(menuEditorCategory("C1", ""), menuEditorMenus(2));
    unassigned.chosenMenuId = u"M2"_s;
    EXPECT_EQ(unassigned.movedToMenuId(), u"M2"_s) << "a menu the user chose is sent";
    CategoryEditorForm moved(menuEditorCategory("C1", "M2"), menuEditorMenus(2));
    moved.chosenMenuId = u"M1"_s;
    EXPECT_EQ(moved.movedToMenuId(), u"M1"_s);
    moved.chosenMenuId = u"M2"_s;
    EXPECT_EQ(moved.movedToMenuId(), std::nullopt) << "back on its own menu";
}

TEST(CategoryEditorForm, StartsFromTheCategoryAndReadsThePosition)
{
    CategoryEditorForm form(menuEditorCategory("C1", "M1"), menuEditorMenus(1));
    EXPECT_EQ(form.title(), u"Edit Mains"_s);
    EXPECT_EQ(form.positionText, u"4"_s);
    EXPECT_EQ(form.doneMessage(), u"Category saved"_s);
    EXPECT_EQ(CategoryEditorForm(std::nullopt, {}).positionText, u"0"_s);
    EXPECT_EQ(CategoryEditorForm(std::nullopt, {}).doneMessage(), u"Category created"_s);
    const std::pair<QString, int> positions[] = {
        {u""_s, 0}, {u"abc"_s, 0}, {u"1.5"_s, 0}, {u" 7 "_s, 7}, {u"-2"_s, -2}};
    for (const auto &[text, position] : positions) {
        form.positionText = text;
        EXPECT_EQ(form.position(), position) << text.toStdString();
    }
    form.description = u"  "_s;
    EXPECT_EQ(form.trimmedDescription(), std::nullopt);
}

TEST(MenuDialogText, HumanErrorIsTheSentenceOfTheFailureBehindTheText)
{
    const auto failed = [](auto error) { return std::make_exception_ptr(error); };
    struct Case {
        std::optional<QString> text;
        std::exception_ptr failure;
        QString shown;
    };
    const Case cases[] = {
        {std::nullopt, nullptr, u"Save failed"_s},
        // A text of the holder's own, without a failure, is shown as it is.
        {u"Restaurant changed."_s, nullptr, u"Restaurant changed."_s},
        // A request failure reads its own message, an empty one and none included.
        {u"x"_s,
         failed(RequestFailure(HttpRequest{}, FailureKind::BadResponse, std::nullopt, nullptr,
                               u"The name is taken"_s)),
         u"The name is taken"_s},
        {u"x"_s,
         failed(
             RequestFailure(HttpRequest{}, FailureKind::BadResponse, std::nullopt, nullptr, u""_s)),
         u""_s},
        {u"x"_s, failed(RequestFailure(HttpRequest{}, FailureKind::ConnectionError)),
         u"request failed"_s},
        {u"x"_s, failed(std::runtime_error("no route")), u"no route"_s},
        // The message alone: hand-stripping "Exception: " once left "Formatlost" and
        // "Applost (code: E1)".
        {u"x"_s, failed(FormatException(u"lost"_s)), u"lost"_s},
        {u"x"_s, failed(AppException(u"lost"_s, u"E1"_s)), u"lost"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(menuHumanError(c.text, c.failure), c.shown) << c.shown.toStdString();
}

TEST(MenuDialogText, AFailedWriteKeepsItsFailureBesideTheTextUntilCleared)
{
    MenuAdminState state;
    MenuAdminState::Changes failed;
    failed.error = u"Exception: no route"_s;
    failed.failure = std::make_exception_ptr(std::runtime_error("no route"));
    state = state.copyWith(failed);
    EXPECT_EQ(menuHumanError(state.error, state.failure), u"no route"_s);

    MenuAdminState::Changes said;
    said.error = u"Deleted, refresh first."_s;
    state = state.copyWith(said);
    EXPECT_EQ(state.failure, nullptr);

    state = state.copyWith(failed);
    MenuAdminState::Changes cleared;
    cleared.clearError = true;
    state = state.copyWith(cleared);
    EXPECT_EQ(state.error, std::nullopt);
    EXPECT_EQ(state.failure, nullptr);
}
