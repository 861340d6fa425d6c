#pragma once
// The menu and category editors without their widgets: the start values taken from the
// record, the name check, what Save hands to the menu holder, and the save itself.
//
// A dialog is opened for one restaurant. Its Save sends nothing once another restaurant is
// selected, and a save that was under way when the restaurant changed shows no answer. An
// edit starts from the holder's copy of the record when it has one: that is the server's
// answer to the last save, so a dialog reopened from an older copy never shows a value the
// server does not hold.

#include "data/api/restaurant/menu_api.h"
#include "data/models/restaurant/menu_model.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <optional>

namespace kelvra {

class ProviderContainer;
struct MenuAdminState;

// How a dialog's save ended.
struct MenuDialogSaveOutcome {
    MenuDialogSaveOutcome() {}
    MenuDialogSaveOutcome(bool done, QString text)
        : saved(done)
        , message(std::move(text))
    {}
    bool saved = false;
    // The transient message of a refused or failed save; empty when saved.
    QString message;
};

// The restaurant a dialog is opened for: the selected restaurant's id, or none.
std::optional<QString> menuDialogRestaurant(ProviderContainer &container);

// The day texts in week order, "monday" first, and their chip labels ("Mon").
const QStringList &menuEditorWeekDays();
QString menuEditorDayLabel(const QString &day);

class MenuEditorForm {
public:
    // None: a new menu.
    explicit MenuEditorForm(std::optional<RestaurantMenuModel> menu = std::nullopt);

    // The holder's copy of `menu` (by id) when it has one, else `menu` itself.
    static RestaurantMenuModel current(const MenuAdminState &state,
                                       const RestaurantMenuModel &menu);

    bool isNew() const { return !m_menuId.has_value(); }
    const std::optional<QString> &menuId() const { return m_menuId; }
    // "New Menu" or "Edit " + the stored name.
    QString title() const { return m_title; }
    // "Create" or "Save".
    QString saveLabel() const;
    // "Menu created" or "Menu saved".
    QString doneMessage() const;

    QString name;
    QString description;
    QString startTime;
    QString endTime;
    bool isActive = true;
    bool isPublished = false;
    MenuType type = MenuType::allDay;
    // Open at first for a menu with a time or a day.
    bool scheduleOpen = false;

    // The chosen day texts, each once, in the order they were chosen.
    const QStringList &days() const { return m_days; }
    bool hasDay(const QString &day) const { return m_days.contains(day); }
    void setDay(const QString &day, bool chosen);

    // "Required" for a name blank after trimming.
    static std::optional<QString> nameError(const QString &text);
    // The values Save passes: texts trimmed, a blank one absent; the days in week order (a
    // text that is no week day after them), absent when none is chosen.
    MenuWriteFields fields() const;

    // Creates or updates through the menu holder. Refused without a request when the
    // selected restaurant is no longer `openedFor`.
    static QCoro::Task<MenuDialogSaveOutcome>
    save(ProviderContainer &container, std::optional<QString> openedFor, MenuEditorForm form);

private:
    std::optional<QString> m_menuId;
    QString m_title;
    QStringList m_days;
};

// One entry of the category dialog's menu drop-down: a menu, or the "Unassigned" entry (no
// id) a category without a known menu starts on.
struct CategoryMenuChoice {
    std::optional<QString> id;
    QString label;
    bool operator==(const CategoryMenuChoice &) const = default;
};

class CategoryEditorForm {
public:
    enum class MenuField { none, readOnly, dropDown };

    // `menus`: the holder's menus as the dialog opens; later changes do not reach the form.
    CategoryEditorForm(std::optional<MenuCategoryModel> category, QList<RestaurantMenuModel> menus);

    // The holder's copy of `category` (by id) when it has one, else `category` itself.
    static MenuCategoryModel current(const MenuAdminState &state,
                                     const MenuCategoryModel &category);
    static QString unassignedLabel();

    bool isNew() const { return !m_categoryId.has_value(); }
    const std::optional<QString> &categoryId() const { return m_categoryId; }
    QString title() const { return m_title; }
    QString saveLabel() const;
    QString doneMessage() const;

    // A drop-down with more than one menu; with at most one, a read-only name for an edit
    // and nothing for a new category.
    MenuField menuField() const;
    // The drop-down's entries: "Unassigned" first when the category names no known menu,
    // then every menu in the holder's order.
    QList<CategoryMenuChoice> menuChoices() const;
    // The read-only field's text: the category's menu's name, or "Unassigned".
    QString ownMenuName() const;
    // The note under the drop-down of an edit.
    bool showsMoveNote() const { return !isNew() && menuField() == MenuField::dropDown; }

    QString name;
    QString description;
    QString positionText = QStringLiteral("0");
    bool isActive = true;
    // An edit starts on the category's own menu (none when it has none); a new category on
    // the first menu.
    std::optional<QString> chosenMenuId;

    static std::optional<QString> nameError(const QString &text);
    // The position typed, trimmed; 0 when it is no whole number.
    int position() const;
    std::optional<QString> trimmedDescription() const;
    // The menu id an update sends: the chosen one when the user moved the category, else
    // none, so an unassigned category stays unassigned unless a menu is chosen.
    std::optional<QString> movedToMenuId() const;

    // A new category goes into the chosen menu, or the default menu the holder makes when
    // there is none; an edit updates. Refused without a request when the selected restaurant
    // is no longer `openedFor`.
    static QCoro::Task<MenuDialogSaveOutcome>
    save(ProviderContainer &container, std::optional<QString> openedFor, CategoryEditorForm form);

private:
    std::optional<QString> m_categoryId;
    std::optional<QString> m_ownMenuId;
    QString m_title;
    QList<RestaurantMenuModel> m_menus;
};

} // namespace kelvra
