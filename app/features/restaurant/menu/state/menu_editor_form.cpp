#include "features/restaurant/menu/state/menu_editor_form.h"

#include "features/restaurant/menu/state/menu_admin_provider.h"
#include "features/restaurant/menu/state/menu_dialog_text.h"
#include "foundation/state/provider_container.h"
#include "session/entries/restaurant_context_provider.h"

#include <memory>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

std::optional<QString> menuEditorTrimmed(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

// The failed save's message: the restaurant change when there was one meanwhile, else the
// holder's error.
MenuDialogSaveOutcome menuEditorFailed(ProviderContainer &container,
                                       const std::optional<QString> &openedFor,
                                       const MenuAdminNotifier &admin)
{
    if (menuDialogRestaurant(container) != openedFor)
        return {false, menuRestaurantChangedWhileSavingText()};
    return {false, menuHumanError(admin.state().error, admin.state().failure)};
}

} // namespace

std::optional<QString> menuDialogRestaurant(ProviderContainer &container)
{
    return container.read(selectedRestaurantIdProvider);
}

const QStringList &menuEditorWeekDays()
{
    static const QStringList days{u"monday"_s, u"tuesday"_s,  u"wednesday"_s, u"thursday"_s,
                                  u"friday"_s, u"saturday"_s, u"sunday"_s};
    return days;
}

QString menuEditorDayLabel(const QString &day)
{
    QString label = day.left(3);
    if (!label.isEmpty())
        label[0] = label[0].toUpper();
    return label;
}

// ---- menu ----------------------------------------------------------------------------------

MenuEditorForm::MenuEditorForm(std::optional<RestaurantMenuModel> menu)
{
    if (!menu) {
        m_title = u"New Menu"_s;
        return;
    }
    m_menuId = menu->id();
    m_title = u"Edit "_s + menu->name();
    name = menu->name();
    description = menu->description().value_or(QString());
    startTime = menu->availableStartTime().value_or(QString());
    endTime = menu->availableEndTime().value_or(QString());
    isActive = menu->isActive();
    isPublished = menu->isPublished();
    type = menuTypeFromWire(menu->typeWire());
    for (const QString &day : menu->availableDays())
        setDay(day, true);
    scheduleOpen = menu->availableStartTime().has_value() || menu->availableEndTime().has_value() ||
                   !menu->availableDays().isEmpty();
}

RestaurantMenuModel MenuEditorForm::current(const MenuAdminState &state,
                                            const RestaurantMenuModel &menu)
{
    for (const RestaurantMenuModel &held : state.menus) {
        if (held.id() == menu.id())
            return held;
    }
    return menu;
}

QString MenuEditorForm::saveLabel() const
{
    return isNew() ? u"Create"_s : u"Save"_s;
}

QString MenuEditorForm::doneMessage() const
{
    return isNew() ? u"Menu created"_s : u"Menu saved"_s;
}

void MenuEditorForm::setDay(const QString &day, bool chosen)
{
    if (chosen && !m_days.contains(day))
        m_days.append(day);
    else if (!chosen)
        m_days.removeAll(day);
}

std::optional<QString> MenuEditorForm::nameError(const QString &text)
{
    if (text.trimmed().isEmpty())
        return u"Required"_s;
    return std::nullopt;
}

MenuWriteFields MenuEditorForm::fields() const
{
    MenuWriteFields out;
    out.name = name.trimmed();
    out.type = type;
    out.isActive = isActive;
    out.isPublished = isPublished;
    out.description = menuEditorTrimmed(description);
    out.startTime = menuEditorTrimmed(startTime);
    out.endTime = menuEditorTrimmed(endTime);
    if (!m_days.isEmpty()) {
        QStringList ordered;
        for (const QString &day : menuEditorWeekDays()) {
            if (m_days.contains(day))
                ordered.append(day);
        }
        // A day text the server keeps in another spelling goes back as it came.
        for (const QString &day : m_days) {
            if (!menuEditorWeekDays().contains(day))
                ordered.append(day);
        }
        out.days = ordered;
    }
    return out;
}

QCoro::Task<MenuDialogSaveOutcome> MenuEditorForm::save(ProviderContainer &container,
                                                        std::optional<QString> openedFor,
                                                        MenuEditorForm form)
{
    if (menuDialogRestaurant(container) != openedFor)
        co_return MenuDialogSaveOutcome(false, menuRestaurantChangedText());
    const std::shared_ptr<MenuAdminNotifier> admin = container.notifier(menuAdminProvider);
    const MenuWriteFields fields = form.fields();
    bool saved = false;
    if (form.isNew()) {
        auto creating = admin->createMenu(fields);
        saved = co_await std::move(creating);
    } else {
        auto updating = admin->updateMenu(*form.menuId(), fields);
        saved = co_await std::move(updating);
    }
    if (saved)
        co_return MenuDialogSaveOutcome(true, QString());
    co_return menuEditorFailed(container, openedFor, *admin);
}

// ---- category ------------------------------------------------------------------------------

CategoryEditorForm::CategoryEditorForm(std::optional<MenuCategoryModel> category,
                                       QList<RestaurantMenuModel> menus)
    : m_menus(std::move(menus))
{
    if (!category) {
        m_title = u"New Category"_s;
        if (!m_menus.isEmpty())
            chosenMenuId = m_menus.first().id();
        return;
    }
    m_categoryId = category->id();
    m_title = u"Edit "_s + category->name();
    name = category->name();
    description = category->description().value_or(QString());
    positionText = QString::number(category->sortOrder());
    isActive = category->isActive();
    if (!category->menuId().isEmpty())
        m_ownMenuId = category->menuId();
    // An unassigned category stays on "Unassigned" until the user picks a menu.
    chosenMenuId = m_ownMenuId;
}

MenuCategoryModel CategoryEditorForm::current(const MenuAdminState &state,
                                              const MenuCategoryModel &category)
{
    for (const MenuCategoryModel &held : state.categories) {
        if (held.id() == category.id())
            return held;
    }
    return category;
}

QString CategoryEditorForm::unassignedLabel()
{
    return u"Unassigned"_s;
}

QString CategoryEditorForm::saveLabel() const
{
    return isNew() ? u"Create"_s : u"Save"_s;
}

QString CategoryEditorForm::doneMessage() const
{
    return isNew() ? u"Category created"_s : u"Category saved"_s;
}

CategoryEditorForm::MenuField CategoryEditorForm::menuField() const
{
    if (m_menus.size() > 1)
        return MenuField::dropDown;
    return isNew() ? MenuField::none : MenuField::readOnly;
}

QList<CategoryMenuChoice> CategoryEditorForm::menuChoices() const
{
    QList<CategoryMenuChoice> choices;
    bool ownKnown = false;
    for (const RestaurantMenuModel &menu : m_menus)
        ownKnown = ownKnown || (m_ownMenuId && menu.id() == *m_ownMenuId);
    if (!isNew() && !ownKnown)
        choices.append({std::nullopt, unassignedLabel()});
    for (const RestaurantMenuModel &menu : m_menus)
        choices.append({menu.id(), menu.name()});
    return choices;
}

QString CategoryEditorForm::ownMenuName() const
{
    for (const RestaurantMenuModel &menu : m_menus) {
        if (m_ownMenuId && menu.id() == *m_ownMenuId)
            return menu.name();
    }
    return unassignedLabel();
}

std::optional<QString> CategoryEditorForm::nameError(const QString &text)
{
    return MenuEditorForm::nameError(text);
}

int CategoryEditorForm::position() const
{
    bool ok = false;
    const int value = positionText.trimmed().toInt(&ok);
    return ok ? value : 0;
}

std::optional<QString> CategoryEditorForm::trimmedDescription() const
{
    return menuEditorTrimmed(description);
}

std::optional<QString> CategoryEditorForm::movedToMenuId() const
{
    if (!chosenMenuId || chosenMenuId == m_ownMenuId)
        return std::nullopt;
    return chosenMenuId;
}

QCoro::Task<MenuDialogSaveOutcome> CategoryEditorForm::save(ProviderContainer &container,
                                                            std::optional<QString> openedFor,
                                                            CategoryEditorForm form)
{
    if (menuDialogRestaurant(container) != openedFor)
        co_return MenuDialogSaveOutcome(false, menuRestaurantChangedText());
    const std::shared_ptr<MenuAdminNotifier> admin = container.notifier(menuAdminProvider);
    const QString name = form.name.trimmed();
    const int position = form.position();
    const std::optional<QString> description = form.trimmedDescription();
    bool saved = false;
    if (form.isNew()) {
        std::optional<QString> menuId = form.chosenMenuId;
        if (!menuId) {
            auto ensuring = admin->ensureDefaultMenu();
            menuId = co_await std::move(ensuring);
            if (!menuId)
                co_return menuEditorFailed(container, openedFor, *admin);
            // The default menu went to the restaurant the dialog is for; the category must too.
            if (menuDialogRestaurant(container) != openedFor)
                co_return MenuDialogSaveOutcome(false, menuRestaurantChangedWhileSavingText());
        }
        auto creating = admin->createCategory(name, *menuId, position, description);
        saved = co_await std::move(creating);
    } else {
        auto updating = admin->updateCategory(*form.categoryId(), name, position, form.isActive,
                                              description, form.movedToMenuId());
        saved = co_await std::move(updating);
    }
    if (saved)
        co_return MenuDialogSaveOutcome(true, QString());
    co_return menuEditorFailed(container, openedFor, *admin);
}

} // namespace kelvra
