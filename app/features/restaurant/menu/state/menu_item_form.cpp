#include "features/restaurant/menu/state/menu_item_form.h"

#include "features/restaurant/menu/state/menu_admin_provider.h"
#include "features/restaurant/menu/state/menu_dialog_text.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/format/formatting.h"
#include "foundation/utils/format/parsing.h"

#include <QtCore/QSet>

#include <algorithm>
#include <limits>
#include <memory>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

// A typed amount in cents; decimals past the cent round once, on the digits typed. None when it
// is no number or lies beyond the shop's range.
std::optional<Money> menuItemMoney(const QString &text)
{
    const TypedDecimal cents = readTypedDecimal(text, {.decimals = 2,
                                                       .roundPastDecimals = true,
                                                       .allowNegative = true,
                                                       .maxWhole = qint64(kMaxMoneyAmount)});
    if (!cents.scaled)
        return std::nullopt;
    return Money::fromCents(*cents.scaled);
}

// A count the request carries as an int: a larger one is refused at its field, never sent cut.
TypedDecimal menuItemWholeRead(const QString &text)
{
    return readTypedDecimal(text, typedWholeRule(std::numeric_limits<int>::max()));
}

// None when blank (or refused: wholeError keeps a refused one from being saved).
std::optional<int> menuItemWhole(const QString &text)
{
    const TypedDecimal whole = menuItemWholeRead(text);
    if (!whole.scaled)
        return std::nullopt;
    return static_cast<int>(*whole.scaled);
}

std::optional<QString> menuItemTrimmed(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

QStringList menuItemCommaList(const QString &text)
{
    QStringList parts;
    for (const QString &part : text.split(u',')) {
        const QString trimmed = part.trimmed();
        if (!trimmed.isEmpty())
            parts.append(trimmed);
    }
    return parts;
}

QString menuItemWholeText(const std::optional<std::int64_t> &value)
{
    return value ? QString::number(*value) : QString();
}

} // namespace

MenuItemForm::MenuItemForm(std::optional<MenuItemModel> item, const MenuAdminState &state,
                           QString currencyPrefix)
    : m_currencyPrefix(std::move(currencyPrefix))
{
    for (const MenuCategoryModel &category : state.categories) {
        if (!m_categories.contains(category.id()))
            m_categoryOrder.append(category.id());
        m_categories.insert(category.id(), category);
    }
    for (const RestaurantMenuModel &menu : state.menus)
        m_menus.insert(menu.id(), menu);

    if (!item) {
        m_title = u"New Item"_s;
        return;
    }
    m_itemId = item->id();
    m_title = u"Edit "_s + item->name();
    name = item->name();
    description = item->description().value_or(QString());
    priceText = item->price().amountText();
    costText = item->costPrice() ? item->costPrice()->amountText() : QString();
    taxCategory = item->taxCategory().isEmpty() ? u"standard"_s : item->taxCategory();
    prepTimeText = menuItemWholeText(item->prepTimeMinutes());
    allergensText = item->allergens().join(u", "_s);
    shortName = item->shortName().value_or(QString());
    sku = item->sku().value_or(QString());
    barcode = item->barcode().value_or(QString());
    maxPerOrderText = menuItemWholeText(item->maxPerOrder());
    maxPerDayText = menuItemWholeText(item->maxPerDay());
    caloriesText = menuItemWholeText(item->calories());
    tagsText = item->tags().join(u", "_s);
    requiresKitchen = item->requiresKitchen();
    trackStock = item->trackStock();
    allowOversell = item->allowOversell();
    m_isActive = item->isActive();
    isAvailable = item->isActive() && !item->isSoldOut();
    m_stockQuantity = item->stockQuantity();
    const QStringList categories = !item->categoryIds().isEmpty()  ? item->categoryIds()
                                   : !item->categoryId().isEmpty() ? QStringList{item->categoryId()}
                                                                   : QStringList();
    for (const QString &id : categories)
        setCategory(id, true);
    for (const QString &tag : item->dietaryTags())
        setDietaryTag(tag, true);
    m_imageUrls = item->imageUrls();
}

MenuItemModel MenuItemForm::current(const MenuAdminState &state, const MenuItemModel &item)
{
    for (const MenuItemModel &held : state.items) {
        if (held.id() == item.id())
            return held;
    }
    return item;
}

QString MenuItemForm::currencyPrefixOf(const std::optional<StoreModel> &store)
{
    if (!store)
        return {};
    const QString symbol = store->currencySymbol().value_or(QString());
    if (!symbol.isEmpty())
        return symbol;
    return store->currency().value_or(QString());
}

QString MenuItemForm::saveLabel() const
{
    return isNew() ? u"Create"_s : u"Save"_s;
}

QString MenuItemForm::doneMessage() const
{
    return isNew() ? u"Item created"_s : u"Item saved"_s;
}

void MenuItemForm::setActive(bool active)
{
    m_isActive = active;
    if (!active)
        isAvailable = false;
}

const QList<MenuItemChoice> &MenuItemForm::taxChoices()
{
    static const QList<MenuItemChoice> choices{{u"standard"_s, u"Standard tax"_s},
                                               {u"alcohol"_s, u"Alcohol tax"_s},
                                               {u"exempt"_s, u"Tax exempt"_s}};
    return choices;
}

const QList<MenuItemChoice> &MenuItemForm::dietaryChoices()
{
    static const QList<MenuItemChoice> choices{{u"vegetarian"_s, u"Vegetarian"_s},
                                               {u"vegan"_s, u"Vegan"_s},
                                               {u"gluten_free"_s, u"Gluten-free"_s},
                                               {u"dairy_free"_s, u"Dairy-free"_s},
                                               {u"nut_free"_s, u"Nut-free"_s},
                                               {u"halal"_s, u"Halal"_s},
                                               {u"kosher"_s, u"Kosher"_s}};
    return choices;
}

void MenuItemForm::setDietaryTag(const QString &value, bool chosen)
{
    if (chosen && !m_dietaryTags.contains(value))
        m_dietaryTags.append(value);
    else if (!chosen)
        m_dietaryTags.removeAll(value);
}

QString MenuItemForm::noCategoriesText()
{
    return u"No categories yet — create one first, otherwise this item won't appear on any menu."_s;
}

QList<MenuItemChoice> MenuItemForm::categoryChips() const
{
    QList<MenuItemChoice> chips;
    for (const QString &id : m_categoryOrder) {
        const MenuCategoryModel &category = m_categories[id];
        QString label = category.name();
        const auto menu = m_menus.constFind(category.menuId());
        if (menu != m_menus.cend())
            label += u" · "_s + menu->name();
        chips.append({id, label});
    }
    return chips;
}

void MenuItemForm::setCategory(const QString &id, bool chosen)
{
    if (chosen && !m_categoryIds.contains(id))
        m_categoryIds.append(id);
    else if (!chosen)
        m_categoryIds.removeAll(id);
}

QStringList MenuItemForm::parentMenusFor(const QStringList &ids) const
{
    QSet<QString> seen;
    QStringList names;
    for (const QString &id : ids) {
        const auto category = m_categories.constFind(id);
        if (category == m_categories.cend() || category->menuId().isEmpty())
            continue;
        const auto menu = m_menus.constFind(category->menuId());
        if (menu == m_menus.cend() || seen.contains(menu->name()))
            continue;
        seen.insert(menu->name());
        names.append(menu->name());
    }
    std::sort(names.begin(), names.end());
    return names;
}

MenuItemPlacementSummary MenuItemForm::placementSummary() const
{
    if (m_categoryIds.isEmpty())
        return {u"No category — item won't appear on any menu"_s, false};
    const QStringList menus = parentMenusFor(m_categoryIds);
    if (menus.isEmpty())
        return {u"Selected categories aren't linked to any menu"_s, false};
    return {u"Appears on: "_s + menus.join(u", "_s), true};
}

QString MenuItemForm::stockSubtitle() const
{
    if (isNew())
        return u"Starts at zero. Adjust stock after creating the item."_s;
    return u"Current count: "_s + QString::number(m_stockQuantity) +
           u". Use Adjust stock to receive or count items."_s;
}

std::optional<QString> MenuItemForm::nameError(const QString &text)
{
    if (text.trimmed().isEmpty())
        return u"Name is required"_s;
    return std::nullopt;
}

std::optional<QString> MenuItemForm::priceError(const QString &text)
{
    const std::optional<Money> price = menuItemMoney(text);
    if (!price)
        return u"Enter a valid price"_s;
    if (price->isNegative())
        return u"Price cannot be negative"_s;
    return std::nullopt;
}

std::optional<QString> MenuItemForm::costError(const QString &text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    const std::optional<Money> cost = menuItemMoney(text);
    if (!cost || cost->isNegative())
        return u"Invalid cost"_s;
    return std::nullopt;
}

std::optional<QString> MenuItemForm::wholeError(const QString &text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    const TypedDecimal whole = menuItemWholeRead(text);
    if (whole.scaled)
        return std::nullopt;
    return whole.problem;
}

bool MenuItemForm::isValid() const
{
    return !nameError(name) && !priceError(priceText) && !costError(costText) &&
           !wholeError(prepTimeText) && !wholeError(maxPerOrderText) &&
           !wholeError(maxPerDayText) && !wholeError(caloriesText);
}

std::optional<double> MenuItemForm::margin() const
{
    const std::optional<Money> price = menuItemMoney(priceText);
    const std::optional<Money> cost = menuItemMoney(costText);
    if (!price || price->cents() <= 0 || !cost)
        return std::nullopt;
    // A share, not money: the difference is taken in cents first.
    return static_cast<double>((*price - *cost).cents()) / static_cast<double>(price->cents()) *
           100.0;
}

std::optional<QString> MenuItemForm::marginText() const
{
    const std::optional<double> value = margin();
    if (!value)
        return std::nullopt;
    return u"Margin: "_s + QString::number(*value, 'f', 1) + u"%"_s;
}

bool MenuItemForm::moneyTextAllowed(const QString &text)
{
    int points = 0;
    for (const QChar c : text) {
        if (c == u'.')
            ++points;
        else if (c < u'0' || c > u'9')
            return false;
    }
    return points <= 1;
}

bool MenuItemForm::wholeTextAllowed(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

MenuItemWriteFields MenuItemForm::fields() const
{
    MenuItemWriteFields out;
    out.name = name.trimmed();
    out.price = menuItemMoney(priceText).value_or(Money());
    out.taxCategory = taxCategory;
    out.isActive = m_isActive;
    out.isAvailable = isAvailable;
    out.requiresKitchen = requiresKitchen;
    out.trackStock = trackStock;
    out.allowOversell = allowOversell;
    out.shortName = menuItemTrimmed(shortName);
    out.description = menuItemTrimmed(description);
    out.sku = menuItemTrimmed(sku);
    out.barcode = menuItemTrimmed(barcode);
    if (!costText.trimmed().isEmpty())
        out.costPrice = menuItemMoney(costText);
    out.prepTimeMinutes = menuItemWhole(prepTimeText);
    out.maxPerOrder = menuItemWhole(maxPerOrderText);
    out.maxPerDay = menuItemWhole(maxPerDayText);
    out.calories = menuItemWhole(caloriesText);
    // An update replaces the lists, so an emptied one must go out; a creation leaves it out.
    const auto list = [this](const QStringList &values) -> std::optional<QStringList> {
        if (isNew() && values.isEmpty())
            return std::nullopt;
        return values;
    };
    out.categoryIds = list(m_categoryIds);
    out.allergens = list(menuItemCommaList(allergensText));
    out.dietaryTags = list(m_dietaryTags);
    out.tags = list(menuItemCommaList(tagsText));
    out.imageUrls = list(m_imageUrls);
    return out;
}

QCoro::Task<MenuDialogSaveOutcome> MenuItemForm::save(ProviderContainer &container,
                                                      std::optional<QString> openedFor,
                                                      MenuItemForm form)
{
    if (menuDialogRestaurant(container) != openedFor)
        co_return MenuDialogSaveOutcome(false, menuRestaurantChangedText());
    const std::shared_ptr<MenuAdminNotifier> admin = container.notifier(menuAdminProvider);
    const MenuItemWriteFields fields = form.fields();
    bool saved = false;
    if (form.isNew()) {
        auto creating = admin->createItem(fields);
        saved = co_await std::move(creating);
    } else {
        auto updating = admin->updateItem(*form.itemId(), fields);
        saved = co_await std::move(updating);
    }
    if (saved)
        co_return MenuDialogSaveOutcome(true, QString());
    if (menuDialogRestaurant(container) != openedFor)
        co_return MenuDialogSaveOutcome(false, menuRestaurantChangedWhileSavingText());
    co_return MenuDialogSaveOutcome(false,
                                    menuHumanError(admin->state().error, admin->state().failure));
}

} // namespace kelvra
