#pragma once
// The menu item editor without its widgets: the working copy filled from the item (or the
// defaults of a new one), the placement rules over the holder's categories and menus, the
// margin line, the field checks and input rules, what Save hands to the menu holder, and the
// save itself.
//
// The categories and menus are taken once, when the form is made. The item's photo list is
// sent back whole as the photo section leaves it: an update replaces the item's lists.

#include "data/api/restaurant/menu_api.h"
#include "data/models/restaurant/menu_model.h"
#include "data/models/store_model.h"
#include "features/restaurant/menu/state/menu_editor_form.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <optional>

namespace kelvra {

class ProviderContainer;
struct MenuAdminState;

// A shown label and the value it stands for (tax categories, dietary tags, chips).
struct MenuItemChoice {
    QString value;
    QString label;
    bool operator==(const MenuItemChoice &) const = default;
};

// The line under the category chips; `linked` when it names menus (primary colour), else it
// warns (error colour).
struct MenuItemPlacementSummary {
    QString text;
    bool linked = false;
    bool operator==(const MenuItemPlacementSummary &) const = default;
};

class MenuItemForm {
public:
    static constexpr int kNameLimit = 100;
    static constexpr int kDescriptionLimit = 500;
    static constexpr int kCodeLimit = 50; // short name, SKU, barcode

    // None: a new item.
    MenuItemForm(std::optional<MenuItemModel> item, const MenuAdminState &state,
                 QString currencyPrefix);

    // The holder's copy of `item` (by id) when it has one, else `item` itself.
    static MenuItemModel current(const MenuAdminState &state, const MenuItemModel &item);
    // The store's currency symbol when not blank, else its currency, else nothing.
    static QString currencyPrefixOf(const std::optional<StoreModel> &store);

    bool isNew() const { return !m_itemId.has_value(); }
    const std::optional<QString> &itemId() const { return m_itemId; }
    QString title() const { return m_title; }
    QString saveLabel() const;
    QString doneMessage() const;
    const QString &currencyPrefix() const { return m_currencyPrefix; }

    QString name;
    QString description;
    QString priceText;
    QString costText;
    QString taxCategory = QStringLiteral("standard");
    QString prepTimeText;
    QString allergensText;
    QString shortName;
    QString sku;
    QString barcode;
    QString maxPerOrderText;
    QString maxPerDayText;
    QString caloriesText;
    QString tagsText;
    bool requiresKitchen = true;
    bool trackStock = false;
    bool allowOversell = false;
    bool isAvailable = true;

    bool isActive() const { return m_isActive; }
    // Turning Active off also turns availability off; turning it on leaves availability as
    // it is.
    void setActive(bool active);

    static const QList<MenuItemChoice> &taxChoices();
    static const QList<MenuItemChoice> &dietaryChoices();
    const QStringList &dietaryTags() const { return m_dietaryTags; }
    bool hasDietaryTag(const QString &value) const { return m_dietaryTags.contains(value); }
    void setDietaryTag(const QString &value, bool chosen);

    // Whether the holder had any category when the form was made.
    bool hasCategories() const { return !m_categoryOrder.isEmpty(); }
    static QString noCategoriesText();
    // One chip per category in the holder's order: the name, and " · " + the menu's name when
    // its menu is known.
    QList<MenuItemChoice> categoryChips() const;
    const QStringList &selectedCategoryIds() const { return m_categoryIds; }
    bool hasCategory(const QString &id) const { return m_categoryIds.contains(id); }
    void setCategory(const QString &id, bool chosen);
    // The names of the known menus the known categories among `ids` belong to, sorted.
    QStringList parentMenusFor(const QStringList &ids) const;
    MenuItemPlacementSummary placementSummary() const;

    const QStringList &imageUrls() const { return m_imageUrls; }
    void setImageUrls(QStringList urls) { m_imageUrls = std::move(urls); }
    QString stockSubtitle() const;

    // Field checks: the message under the field, or none.
    static std::optional<QString> nameError(const QString &text);
    static std::optional<QString> priceError(const QString &text);
    static std::optional<QString> costError(const QString &text);
    // A whole-number field (prep time, limits, calories): blank is none; past what the
    // request's int holds it is refused, not left out.
    static std::optional<QString> wholeError(const QString &text);
    bool isValid() const;

    // (price - cost) / price in percent, when the price is above 0 and the cost a number.
    std::optional<double> margin() const;
    // "Margin: " + one decimal + "%".
    std::optional<QString> marginText() const;

    // Typing rules: money takes digits and at most one "."; whole numbers digits only.
    static bool moneyTextAllowed(const QString &text);
    static bool wholeTextAllowed(const QString &text);

    // The values Save passes; call on a valid form.
    MenuItemWriteFields fields() const;

    // Creates or updates through the menu holder. Refused without a request when the
    // selected restaurant is no longer `openedFor`.
    static QCoro::Task<MenuDialogSaveOutcome>
    save(ProviderContainer &container, std::optional<QString> openedFor, MenuItemForm form);

private:
    std::optional<QString> m_itemId;
    QString m_title;
    QString m_currencyPrefix;
    int m_stockQuantity = 0;
    bool m_isActive = true;
    QStringList m_categoryIds;
    QStringList m_dietaryTags;
    QStringList m_imageUrls;
    // The holder's categories in order, and the lookups by id.
    QStringList m_categoryOrder;
    QHash<QString, MenuCategoryModel> m_categories;
    QHash<QString, RestaurantMenuModel> m_menus;
};

} // namespace kelvra
