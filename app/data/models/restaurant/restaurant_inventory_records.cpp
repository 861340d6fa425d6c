#include "data/models/restaurant/restaurant_inventory_records.h"

#include "data/models/record_fields.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace restaurantinventory {

double number(const Json &value)
{
    if (value.is_number()) {
        const double read = value.get<double>();
        return std::isfinite(read) ? read : 0;
    }
    if (value.is_string()) {
        if (const std::optional<double> parsed =
                json::parseRealText(QString::fromStdString(value.get<std::string>()).trimmed()))
            return *parsed;
    }
    return 0;
}

std::int64_t lenientCents(const Json &value)
{
    return field::amountCentsWithin(value).value_or(0);
}

std::optional<QString> firstText(const Json &object, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        const Json &value = json::member(object, key);
        if (value.is_null())
            continue;
        QString text = json::textOf(value);
        if (!text.isEmpty())
            return text;
    }
    return std::nullopt;
}

namespace {

int inventoryLastPage(const Json &paging)
{
    const Json &last = json::member(paging, "last_page");
    if (last.is_null())
        return 1;
    const std::optional<std::int64_t> whole = json::parseIntegerText(json::textOf(last).trimmed());
    if (!whole || *whole < 1)
        return 1;
    return *whole > 1'000'000 ? 1'000'000 : static_cast<int>(*whole);
}

} // namespace

ListPage readListPage(const Json &answer)
{
    ListPage page;
    const Json &data = json::member(answer, "data");
    const Json &rows = data.is_object() ? json::member(data, "data") : data;
    if (rows.is_array())
        for (const Json &row : rows)
            if (row.is_object())
                page.rows.append(row);
    const Json &meta = json::member(answer, "meta");
    page.lastPage = inventoryLastPage(meta.is_object() ? meta : data.is_object() ? data : Json());
    return page;
}

bool matchesSearch(const QStringList &texts, const QString &search)
{
    if (search.isEmpty())
        return true;
    for (const QString &text : texts)
        if (text.contains(search))
            return true;
    return false;
}

} // namespace restaurantinventory

namespace {

using restaurantinventory::number;

// The text form of a present member; none when missing or null.
std::optional<QString> inventoryText(const Json &object, const char *key)
{
    const Json &value = json::member(object, key);
    if (value.is_null())
        return std::nullopt;
    return json::textOf(value);
}

QString inventoryId(const Json &object, const char *key)
{
    return inventoryText(object, key).value_or(QString());
}

// The number under the first present key.
double inventoryNumber(const Json &object, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        const Json &value = json::member(object, key);
        if (!value.is_null())
            return number(value);
    }
    return 0;
}

// The search candidates "name", "ingredient_name", "po_number", "status" and a "supplier"
// object's "name", those present, lower case.
QStringList inventorySearchTexts(const Json &record)
{
    QStringList texts;
    for (const char *key : {"name", "ingredient_name", "po_number", "status"})
        if (std::optional<QString> text = inventoryText(record, key))
            texts.append(text->toLower());
    const Json &supplier = json::member(record, "supplier");
    if (supplier.is_object())
        if (std::optional<QString> text = inventoryText(supplier, "name"))
            texts.append(text->toLower());
    return texts;
}

bool inventoryActive(const Json &record)
{
    const Json &active = json::member(record, "is_active");
    return !(active.is_boolean() && !active.get<bool>());
}

QString inventoryPlain(const Json &record, const char *key)
{
    return inventoryText(record, key).value_or(QString());
}

} // namespace

QString InventoryStockRow::locationOrMain() const
{
    return location.value_or(u"main"_s);
}

InventoryStockRow InventoryStockRow::fromJson(const Json &row)
{
    InventoryStockRow out;
    out.ingredientId = inventoryId(row, "ingredient_id");
    out.name = restaurantinventory::firstText(row, {"name", "ingredient_name"}).value_or(u"Item"_s);
    out.quantity = inventoryNumber(row, {"quantity_on_hand", "quantity"});
    out.available = inventoryNumber(row, {"quantity_available"});
    out.par = inventoryNumber(row, {"par_level", "par"});
    out.reorderPoint = inventoryNumber(row, {"reorder_point"});
    out.unit = inventoryPlain(row, "unit");
    out.location = inventoryText(row, "location");
    out.searchTexts = inventorySearchTexts(row);
    return out;
}

std::optional<QString> InventoryIngredient::field(const QString &key) const
{
    if (key == u"name"_s)
        return name;
    if (key == u"category"_s)
        return category;
    if (key == u"storage_unit"_s)
        return storageUnit;
    if (key == u"purchase_unit"_s)
        return purchaseUnit;
    if (key == u"conversion_factor"_s)
        return conversionFactor;
    if (key == u"cost_per_unit"_s)
        return costPerUnit;
    if (key == u"par_level"_s)
        return parLevel;
    if (key == u"reorder_point"_s)
        return reorderPoint;
    return std::nullopt;
}

InventoryIngredient InventoryIngredient::fromJson(const Json &ingredient)
{
    InventoryIngredient out;
    out.id = inventoryId(ingredient, "id");
    out.name = inventoryText(ingredient, "name");
    out.category = inventoryText(ingredient, "category");
    out.storageUnit = inventoryText(ingredient, "storage_unit");
    out.purchaseUnit = inventoryText(ingredient, "purchase_unit");
    out.conversionFactor = inventoryText(ingredient, "conversion_factor");
    out.costPerUnit = inventoryText(ingredient, "cost_per_unit");
    out.parLevel = inventoryText(ingredient, "par_level");
    out.reorderPoint = inventoryText(ingredient, "reorder_point");
    out.active = inventoryActive(ingredient);
    out.searchTexts = inventorySearchTexts(ingredient);
    return out;
}

std::optional<QString> InventorySupplier::field(const QString &key) const
{
    if (key == u"name"_s)
        return name;
    if (key == u"contact_name"_s)
        return contactName;
    if (key == u"email"_s)
        return email;
    if (key == u"phone"_s)
        return phone;
    if (key == u"address"_s)
        return address;
    if (key == u"payment_terms"_s)
        return paymentTerms;
    if (key == u"notes"_s)
        return notes;
    return std::nullopt;
}

InventorySupplier InventorySupplier::fromJson(const Json &supplier)
{
    InventorySupplier out;
    out.id = inventoryId(supplier, "id");
    out.name = inventoryText(supplier, "name");
    out.contactName = inventoryText(supplier, "contact_name");
    out.email = inventoryText(supplier, "email");
    out.phone = inventoryText(supplier, "phone");
    out.address = inventoryText(supplier, "address");
    out.paymentTerms = inventoryText(supplier, "payment_terms");
    out.notes = inventoryText(supplier, "notes");
    out.active = inventoryActive(supplier);
    out.searchTexts = inventorySearchTexts(supplier);
    return out;
}

InventoryWasteEntry InventoryWasteEntry::fromJson(const Json &entry)
{
    InventoryWasteEntry out;
    out.title = restaurantinventory::firstText(entry, {"ingredient_name", "name"}).value_or(u"—"_s);
    out.quantity = inventoryNumber(entry, {"quantity"});
    out.unit = inventoryPlain(entry, "unit");
    out.reason = inventoryPlain(entry, "reason");
    out.day = restaurantinventory::firstText(entry, {"created_at", "createdAt"})
                  .value_or(QString())
                  .left(10);
    out.searchTexts = inventorySearchTexts(entry);
    return out;
}

InventoryPurchaseOrder InventoryPurchaseOrder::fromJson(const Json &order)
{
    InventoryPurchaseOrder out;
    out.id = inventoryId(order, "id");
    out.poNumber = inventoryText(order, "po_number");
    out.number =
        restaurantinventory::firstText(order, {"po_number", "number", "id"}).value_or(u"—"_s);
    out.status = restaurantinventory::firstText(order, {"status"}).value_or(u"draft"_s);
    const Json &supplier = json::member(order, "supplier");
    if (supplier.is_object()) {
        out.supplierName = inventoryText(supplier, "name");
        out.supplierLabel = out.supplierName.value_or(QString());
    } else {
        out.supplierLabel = restaurantinventory::firstText(order, {"supplier_name", "supplierName"})
                                .value_or(QString());
    }
    const Json &total = json::member(order, "total");
    out.totalCents = restaurantinventory::lenientCents(
        total.is_null() ? json::member(order, "total_amount") : total);
    out.searchTexts = inventorySearchTexts(order);
    return out;
}

QList<InventoryReportLine> inventoryHistoryLines(const Json &answer)
{
    const Json &data = json::member(answer, "data");
    const Json &records = data.is_object() ? json::member(data, "data") : data;
    QList<InventoryReportLine> lines;
    if (!records.is_array())
        return lines;
    for (const Json &record : records) {
        if (!record.is_object())
            continue;
        lines.append(
            {inventoryPlain(record, "type") + u"  "_s + inventoryPlain(record, "quantity"),
             inventoryPlain(record, "notes") + u"\n"_s + inventoryPlain(record, "created_at")});
    }
    return lines;
}

std::optional<QList<InventoryReportLine>> inventoryVarianceLines(const Json &answer)
{
    const Json &data = json::member(answer, "data");
    if (!data.is_object())
        return std::nullopt;
    const Json &items = json::member(data, "items");
    QList<InventoryReportLine> lines;
    if (!items.is_array())
        return lines;
    for (const Json &item : items) {
        if (!item.is_object())
            continue;
        lines.append({inventoryPlain(item, "ingredient_name") + u"  "_s +
                          inventoryPlain(item, "variance") + u" "_s + inventoryPlain(item, "unit"),
                      u"Expected "_s + inventoryPlain(item, "expected_quantity") + u" - Actual "_s +
                          inventoryPlain(item, "actual_quantity") + u" - Cost "_s +
                          inventoryPlain(item, "variance_cost")});
    }
    return lines;
}

} // namespace kelvra
