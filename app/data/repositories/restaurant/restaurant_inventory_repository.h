#pragma once
// The ingredient inventory between its two clients and its holder: each section read whole,
// page after page, into its records (suppliers in one request, as their list has no pages),
// the two reports read into their lines, and the writes passed through under their keys.

#include "data/api/restaurant/restaurant_inventory_api.h"
#include "data/models/money.h"
#include "data/models/restaurant/purchase_order_records.h"
#include "data/models/restaurant/restaurant_inventory_records.h"
#include "foundation/state/provider.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace kelvra {

class PurchaseOrderApi;

class RestaurantInventoryRepository {
public:
    // A "last_page" past this is the server's mistake; the section stops there.
    static constexpr int maxSectionPages = 200;

    RestaurantInventoryRepository(std::shared_ptr<RestaurantInventoryApi> inventory,
                                  std::shared_ptr<PurchaseOrderApi> purchaseOrders);

    QCoro::Task<QList<InventoryStockRow>> stock();
    QCoro::Task<QList<InventoryIngredient>> ingredients();
    QCoro::Task<QList<InventorySupplier>> suppliers();
    QCoro::Task<QList<InventoryPurchaseOrder>> purchaseOrders();
    QCoro::Task<QList<InventoryWasteEntry>> waste();

    QCoro::Task<QList<InventoryReportLine>> history(QString ingredientId);
    // None when the answer's "data" is no object.
    QCoro::Task<std::optional<QList<InventoryReportLine>>> variance(QDate from, QDate to);

    // The three stock writes fail with UnreadableAnswerException when the answer is no object:
    // they may have been booked all the same.
    QCoro::Task<> recordWaste(QString ingredientId, QString location, double quantity,
                              QString reason, QString idempotencyKey);
    QCoro::Task<> adjust(double delta, QString ingredientId, QString location,
                         std::optional<QString> reason, QString idempotencyKey);
    QCoro::Task<> count(QList<InventoryCountLine> counts, QString location, QString idempotencyKey);
    // Creates without an id, else updates that one.
    QCoro::Task<> saveSupplier(Json fields, std::optional<QString> supplierId);
    QCoro::Task<> saveIngredient(Json fields, std::optional<QString> ingredientId);
    QCoro::Task<> deleteSupplier(QString supplierId);
    QCoro::Task<> deleteIngredient(QString ingredientId);

    // One purchase order: the answer's "data" when it is an object, else an empty order.
    QCoro::Task<PurchaseOrderDetails> purchaseOrder(QString orderId);
    // "submit", "confirm", "cancel" or "delete"; any other step fails before anything is sent.
    QCoro::Task<> purchaseOrderStep(QString orderId, QString step);
    // The receipt's lines {"purchase_order_item_id", "quantity_received"}, under its key.
    QCoro::Task<> receivePurchaseOrder(QString orderId, Json lines, QString idempotencyKey);
    QCoro::Task<> updatePurchaseOrder(QString orderId, Json fields);
    QCoro::Task<> addPurchaseOrderItem(QString orderId, QString ingredientId,
                                       double quantityOrdered, std::int64_t unitPriceMicros,
                                       QString unit);
    QCoro::Task<> removePurchaseOrderItem(QString orderId, QString itemId);
    QCoro::Task<> updatePurchaseOrderItem(QString orderId, QString itemId, Json fields);
    QCoro::Task<> createPurchaseOrder(QString supplierId, Json lines,
                                      std::optional<QDate> expectedDate, QString notes,
                                      Money shipping, Money tax, QString idempotencyKey);

private:
    std::shared_ptr<RestaurantInventoryApi> m_inventory;
    std::shared_ptr<PurchaseOrderApi> m_purchaseOrders;
};

extern const Provider<std::shared_ptr<RestaurantInventoryRepository>>
    restaurantInventoryRepositoryProvider;

} // namespace kelvra
