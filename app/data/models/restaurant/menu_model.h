#pragma once
// The restaurant menu records as the device keeps them: a menu with its categories, each with
// its items. Only what the till reads offline is held here (a scanned code's item and whether
// it can be sold); the readers follow the stored form, so a later, fuller record reads the
// same entries.

#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace kelvra {

class MenuItemModel {
public:
    struct Fields {
        QString id;
        QString name;
        std::optional<QString> sku;
        std::optional<QString> barcode;
        bool isActive = true;
        bool isSoldOut = false;
    };

    MenuItemModel() = default;
    explicit MenuItemModel(Fields fields)
        : m_fields(std::move(fields))
    {}

    const QString &id() const { return m_fields.id; }
    const QString &name() const { return m_fields.name; }
    const std::optional<QString> &sku() const { return m_fields.sku; }
    const std::optional<QString> &barcode() const { return m_fields.barcode; }
    bool isActive() const { return m_fields.isActive; }
    bool isSoldOut() const { return m_fields.isSoldOut; }
    // Can be ordered: active and not marked sold out.
    bool isAvailable() const { return m_fields.isActive && !m_fields.isSoldOut; }

    // Throws RecordFormatException for a missing id or name or a field of the wrong kind.
    static MenuItemModel fromJson(const Json &json);

    bool operator==(const MenuItemModel &other) const;

private:
    Fields m_fields;
};

class MenuCategoryModel {
public:
    const QString &id() const { return m_id; }
    const QString &name() const { return m_name; }
    const QList<MenuItemModel> &items() const { return m_items; }

    static MenuCategoryModel fromJson(const Json &json);

private:
    QString m_id;
    QString m_name;
    QList<MenuItemModel> m_items;
};

class RestaurantMenuModel {
public:
    const QString &id() const { return m_id; }
    const QString &name() const { return m_name; }
    const QList<MenuCategoryModel> &categories() const { return m_categories; }

    static RestaurantMenuModel fromJson(const Json &json);

private:
    QString m_id;
    QString m_name;
    QList<MenuCategoryModel> m_categories;
};

} // namespace kelvra
