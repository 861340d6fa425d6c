#pragma once
// The restaurant's ingredient inventory as the hub shows it: stock rows by storage location,
// ingredients, suppliers, waste entries and the purchase orders of the hub's section, and the
// stock history and count variance of the two read-only reports. Every member is read
// leniently (a number or a text holding one; anything else 0 or absent), an identifier in its
// text form whether it came as a number or a text, and an answer of the wrong shape reads as
// no rows rather than failing. Quantities are in the ingredient's unit (kilograms, litres,
// pieces), never money; costs and totals stay in the text form the server wrote.

#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <initializer_list>
#include <optional>

namespace kelvra {

namespace restaurantinventory {

// A number as it is; a text holding a decimal number parsed; anything else 0.
double number(const Json &value);
// Money in whole cents from a number or a numeric text; unreadable or beyond the shop's range
// reads 0.
std::int64_t lenientCents(const Json &value);
// The text form of the first of `keys` whose value is present and not empty as text.
std::optional<QString> firstText(const Json &object, std::initializer_list<const char *> keys);

// One page of a list answer: the objects among its rows (rows in "data", or in "data"."data"
// when "data" is an object), and the last page from "meta" (else the "data" object), read as a
// whole number from a number or a text; 1 when missing or not whole.
struct ListPage {
    QList<Json> rows;
    int lastPage = 1;
};
ListPage readListPage(const Json &answer);

// Whether `search` (already trimmed and lower case) is empty or found in one of `texts` (each
// already lower case).
bool matchesSearch(const QStringList &texts, const QString &search);

} // namespace restaurantinventory

struct InventoryStockRow {
    // "ingredient_id" in its text form; empty when missing.
    QString ingredientId;
    // "name", else "ingredient_name", else "Item".
    QString name;
    // "quantity_on_hand", else "quantity".
    double quantity = 0;
    double available = 0;
    // "par_level", else "par".
    double par = 0;
    double reorderPoint = 0;
    QString unit;
    // "location" in its text form; none when missing (the row then stands under "main").
    std::optional<QString> location;
    // The search candidates, lower case.
    QStringList searchTexts;

    QString locationOrMain() const;
    // At or under its reorder point (a missing one is 0).
    bool isLow() const { return quantity <= reorderPoint; }
    static InventoryStockRow fromJson(const Json &row);
    bool operator==(const InventoryStockRow &) const = default;
};

// The editor's fields of an ingredient or a supplier, by wire key, in their text forms.
struct InventoryEntityField {
    QString key;
    std::optional<QString> text;
    bool operator==(const InventoryEntityField &) const = default;
};

struct InventoryIngredient {
    QString id;
    std::optional<QString> name;
    std::optional<QString> category;
    std::optional<QString> storageUnit;
    std::optional<QString> purchaseUnit;
    std::optional<QString> conversionFactor;
    std::optional<QString> costPerUnit;
    std::optional<QString> parLevel;
    std::optional<QString> reorderPoint;
    // Only the boolean false is inactive.
    bool active = true;
    QStringList searchTexts;

    // The text form of the member `key` ("name", "storage_unit", ...); none when missing.
    std::optional<QString> field(const QString &key) const;
    static InventoryIngredient fromJson(const Json &ingredient);
    bool operator==(const InventoryIngredient &) const = default;
};

struct InventorySupplier {
    QString id;
    std::optional<QString> name;
    std::optional<QString> contactName;
    std::optional<QString> email;
    std::optional<QString> phone;
    std::optional<QString> address;
    std::optional<QString> paymentTerms;
    std::optional<QString> notes;
    bool active = true;
    QStringList searchTexts;

    std::optional<QString> field(const QString &key) const;
    static InventorySupplier fromJson(const Json &supplier);
    bool operator==(const InventorySupplier &) const = default;
};

struct InventoryWasteEntry {
    // "ingredient_name", else "name", else "—".
    QString title;
    double quantity = 0;
    QString unit;
    QString reason;
    // The first ten characters of "created_at", else "createdAt"; empty when both are missing.
    QString day;
    QStringList searchTexts;

    static InventoryWasteEntry fromJson(const Json &entry);
    bool operator==(const InventoryWasteEntry &) const = default;
};

struct InventoryPurchaseOrder {
    QString id;
    std::optional<QString> poNumber;
    // The first of "po_number", "number" and "id" that is not empty; "—" without any.
    QString number;
    // "status"; absent or empty means "draft".
    QString status;
    // The "name" of a "supplier" object only.
    std::optional<QString> supplierName;
    // The name the list shows: a "supplier" object's "name" (empty without one), else the first
    // non-empty of "supplier_name" and "supplierName", else empty.
    QString supplierLabel;
    // "total", else "total_amount"; unreadable or out of range reads 0.
    std::int64_t totalCents = 0;
    QStringList searchTexts;

    static InventoryPurchaseOrder fromJson(const Json &order);
    bool operator==(const InventoryPurchaseOrder &) const = default;
};

// A line of a read-only report: its title and subtitle as the hub shows them.
struct InventoryReportLine {
    QString title;
    QString subtitle;
    bool operator==(const InventoryReportLine &) const = default;
};

// Stock history: the answer's "data" (or "data"."data") records, "type" and "quantity" joined
// by two spaces over "notes", a line break and "created_at".
QList<InventoryReportLine> inventoryHistoryLines(const Json &answer);
// Count variance: the answer's "data"."items"; none when "data" is no object.
std::optional<QList<InventoryReportLine>> inventoryVarianceLines(const Json &answer);

} // namespace kelvra
