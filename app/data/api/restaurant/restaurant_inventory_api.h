#pragma once
// The restaurant's ingredient inventory: stock levels, adjustments, stock history, counts and
// their variance, ingredients, suppliers and waste. The paths name no restaurant (the
// restaurant client sends the selected one); every identifier becomes one encoded path segment
// and an empty one fails the call before anything is sent. Each call returns the answer's body
// as sent (an empty object for none), or nothing for a deletion, and lets failures through.
// An adjustment, a waste entry and a count go under the caller's "Idempotency-Key", so a
// resent one is booked once.

#include "foundation/utils/json.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace kelvra {

class ApiClient;

struct InventoryCountLine {
    QString ingredientId;
    double countedQuantity = 0;
    bool operator==(const InventoryCountLine &) const = default;
};

class RestaurantInventoryApi {
public:
    explicit RestaurantInventoryApi(std::shared_ptr<ApiClient> client);

    static QString inventoryPath() { return QStringLiteral("/api/v1/inventory"); }
    static QString adjustPath() { return QStringLiteral("/api/v1/inventory/adjust"); }
    static QString historyPath() { return QStringLiteral("/api/v1/inventory/history"); }
    static QString variancePath() { return QStringLiteral("/api/v1/inventory/variance"); }
    static QString countPath() { return QStringLiteral("/api/v1/inventory/count"); }
    static QString ingredientsPath() { return QStringLiteral("/api/v1/ingredients"); }
    static QString suppliersPath() { return QStringLiteral("/api/v1/suppliers"); }
    static QString wastePath() { return QStringLiteral("/api/v1/waste"); }

    // A whole value as a whole JSON number, any other as a real: 12 goes as 12, 12.5 as 12.5.
    static Json quantityJson(double value);

    QCoro::Task<Json> stockLevels(int page);
    // "active_only" false, then "page".
    QCoro::Task<Json> listIngredients(int page);
    // "active_only" false; no page.
    QCoro::Task<Json> listSuppliers();
    QCoro::Task<Json> listWaste(int page);
    // {"ingredient_id", "quantity", "reason", "location"}.
    QCoro::Task<Json> recordWaste(QString ingredientId, QString location, double quantity,
                                  QString reason, QString idempotencyKey);
    // {"ingredient_id", "delta", "reason" (only when given), "location"}.
    QCoro::Task<Json> adjust(double delta, QString ingredientId, QString location,
                             std::optional<QString> reason, QString idempotencyKey);
    QCoro::Task<Json> history(QString ingredientId);
    // "from" and "to" as "yyyy-MM-dd".
    QCoro::Task<Json> variance(QDate from, QDate to);
    // {"counts": [{"ingredient_id", "counted_qty"}...], "location"}.
    QCoro::Task<Json> count(QList<InventoryCountLine> counts, QString location,
                            QString idempotencyKey);
    QCoro::Task<Json> createSupplier(Json fields);
    QCoro::Task<Json> updateSupplier(QString supplierId, Json fields);
    QCoro::Task<> deleteSupplier(QString supplierId);
    QCoro::Task<Json> createIngredient(Json fields);
    QCoro::Task<Json> updateIngredient(QString ingredientId, Json fields);
    QCoro::Task<> deleteIngredient(QString ingredientId);

private:
    std::shared_ptr<ApiClient> m_client;
};

} // namespace kelvra
