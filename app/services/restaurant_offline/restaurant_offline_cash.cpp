#include "services/restaurant_offline/restaurant_offline_sales.h"

#include "data/local/daos/cache_dao.h"
#include "data/local/daos/restaurant_floor_plan_dao.h"
#include "data/local/daos/restaurant_order_dao.h"
#include "data/local/database/app_database.h"
#include "data/models/restaurant/floor_plan_model.h"
#include "services/restaurant_offline/restaurant_offline_pricing.h"
#include "services/restaurant_offline/restaurant_offline_upload.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

const QString kOfflineCashNotLocal = u"Cash is already recorded or this is not a local order."_s;
const QString kOfflineCashAlreadyRecorded = u"Cash is already recorded. Do not collect it again."_s;
const QString kOfflineCashNotCancellable =
    u"Only an unpaid order with no preparation sends can be cancelled locally."_s;

bool offlineCashIsDraft(const std::optional<Json> &record)
{
    return record && json::member(*record, "status") == Json("draft");
}

// The record as it stands inside the transaction, the guard against a second collection
// that passed the first look at the same time: none when it is gone or no longer a draft.
std::optional<Json> offlineCashDraftInside(SqliteConnection &connection, const QString &key,
                                           const QString &staffScope, const QDateTime &now)
{
    const std::optional<QString> text = CacheDao::get(connection, key, now);
    if (!text)
        return std::nullopt;
    Json record = json::parse(*text);
    if (!record.is_object())
        throw FormatException(u"Invalid offline sale record."_s);
    if (json::member(record, "staff_id") != Json(staffScope.toStdString()))
        throw RestaurantOfflineStateError(
            u"Sign in as the staff member who captured this order."_s);
    if (json::member(record, "status") != Json("draft"))
        return std::nullopt;
    return record;
}

} // namespace

QCoro::Task<RestaurantOrderModel> RestaurantOfflineSales::collectCash(RestaurantOrderModel order,
                                                                      Money amount,
                                                                      Money cashTendered,
                                                                      Money tipAmount)
{
    guard();
    const std::shared_ptr<RestaurantOfflineSales> self = shared_from_this();
    auto reading = draft(order.id());
    const std::optional<Json> record = co_await std::move(reading);
    if (!offlineCashIsDraft(record))
        throw RestaurantOfflineStateError(kOfflineCashNotLocal);

    auto pricing = price(order);
    const RestaurantOrderModel priced = co_await std::move(pricing);
    const Money total = priced.total();

    if (order.items().isEmpty() || order.hasUnsentItems())
        throw RestaurantOfflineStateError(u"Send all items to preparation before taking cash."_s);
    // The till knows one currency: its cents are the priced order's.
    const QString currency = priced.moneyCurrency();
    const Money paying = Money::fromCents(amount.cents(), currency);
    const Money tendered = Money::fromCents(cashTendered.cents(), currency);
    const Money tip = Money::fromCents(tipAmount.cents(), currency);
    if (tip.isNegative() || paying != total || tendered < paying + tip)
        throw RestaurantOfflineStateError(
            u"Offline cash must settle the full balance, with sufficient cash for payment and tip."_s);

    const QDateTime stamp = now();
    const Json context = json::member(*record, "context");
    const Json payload =
        restaurantOfflineUploadPayload(context, priced, total, tendered, tip, stamp);
    const RestaurantOrderModel completed = priced.copyWith({
        .status = RestaurantOrderStatus::completed,
        .totalCents = total.cents(),
        .amountPaidCents = total.cents(),
        .amountDueCents = 0,
        .updatedAt = std::optional<QDateTime>(stamp.toLocalTime()),
    });
    const Money change = tendered - total - tip;
    const Json completedJson = completed.toJson();

    // The money rule: the sale, its lines, the table and the record are one commit, and
    // nothing that hands out cash or paper runs before it. A crash after it leaves "pending",
    // so a restart never asks for this cash again.
    const QString key = recordKey(order.id());
    const QString staffScope = m_setup.staffScope;
    auto committing = m_setup.database->transaction([key, staffScope, stamp, completed, payload,
                                                     completedJson, tendered, tip,
                                                     change](SqliteConnection &connection) {
        std::optional<Json> current = offlineCashDraftInside(connection, key, staffScope, stamp);
        if (!current)
            throw RestaurantOfflineStateError(kOfflineCashAlreadyRecorded);
        RestaurantOrderDao::saveOrder(connection, completed, true, stamp);
        if (completed.tableId())
            RestaurantFloorPlanDao::updateTableStatus(connection, *completed.tableId(),
                                                      TableStatus::dirty, std::nullopt, stamp);
        Json &pending = *current;
        pending["status"] = "pending";
        pending["payload"] = payload;
        pending["cash_tendered"] = tendered.toReal();
        pending["tip_amount"] = tip.toReal();
        pending["change"] = change.toReal();
        pending["order"] = completedJson;
        CacheDao::set(connection, key, QString::fromStdString(pending.dump()), std::nullopt, stamp);
    });
    co_await std::move(committing);
    bumpRevision();
    co_return completed;
}

QCoro::Task<> RestaurantOfflineSales::abandonDraft(RestaurantOrderModel order)
{
    const std::shared_ptr<RestaurantOfflineSales> self = shared_from_this();
    auto reading = draft(order.id());
    const std::optional<Json> record = co_await std::move(reading);
    bool sent = false;
    for (const RestaurantOrderItemModel &line : order.items())
        sent = sent || line.isFired() || line.status() != OrderItemStatus::pending;
    if (!offlineCashIsDraft(record) || sent)
        throw RestaurantOfflineStateError(kOfflineCashNotCancellable);

    const QDateTime stamp = now();
    const RestaurantOrderModel cancelled =
        order.copyWith({.status = RestaurantOrderStatus::cancelled});
    const QString key = recordKey(order.id());
    const QString staffScope = m_setup.staffScope;
    // Read again inside: cash recorded meanwhile keeps its sale.
    auto committing = m_setup.database->transaction([key, staffScope, stamp,
                                                     cancelled](SqliteConnection &connection) {
        std::optional<Json> current = offlineCashDraftInside(connection, key, staffScope, stamp);
        if (!current)
            throw RestaurantOfflineStateError(kOfflineCashNotCancellable);
        RestaurantOrderDao::saveOrder(connection, cancelled, false, stamp);
        (*current)["status"] = "cancelled";
        CacheDao::set(connection, key, QString::fromStdString(current->dump()), std::nullopt,
                      stamp);
    });
    co_await std::move(committing);
    bumpRevision();
}

} // namespace kelvra
