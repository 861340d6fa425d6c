#pragma once
// Cash sales of the offline engine for the collection, upload and receipt tests: a dine-in
// context whose order of two standard lines of 10.00 and one alcohol line of 5.00 prices,
// tax included, to 27.70; and collected sales as the upload finds them in the journal.

#include "services/restaurant_offline/restaurant_offline_fixture.h"

#include "data/models/restaurant/floor_plan_model.h"
#include "services/restaurant_offline/restaurant_offline_upload.h"

namespace kelvra::test {

class RestaurantOfflineCashFixture : public RestaurantOfflineFixture {
protected:
    static Json offlinePreparedItem(const char *id, const char *name, double price,
                                    const char *taxCategory)
    {
        return Json{{"id", id},
                    {"name", name},
                    {"base_price", price},
                    {"tax_category", taxCategory},
                    {"requires_kitchen", true},
                    {"is_available", true},
                    {"offline_supported", true},
                    {"track_stock", false},
                    {"modifier_groups", Json::array()}};
    }

    // The 27.70 order's context: items "std-a" and "std-b" at 10.00 (standard), "beer" at 5.00
    // (alcohol), tax-inclusive at 8 % and 10 %, a taxable 10 % service charge on dine-in, table
    // "t-1" open for offline orders.
    Json inclusiveContext() const
    {
        Json context = demoConfig();
        context["items"] =
            Json::array({offlinePreparedItem("std-a", "Fish curry", 10.0, "standard"),
                         offlinePreparedItem("std-b", "Garden salad", 10.0, "standard"),
                         offlinePreparedItem("beer", "Lager", 5.0, "alcohol")});
        context["modifier_options"] = Json::array();
        context["tables"] = Json::array({Json{{"id", "t-1"}, {"offline_available", true}}});
        context["pricing"] = {{"default_tax_rate", 0.08},
                              {"alcohol_tax_rate", 0.1},
                              {"service_charge_rate", 0.1},
                              {"tax_inclusive_pricing", true},
                              {"service_charge_order_types", Json::array({"dine_in"})},
                              {"service_charge_taxable", true}};
        return context;
    }

    // A dine-in order at table "t-1", drafted and seeded with the three lines, all sent to
    // the kitchen: priced 27.70. The context is downloaded first when none is stored.
    RestaurantOrderModel sentDraftOf2770()
    {
        if (!storedContext())
            prepareWith(inclusiveContext());
        const RestaurantOrderModel order =
            newOrder(RestaurantOrderType::dineIn, QStringLiteral("t-1"), 2);
        const RestaurantOrderModel priced = openAndSeed(
            order, Json::array({seedLine("std-a", 1), seedLine("std-b", 1), seedLine("beer", 1)}));
        return sent(priced);
    }

    // A collected cash sale as collectCash leaves it, written straight into the journal and
    // the local orders: four sent lines of the demo menu, total 118.00, paid with 120.00, a
    // tip of 2.00; the record made at `createdAt` under `staffScope`.
    RestaurantOrderModel storeCollected(const QDateTime &createdAt,
                                        const QString &staffScope = staffScopeOf())
    {
        RestaurantOrderModel order = newOrder(RestaurantOrderType::takeout);
        order = order.copyWith({.createdAt = createdAt});
        QList<RestaurantOrderItemModel> lines;
        const struct {
            const char *menuItem;
            const char *name;
            std::int64_t priceCents;
        } dishes[] = {{"mi-1", "Dish one", 2500},
                      {"mi-2", "Dish two", 3000},
                      {"mi-3", "Dish three", 2800},
                      {"mi-4", "Dish four", 3500}};
        int n = 0;
        for (const auto &dish : dishes)
            lines << RestaurantOrderItemModel(
                {.id = order.id() + QStringLiteral("-line-") + QString::number(++n),
                 .orderId = order.id(),
                 .menuItemId = QString::fromLatin1(dish.menuItem),
                 .menuItemName = QString::fromLatin1(dish.name),
                 .quantity = 1,
                 .unitPriceCents = dish.priceCents,
                 .totalPriceCents = dish.priceCents,
                 .createdAt = createdAt,
                 .status = OrderItemStatus::sent,
                 .isFired = true});
        const Money total = Money::fromCents(11800, order.moneyCurrency());
        const RestaurantOrderModel completed =
            order.copyWith({.status = RestaurantOrderStatus::completed,
                            .items = lines,
                            .subtotalCents = total.cents(),
                            .totalCents = total.cents(),
                            .amountPaidCents = total.cents(),
                            .amountDueCents = 0});
        const Json context = demoConfig();
        const Json record{{"staff_id", staffScope.toStdString()},
                          {"status", "pending"},
                          {"context", context},
                          {"order_id", order.id().toStdString()},
                          {"order_number", order.orderNumber().toStdString()},
                          {"created_at", stamp(createdAt).toStdString()},
                          {"payload", restaurantOfflineUploadPayload(
                                          context, completed, total,
                                          Money::fromCents(12000, order.moneyCurrency()),
                                          Money::fromCents(200, order.moneyCurrency()), createdAt)},
                          {"cash_tendered", 120.0},
                          {"tip_amount", 2.0},
                          {"change", 0.0},
                          {"order", completed.toJson()}};
        storeRecord(order.id(), record);
        await(database->restaurantOrderDao().saveOrder(completed, true));
        return completed;
    }

    // A table of the bistro's main floor as the device keeps it.
    static TableModel localTable(const QString &id, TableStatus status = TableStatus::available)
    {
        TableModel::Fields fields;
        fields.id = id;
        fields.name = id;
        fields.floorPlanId = QStringLiteral("fp-1");
        fields.status = status;
        return TableModel(fields);
    }

    QString statusOf(const QString &orderId)
    {
        const std::optional<Json> stored = record(orderId);
        return stored ? json::toQString(json::member(*stored, "status")) : QStringLiteral("none");
    }
    QString messageOf(const QString &orderId)
    {
        const std::optional<Json> stored = record(orderId);
        return stored ? json::toQString(json::member(*stored, "message")) : QString();
    }
    // The "request_id" of every upload sent so far, in order.
    QStringList uploadedRequestIds() const
    {
        QStringList ids;
        for (const RecordedRequest &request :
             restaurant.requests("POST", QStringLiteral("/api/v1/offline-sales")))
            ids << json::toQString(request.json()["request_id"]);
        return ids;
    }
};

} // namespace kelvra::test
