#include "services/sync/offline_order_service.h"

#include "data/local/cache_keys.h"
#include "data/local/daos/cache_dao.h"
#include "data/local/daos/orders_dao.h"
#include "data/local/database/app_database.h"
#include "data/models/sale/cart_state_json.h"
#include "data/repositories/location_repository.h"
#include "data/repositories/session_repository.h"
#include "foundation/errors/exceptions.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/format/formatting.h"

#include <QtCore/QHash>
#include <QtCore/QLoggingCategory>
#include <QtCore/QUuid>

#include <cmath>

Q_LOGGING_CATEGORY(lcOfflineOrder, "kelvra.OfflineOrderService")

namespace kelvra {
namespace {

const QString kOfflineLegsMismatch =
    QStringLiteral("Offline payment legs must match the sale total.");

std::optional<std::int64_t> offlineOrderWhole(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    return json::parseIntegerText(text->trimmed());
}

Json offlineOrderMoney(const Money &amount)
{
    return amount.toReal();
}

// The amount the line was rung up in: entered quantity or weight for lines sold by unit or
// weight, else its whole quantity.
double offlineOrderLineQuantity(const CartItem &item)
{
    if (item.isUnitBased()) {
        if (item.enteredQuantity())
            return *item.enteredQuantity();
        if (item.weight())
            return *item.weight();
        return 1;
    }
    return static_cast<double>(item.quantity());
}

OrderItemsCompanion offlineOrderLine(const QString &localId, const CartItem &item, int position)
{
    const std::int64_t unitPriceCents =
        item.isUnitBased() && item.unitPriceCents() ? *item.unitPriceCents() : item.priceCents();
    OrderItemsCompanion line = OrderItemsCompanion::insert(
        localId, json::parseIntegerText(item.productId().trimmed()).value_or(0),
        item.displayTitle(), item.sku().value_or(QString()), unitPriceCents, item.subtotalCents(),
        item.totalCents());
    line.quantity = offlineOrderLineQuantity(item);
    line.discountAmountInCents =
        item.discountCents() < 0 ? subtractCents(0, item.discountCents()) : item.discountCents();
    line.taxAmountInCents = std::int64_t(0);
    line.sortOrder = std::int64_t(position);
    return line;
}

} // namespace

OfflineOrderResult OfflineOrderResult::succeeded(QString localId, QString orderNumber)
{
    OfflineOrderResult result;
    result.m_success = true;
    result.m_localId = std::move(localId);
    result.m_orderNumber = std::move(orderNumber);
    return result;
}

OfflineOrderResult OfflineOrderResult::recordedBefore(QString localId, QString orderNumber)
{
    OfflineOrderResult result = succeeded(std::move(localId), std::move(orderNumber));
    result.m_alreadyRecorded = true;
    return result;
}

OfflineOrderResult OfflineOrderResult::failed(QString error)
{
    OfflineOrderResult result;
    result.m_error = std::move(error);
    return result;
}

OfflineOrderService::OfflineOrderService(std::shared_ptr<AppDatabase> database,
                                         std::shared_ptr<SessionRepository> sessions,
                                         std::shared_ptr<LocationRepository> locations,
                                         Clock &clock, std::function<QString()> newLocalId)
    : m_database(std::move(database))
    , m_sessions(std::move(sessions))
    , m_locations(std::move(locations))
    , m_clock(clock)
    , m_newLocalId(std::move(newLocalId))
{
    if (!m_newLocalId)
        m_newLocalId = [] { return QUuid::createUuid().toString(QUuid::WithoutBraces); };
}

QString OfflineOrderService::orderNumberAt(const QDateTime &moment)
{
    const qint64 digits = moment.toMSecsSinceEpoch() % 1'000'000;
    return QStringLiteral("OFF-") + QStringLiteral("%1").arg(digits, 6, 10, QLatin1Char('0'));
}

QCoro::Task<OfflineOrderResult> OfflineOrderService::createOfflineOrder(OfflineOrderRequest request)
{
    const QDateTime now = m_clock.now();
    const QString localId =
        request.localId && !request.localId->isEmpty() ? *request.localId : m_newLocalId();
    const QString orderNumber = orderNumberAt(now);

    QList<SplitPaymentEntry> recordedLegs;
    try {
        recordedLegs = SplitPaymentState(request.payments).offlineLegs(request.change);
    } catch (...) {
        co_return OfflineOrderResult::failed(userMessage(std::current_exception()));
    }
    qint64 paidCents = 0;
    qint64 cashCents = 0;
    QString sharedGateway;
    bool oneGateway = true;
    bool firstTransaction = true;
    for (const SplitPaymentEntry &leg : recordedLegs) {
        const qint64 cents = leg.amount().cents();
        const QString gateway = splitPaymentGateway(leg.method());
        paidCents += cents;
        if (leg.method() == SplitPaymentMethod::cash)
            cashCents += cents;
        if (firstTransaction)
            sharedGateway = gateway;
        else if (gateway != sharedGateway)
            oneGateway = false;
        firstTransaction = false;
    }
    if (paidCents != request.total.cents())
        co_return OfflineOrderResult::failed(kOfflineLegsMismatch);

    OrdersCompanion order =
        OrdersCompanion::insert(localId, orderNumber, request.sessionId.value_or(QString()));
    order.customerId = offlineOrderWhole(request.customerId);
    order.status = QStringLiteral("completed");
    order.subtotalInCents = request.subtotal.cents();
    order.taxAmountInCents = request.tax.cents();
    order.discountAmountInCents = request.discount.cents();
    order.totalInCents = request.total.cents();
    order.paidAmountInCents = request.amountPaid.cents();
    order.changeAmountInCents = request.change.cents();
    order.paymentMethod = oneGateway ? sharedGateway : QStringLiteral("split");
    order.notes = request.note;
    order.staffUserId = offlineOrderWhole(request.staffId);
    order.completedAt = now;
    order.syncStatus = QStringLiteral("pending");

    std::vector<OrderItemsCompanion> lines;
    Json lineItems = Json::array();
    for (int i = 0; i < request.items.size(); ++i) {
        const CartItem &item = request.items.at(i);
        lines.push_back(offlineOrderLine(localId, item, i));
        lineItems.push_back(item.toOrderLinePayload(false));
    }

    Json legs = Json::array();
    for (const SplitPaymentEntry &leg : recordedLegs)
        legs.push_back(leg.toTransactionJson());
    Json payload = Json::object();
    payload["local_id"] = localId.toStdString();
    payload["store_id"] = json::fromOptionalQString(request.storeId);
    payload["actor"] = request.actor.toStdString();
    payload["order_number"] = orderNumber.toStdString();
    payload["customer_id"] = json::fromOptionalQString(request.customerId);
    payload["line_items"] = std::move(lineItems);
    payload["payment_legs_version"] = 1;
    payload["transactions"] = std::move(legs);
    payload["subtotal"] = offlineOrderMoney(request.subtotal);
    payload["tax_total"] = offlineOrderMoney(request.tax);
    payload["discount_total"] = offlineOrderMoney(request.discount);
    payload["total"] = offlineOrderMoney(request.total);
    payload["discount_codes"] =
        request.discountCode ? Json::array({request.discountCode->toStdString()}) : Json(nullptr);
    payload["note"] = json::fromOptionalQString(request.note);
    payload["staff_id"] = json::fromOptionalQString(request.staffId);
    payload["pos_session_id"] = json::fromOptionalQString(request.sessionId);
    payload["location_id"] = json::fromOptionalQString(request.locationId);
    payload["tip_amount"] = request.tip ? offlineOrderMoney(*request.tip) : Json(nullptr);
    payload["source"] = "pos";
    payload["created_at"] =
        now.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")).toStdString();

    const std::optional<QString> emptyCart =
        request.clearsSavedCart
            ? std::optional<QString>(QString::fromUtf8(json::dump(cartStateToMap(CartState()))))
            : std::nullopt;
    std::optional<QString> recordedNumber;
    try {
        auto record = m_database->transaction(
            [order = std::move(order), lines = std::move(lines), localId, emptyCart, now,
             payload = QString::fromUtf8(json::dump(payload))](SqliteConnection &c) {
                // A retry of a sale already on the device: that sale, never a second one.
                std::optional<QString> before = OrdersDao::orderNumberOf(c, localId);
                if (!before)
                    OrdersDao::recordOfflineSale(c, order, lines, payload);
                if (emptyCart)
                    CacheDao::set(c, cache_keys::persistedCart, *emptyCart, std::nullopt, now);
                return before;
            });
        recordedNumber = co_await std::move(record);
    } catch (...) {
        co_return OfflineOrderResult::failed(userMessage(std::current_exception()));
    }
    if (recordedNumber) {
        qCInfo(lcOfflineOrder).noquote()
            << "[OfflineOrder] sale" << localId << "was recorded before; nothing new written";
        co_return OfflineOrderResult::recordedBefore(localId, *recordedNumber);
    }

    // Committed: the sale is made. What follows only keeps the cached figures in step.
    const auto sessions = m_sessions;
    const auto locations = m_locations;
    try {
        auto balance = sessions->updateBalanceForOfflineOrder(
            Money::fromCents(cashCents, request.total.currency()));
        co_await std::move(balance);
    } catch (...) {
        qCWarning(lcOfflineOrder).noquote()
            << "[OfflineOrder] sale" << localId
            << "recorded; the cached session balance was not raised:"
            << describe(std::current_exception());
    }
    if (request.locationId && locations) {
        QHash<QString, std::int64_t> sold;
        for (const CartItem &item : request.items) {
            if (!item.variantId().isEmpty())
                sold[item.variantId()] += item.quantity();
        }
        try {
            auto reduce = locations->reduceLocalInventory(*request.locationId, sold);
            co_await std::move(reduce);
        } catch (...) {
            qCWarning(lcOfflineOrder).noquote()
                << "[OfflineOrder] sale" << localId << "recorded; the cached stock was not lowered:"
                << describe(std::current_exception());
        }
    }
    co_return OfflineOrderResult::succeeded(localId, orderNumber);
}

} // namespace kelvra
