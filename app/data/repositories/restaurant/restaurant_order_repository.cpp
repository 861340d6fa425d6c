#include "data/repositories/restaurant/restaurant_order_repository.h"

#include "data/api/request_failure.h"
#include "data/api/uncertain_outcome.h"
#include "data/local/daos/cache_dao.h"
#include "data/local/daos/restaurant_floor_plan_dao.h"
#include "data/local/daos/restaurant_order_dao.h"
#include "data/local/database/app_database.h"
#include "data/local/database/sqlite_connection.h"
#include "data/models/record_format_exception.h"
#include "foundation/errors/exceptions.h"
#include "foundation/utils/async/thread_pool_run.h"
#include "foundation/utils/clock.h"

#include <QtCore/QLoggingCategory>
#include <QtCore/QUuid>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

Q_LOGGING_CATEGORY(lcRestaurantOrderRepository, "kelvra.RestaurantOrderRepository")

namespace {

QString restaurantOrderRepositoryUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Only the failure's own sentence and status: no address, query, body or header.
void restaurantOrderRepositoryNote(const QString &what, std::exception_ptr error)
{
    const std::optional<int> status = failureStatus(error);
    qCInfo(lcRestaurantOrderRepository).noquote()
        << u"[RestaurantOrderRepository] "_s + what +
               (status ? u" (HTTP %1)"_s.arg(*status) : QString()) + u": "_s + describe(error);
}

bool restaurantOrderRepositoryHasTable(const std::optional<QString> &tableId)
{
    return tableId && !tableId->isEmpty();
}

} // namespace

// A write whose answer arrived but could not be read may have happened, like a time-out.
bool RestaurantOrderRepository::isUncertainWrite(std::exception_ptr error)
{
    if (isUncertainOutcome(error))
        return true;
    try {
        std::rethrow_exception(error);
    } catch (const FormatException &) {
        return true;
    } catch (const RecordFormatException &) {
        return true;
    } catch (...) {
        return false;
    }
}

void RestaurantOrderRepository::forgetMemory()
{
    m_refreshed.clear();
    m_claimedLines.clear();
}

namespace {

Json restaurantOrderModifierEntries(const QList<OrderItemModifier> &modifiers)
{
    Json entries = Json::array();
    for (const OrderItemModifier &modifier : modifiers)
        entries.push_back(Json{{"modifier_option_id", modifier.id().toStdString()},
                               {"quantity", modifier.quantity()}});
    return entries;
}

// Both lists hold the same options, each of the line's found among the added ones by `same`.
template<typename Same>
bool restaurantOrderModifiersMatch(const QList<OrderItemModifier> &line,
                                   const QList<OrderItemModifier> &added, Same same)
{
    if (line.size() != added.size())
        return false;
    return std::all_of(line.begin(), line.end(), [&](const OrderItemModifier &mine) {
        return std::any_of(added.begin(), added.end(),
                           [&](const OrderItemModifier &theirs) { return same(mine, theirs); });
    });
}

bool restaurantOrderSameModifiers(const QList<OrderItemModifier> &line,
                                  const QList<OrderItemModifier> &added)
{
    return restaurantOrderModifiersMatch(
        line, added, [](const OrderItemModifier &mine, const OrderItemModifier &theirs) {
            return mine.id() == theirs.id() && mine.name() == theirs.name() &&
                   mine.priceCents() == theirs.priceCents() && mine.quantity() == theirs.quantity();
        });
}

// The same item, quantity and options (by id and quantity): what the server shows of a line
// it was sent.
bool restaurantOrderServerHoldsLine(const RestaurantOrderItemModel &line,
                                    const RestaurantNewOrderLine &added)
{
    return !line.isFired() && line.status() == OrderItemStatus::pending &&
           line.menuItemId() == added.menuItemId && line.quantity() == added.quantity &&
           restaurantOrderModifiersMatch(
               line.modifiers(), added.modifiers,
               [](const OrderItemModifier &mine, const OrderItemModifier &theirs) {
                   return mine.id() == theirs.id() && mine.quantity() == theirs.quantity();
               });
}

// A new unsent line as the device shows it, its total from its parts.
RestaurantOrderItemModel restaurantOrderNewLine(const RestaurantNewOrderLine &line,
                                                const QString &lineId, const QString &orderId,
                                                const QDateTime &stamp)
{
    const RestaurantOrderItemModel added(RestaurantOrderItemModel::Fields{
        .id = lineId,
        .orderId = orderId,
        .menuItemId = line.menuItemId,
        .menuItemName = line.menuItemName,
        .quantity = line.quantity,
        .unitPriceCents = line.unitPrice.cents(),
        .createdAt = stamp,
        .modifiers = line.modifiers,
        .courseType = line.courseType,
        .courseStatus = u"pending"_s,
        .prepStationId = line.prepStationId,
        .requiresKitchen = line.requiresKitchen,
        .status = OrderItemStatus::pending,
        .isFired = false,
        .updatedAt = stamp,
    });
    return added.copyWith({.totalPriceCents = added.calculatedTotalPriceCents()});
}

// The new order's copy, pending sync, and its table occupied by it: one transaction's body.
auto restaurantOrderOccupyingSave(RestaurantOrderModel order, QDateTime stamp)
{
    return [order = std::move(order), stamp](SqliteConnection &connection) {
        RestaurantOrderDao::saveOrder(connection, order, true, stamp);
        if (restaurantOrderRepositoryHasTable(order.tableId()))
            RestaurantFloorPlanDao::updateTableStatus(connection, *order.tableId(),
                                                      TableStatus::occupied, order.id(), stamp);
    };
}

// The order's lines and money as a local update writes them.
RestaurantOrderLocalUpdate restaurantOrderLinesUpdate(const RestaurantOrderModel &order)
{
    RestaurantOrderLocalUpdate update;
    update.items = order.items();
    update.subtotal = order.subtotal();
    update.taxAmount = order.tax();
    update.serviceCharge = order.serviceFee();
    update.total = order.total();
    return update;
}

} // namespace

const QStringList &RestaurantOrderRepository::activeStatusNames()
{
    static const QStringList names = {u"pending"_s,    u"open"_s,  u"sent"_s,
                                      u"inProgress"_s, u"ready"_s, u"served"_s};
    return names;
}

RestaurantOrderRepository::RestaurantOrderRepository(
    std::shared_ptr<RestaurantOrderApi> api, std::shared_ptr<AppDatabase> database,
    OnlineCheck isOnline, std::shared_ptr<RestaurantOfflineDrafts> offlineSales, Clock &clock)
    : m_api(std::move(api))
    , m_database(std::move(database))
    , m_isOnline(std::move(isOnline))
    , m_offlineSales(std::move(offlineSales))
    , m_clock(clock)
{
    if (!m_offlineSales)
        throw std::invalid_argument("RestaurantOrderRepository needs the offline cash engine");
}

bool RestaurantOrderRepository::online() const
{
    return m_isOnline && m_isOnline();
}

QDateTime RestaurantOrderRepository::now() const
{
    return m_clock.now();
}

void RestaurantOrderRepository::touched(const QString &orderId)
{
    m_refreshed.remove(orderId);
}

QString RestaurantOrderRepository::localOrderNumber(const QDateTime &now)
{
    const QDateTime local = now.toLocalTime();
    return u"R"_s + u"%1"_s.arg(local.date().day(), 2, 10, QLatin1Char('0')) +
           QString::number(now.toMSecsSinceEpoch() % 100000);
}

RestaurantOrderModel
RestaurantOrderRepository::withLocalTotals(const RestaurantOrderModel &order,
                                           QList<RestaurantOrderItemModel> lines)
{
    const QString currency = order.moneyCurrency();
    Money subtotal = Money::fromCents(0, currency);
    for (const RestaurantOrderItemModel &line : lines)
        subtotal += line.totalPrice(currency);
    const Money oldSubtotal = order.subtotal();
    const Money oldTax = order.tax();
    const Money oldService = order.serviceFee();
    // An old figure's share of the old subtotal, on the new one.
    const auto onNewSubtotal = [&](const Money &old) {
        return Money::fromCents(
            oldSubtotal.cents() > 0
                ? roundedRestaurantCents(static_cast<double>(subtotal.cents()) *
                                         static_cast<double>(old.cents()) /
                                         static_cast<double>(oldSubtotal.cents()))
                : 0,
            currency);
    };
    const Money tax = onNewSubtotal(oldTax);
    // The service charge is a rate of the subtotal too: kept as it was, the check would add up
    // to less than the server charges once the line's answer is read.
    const Money service = onNewSubtotal(oldService);
    const Money total =
        order.taxInclusive()
            ? subtotal + service + (order.total() - oldSubtotal - oldService)
            : subtotal + tax + service + (order.total() - oldSubtotal - oldTax - oldService);
    return order.copyWith({.items = std::move(lines),
                           .subtotalCents = subtotal.cents(),
                           .taxCents = tax.cents(),
                           .serviceFeeCents = service.cents(),
                           .totalCents = total.cents()});
}

bool RestaurantOrderRepository::matchesPendingItem(const RestaurantOrderItemModel &line,
                                                   const RestaurantNewOrderLine &added)
{
    return !line.isFired() && line.status() == OrderItemStatus::pending &&
           line.menuItemId() == added.menuItemId &&
           line.unitPriceCents() == added.unitPrice.cents() && !line.notes() &&
           line.courseType() == added.courseType && line.prepStationId() == added.prepStationId &&
           !line.seatNumber() && restaurantOrderSameModifiers(line.modifiers(), added.modifiers);
}

bool RestaurantOrderRepository::isNotFound(std::exception_ptr error)
{
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const NotFoundException &) {
        return true;
    } catch (const RequestFailure &failure) {
        if (failure.status() == 404)
            return true;
        return isNotFound(failure.error());
    } catch (...) {
        return false;
    }
}

QCoro::Task<RestaurantOrderRepository::SaleRecord>
RestaurantOrderRepository::saleRecord(QString orderId)
{
    const auto engine = m_offlineSales;
    auto lookup = engine->draft(orderId);
    const std::optional<Json> record = co_await std::move(lookup);
    SaleRecord sale;
    if (!record)
        co_return sale;
    sale.present = true;
    const Json &status = json::member(*record, "status");
    sale.isDraft = status.is_string() && status.get_ref<const std::string &>() == "draft";
    co_return sale;
}

QCoro::Task<std::optional<RestaurantOrderModel>>
RestaurantOrderRepository::localOrder(QString orderId)
{
    const auto database = m_database;
    auto reading = database->restaurantOrderDao().getOrder(orderId);
    co_return co_await std::move(reading);
}

// ---- create ------------------------------------------------------------------------------

QCoro::Task<OrderMutationResult> RestaurantOrderRepository::createOrder(RestaurantNewOrder request)
{
    auto self = shared_from_this();
    if (request.tableId && request.tableId->isEmpty())
        request.tableId.reset();
    if (request.requestId.isEmpty())
        request.requestId = restaurantOrderRepositoryUuid();
    const QDateTime created = now();
    const RestaurantOrderModel order(RestaurantOrderModel::Fields{
        .id = request.requestId,
        .storeId = request.storeId,
        .orderNumber = localOrderNumber(created),
        .serverId = request.serverId,
        .serverName = request.serverName,
        .createdAt = created,
        .orderType = request.orderType,
        .status = RestaurantOrderStatus::pending,
        .tableId = request.tableId,
        .tableName = request.tableName,
        .floorPlanId = request.floorPlanId,
        .guestCount = request.guestCount,
        .guestNames = request.guestNames,
        .customerId = request.customerId,
        .customerName = request.customerName,
        .customerPhone = request.customerPhone,
        .customerEmail = request.customerEmail,
        .currency = request.currency,
        .taxLabel = u"Tax"_s,
        .taxInclusive = false,
        .guestName = request.guestName,
        .guestPhone = request.guestPhone,
        .guestEmail = request.guestEmail,
        .scheduledAt = request.scheduledAt,
        .deliveryAddress = request.deliveryAddress,
        .deliveryInstructions = request.deliveryInstructions,
        .updatedAt = created,
    });
    if (!online()) {
        auto offline = createOffline(order, request.items);
        co_return co_await std::move(offline);
    }
    auto onServer = createOnline(order, std::move(request));
    co_return co_await std::move(onServer);
}

QCoro::Task<OrderMutationResult>
RestaurantOrderRepository::createOffline(RestaurantOrderModel order, Json items)
{
    auto self = shared_from_this();
    const auto engine = m_offlineSales;
    const QDateTime stamp = now();
    // The draft's record, the order's rows and its table in one transaction.
    auto opening = engine->openDraft(
        order, std::move(items), [stamp](SqliteConnection &c, const RestaurantOrderModel &seeded) {
            restaurantOrderOccupyingSave(seeded, stamp)(c);
        });
    const RestaurantOrderModel seeded = co_await std::move(opening);
    co_return OrderMutationResult{seeded, std::nullopt, std::nullopt};
}

QCoro::Task<OrderMutationResult> RestaurantOrderRepository::createOnline(RestaurantOrderModel order,
                                                                         RestaurantNewOrder request)
{
    auto self = shared_from_this();
    const auto database = m_database;
    const auto api = m_api;
    const QString localId = order.id();
    const std::optional<QString> tableId = order.tableId();
    const bool hasTable = restaurantOrderRepositoryHasTable(tableId);
    {
        auto saving = database->transaction(restaurantOrderOccupyingSave(order, now()));
        co_await std::move(saving);
    }

    RestaurantOrderCreateRequest create;
    create.type = request.orderType;
    create.items = request.items;
    create.guestCount = request.guestCount;
    create.tableId = tableId;
    // The staff member is the server only when it is one: a store-level sign-in is not.
    if (!request.serverId.isEmpty() && request.serverId != request.storeId)
        create.serverId = request.serverId;
    create.customerId = request.customerId;
    create.guestName = request.guestName;
    create.guestPhone = request.guestPhone;
    create.guestEmail = request.guestEmail;
    if (request.scheduledAt)
        create.scheduledAt = request.scheduledAt->toString(Qt::ISODateWithMs);
    create.deliveryAddress = request.deliveryAddress;
    create.deliveryInstructions = request.deliveryInstructions;
    create.currency = request.currency;

    OrderMutationResult answer;
    std::exception_ptr failure;
    try {
        auto sending = api->createOrder(std::move(create), localId);
        answer = co_await std::move(sending);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        if (isUncertainWrite(failure)) {
            // The server may hold the order: the copy and its table wait for the retry that
            // sends the same key.
            restaurantOrderRepositoryNote(u"Create of order %1 has no answer yet"_s.arg(localId),
                                          failure);
            std::rethrow_exception(failure);
        }
        const QDateTime stamp = now();
        auto undoing =
            database->transaction([localId, tableId, hasTable, stamp](SqliteConnection &c) {
                RestaurantOrderDao::deleteOrder(c, localId);
                if (hasTable)
                    RestaurantFloorPlanDao::updateTableStatus(c, *tableId, TableStatus::available,
                                                              std::nullopt, stamp);
            });
        co_await std::move(undoing);
        std::rethrow_exception(failure);
    }

    const RestaurantOrderModel &server = answer.order;
    const RestaurantOrderModel merged = order.copyWith({
        .id = server.id(),
        .orderNumber = server.orderNumber(),
        .status = server.status(),
        .tableId = server.tableId(),
        .tableName = server.tableName(),
        .floorPlanId = server.floorPlanId() ? server.floorPlanId() : order.floorPlanId(),
        .customerId = server.customerId(),
        .customerName = server.customerName(),
        .customerPhone = server.customerPhone(),
        .customerEmail = server.customerEmail(),
        .items = server.items().isEmpty() ? order.items() : server.items(),
        .currency = server.currency() ? server.currency() : order.currency(),
        .subtotalCents = server.subtotalCents(),
        .taxCents = server.taxCents(),
        .taxLabel = server.taxLabel(),
        .taxInclusive = server.taxInclusive(),
        .serviceFeeCents = server.serviceFeeCents(),
        .discountAmountCents = server.discountAmountCents(),
        .tipAmountCents = server.tipAmountCents(),
        .autoGratuityAmountCents = server.autoGratuityAmountCents(),
        .deliveryFeeCents = server.deliveryFeeCents(),
        .totalCents = server.totalCents(),
        .amountPaidCents = server.amountPaidCents(),
        .amountDueCents = server.amountDueCents(),
        .guestName = server.guestName() ? server.guestName() : order.guestName(),
        .guestPhone = server.guestPhone() ? server.guestPhone() : order.guestPhone(),
        .guestEmail = server.guestEmail() ? server.guestEmail() : order.guestEmail(),
        .scheduledAt = server.scheduledAt() ? server.scheduledAt() : order.scheduledAt(),
        .deliveryAddress =
            server.deliveryAddress() ? server.deliveryAddress() : order.deliveryAddress(),
        .deliveryInstructions = server.deliveryInstructions() ? server.deliveryInstructions()
                                                              : order.deliveryInstructions(),
    });
    const std::optional<TableModel> table = answer.table;
    // The server holds the order now: a failing write leaves the pending copy for the retry,
    // which the server answers with this same order.
    const QDateTime stamp = now();
    auto storing = database->transaction(
        [localId, merged, tableId, hasTable, table, stamp](SqliteConnection &c) {
            if (localId != merged.id())
                RestaurantOrderDao::deleteOrder(c, localId);
            RestaurantOrderDao::saveOrder(c, merged, false, stamp);
            if (!hasTable)
                return;
            if (table)
                RestaurantFloorPlanDao::updateTableStatus(
                    c, *tableId, table->status(),
                    table->currentOrderId() ? table->currentOrderId() : merged.id(), stamp);
            else
                RestaurantFloorPlanDao::updateTableStatus(c, *tableId, TableStatus::occupied,
                                                          merged.id(), stamp);
        });
    co_await std::move(storing);
    touched(merged.id());
    co_return OrderMutationResult{merged, table, std::nullopt};
}

// ---- lines -------------------------------------------------------------------------------

QCoro::Task<std::optional<RestaurantOrderRepository::EditableOrder>>
RestaurantOrderRepository::editableOrder(QString orderId)
{
    auto self = shared_from_this();
    auto reading = localOrder(orderId);
    const std::optional<RestaurantOrderModel> stored = co_await std::move(reading);
    if (!stored)
        co_return std::nullopt;
    auto looking = saleRecord(orderId);
    const SaleRecord sale = co_await std::move(looking);
    if (sale.present && !sale.isDraft)
        throw RestaurantOrderStateError(alreadyPaidMessage());
    if (!online() && !sale.present)
        throw RestaurantOrderStateError(reconnectToEditMessage());
    EditableOrder editable;
    editable.order = *stored;
    editable.sale = sale;
    co_return editable;
}

QCoro::Task<RestaurantOrderModel>
RestaurantOrderRepository::saveRepricedDraft(RestaurantOrderModel stored,
                                             QList<RestaurantOrderItemModel> lines)
{
    auto self = shared_from_this();
    const auto engine = m_offlineSales;
    const auto database = m_database;
    auto pricing = engine->price(stored.copyWith({.items = std::move(lines)}));
    const RestaurantOrderModel priced = co_await std::move(pricing);
    auto saving = database->restaurantOrderDao().saveOrder(priced, true);
    co_await std::move(saving);
    touched(stored.id());
    co_return priced;
}

QCoro::Task<RestaurantOrderModel>
RestaurantOrderRepository::addItemToOrder(QString orderId, RestaurantNewOrderLine line)
{
    auto self = shared_from_this();
    auto checking = editableOrder(orderId);
    const std::optional<EditableOrder> editable = co_await std::move(checking);
    if (!editable)
        throw std::runtime_error(orderNotFoundMessage().toStdString());
    const RestaurantOrderModel &stored = editable->order;

    if (line.syncToServer) {
        for (const RestaurantOrderItemModel &existing : stored.items()) {
            if (!matchesPendingItem(existing, line))
                continue;
            auto merging =
                updateItemQuantity(orderId, existing.id(), existing.quantity() + line.quantity);
            co_await std::move(merging);
            if (!editable->sale.present) {
                // The server's figures for the new quantity, as after any other line of it.
                try {
                    auto refreshing = refreshOrder(orderId);
                    co_return co_await std::move(refreshing);
                } catch (...) {
                    restaurantOrderRepositoryNote(
                        u"Order %1 not read again after a line's quantity"_s.arg(orderId),
                        std::current_exception());
                }
            }
            auto rereading = localOrder(orderId);
            const std::optional<RestaurantOrderModel> after = co_await std::move(rereading);
            co_return after.value_or(stored);
        }
    }

    if (line.requestId.isEmpty())
        line.requestId = restaurantOrderRepositoryUuid();

    if (!editable->sale.present) {
        RestaurantOrderModel base = stored;
        if (!line.syncToServer) {
            // A line kept only on the device would never reach the kitchen or the check: the
            // server's order is read first, and a line it already shows is not sent twice.
            auto fetching = fetchServerOrder(orderId);
            base = co_await std::move(fetching);
            QSet<QString> &claimed = m_claimedLines[orderId];
            for (const RestaurantOrderItemModel &existing : base.items()) {
                if (claimed.contains(existing.id()) ||
                    !restaurantOrderServerHoldsLine(existing, line))
                    continue;
                claimed.insert(existing.id());
                co_return base;
            }
        }
        auto adding = addOnServer(base, std::move(line));
        co_return co_await std::move(adding);
    }

    QList<RestaurantOrderItemModel> lines = stored.items();
    lines << restaurantOrderNewLine(line, line.requestId, orderId, now());
    auto repricing = saveRepricedDraft(stored, std::move(lines));
    co_return co_await std::move(repricing);
}

QCoro::Task<RestaurantOrderModel>
RestaurantOrderRepository::addOnServer(RestaurantOrderModel base, RestaurantNewOrderLine line)
{
    auto self = shared_from_this();
    const auto api = m_api;
    const QString orderId = base.id();
    auto sending = api->addItemToOrder(orderId, line.menuItemId,
                                       restaurantOrderModifierEntries(line.modifiers),
                                       line.quantity, line.requestId);
    const QString serverLineId = co_await std::move(sending);
    const QString lineId = serverLineId.isEmpty() ? line.requestId : serverLineId;
    if (!line.syncToServer)
        m_claimedLines[orderId].insert(lineId);

    const QDateTime stamp = now();
    QList<RestaurantOrderItemModel> lines = base.items();
    lines << restaurantOrderNewLine(line, lineId, orderId, stamp);
    const RestaurantOrderModel copy =
        withLocalTotals(base, std::move(lines)).copyWith({.updatedAt = stamp});
    auto saving = saveServerOrder(copy);
    co_await std::move(saving);
    try {
        auto refreshing = refreshOrder(orderId);
        co_return co_await std::move(refreshing);
    } catch (...) {
        restaurantOrderRepositoryNote(u"Order %1 not read again after a new line"_s.arg(orderId),
                                      std::current_exception());
    }
    co_return copy;
}

QCoro::Task<> RestaurantOrderRepository::changeLinesOnServer(QString orderId,
                                                             RestaurantOrderModel stored,
                                                             QList<RestaurantOrderItemModel> lines,
                                                             std::function<QCoro::Task<>()> send)
{
    auto self = shared_from_this();
    const auto database = m_database;
    auto writing = database->restaurantOrderDao().updateOrderLocal(
        orderId, restaurantOrderLinesUpdate(withLocalTotals(stored, std::move(lines))));
    co_await std::move(writing);
    touched(orderId);
    std::exception_ptr failure;
    try {
        auto sending = send();
        co_await std::move(sending);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        auto restoring = database->restaurantOrderDao().updateOrderLocal(
            orderId, restaurantOrderLinesUpdate(stored));
        co_await std::move(restoring);
        std::rethrow_exception(failure);
    }
}

QCoro::Task<> RestaurantOrderRepository::updateItemQuantity(QString orderId, QString itemId,
                                                            std::int64_t quantity)
{
    auto self = shared_from_this();
    const auto api = m_api;
    auto checking = editableOrder(orderId);
    const std::optional<EditableOrder> editable = co_await std::move(checking);
    if (!editable)
        throw RestaurantOrderStateError(orderNotFoundStateMessage());

    QList<RestaurantOrderItemModel> lines;
    for (const RestaurantOrderItemModel &line : editable->order.items()) {
        if (line.id() != itemId) {
            lines << line;
            continue;
        }
        const RestaurantOrderItemModel changed = line.copyWith({.quantity = quantity});
        lines << changed.copyWith({.totalPriceCents = changed.calculatedTotalPriceCents()});
    }

    if (!editable->sale.present) {
        auto changing = changeLinesOnServer(
            orderId, editable->order, std::move(lines), [api, orderId, itemId, quantity] {
                return api->updateOrderItem(orderId, itemId, quantity);
            });
        co_await std::move(changing);
        co_return;
    }

    if (quantity < 1)
        throw std::invalid_argument(quantityMustBePositiveMessage().toStdString());
    auto repricing = saveRepricedDraft(editable->order, std::move(lines));
    co_await std::move(repricing);
}

QCoro::Task<> RestaurantOrderRepository::removeItemFromOrder(QString orderId, QString itemId)
{
    auto self = shared_from_this();
    const auto engine = m_offlineSales;
    const auto database = m_database;
    const auto api = m_api;
    auto checking = editableOrder(orderId);
    const std::optional<EditableOrder> editable = co_await std::move(checking);
    if (!editable)
        throw RestaurantOrderStateError(orderNotFoundStateMessage());

    QList<RestaurantOrderItemModel> lines;
    for (const RestaurantOrderItemModel &line : editable->order.items())
        if (line.id() != itemId)
            lines << line;

    if (!editable->sale.present) {
        auto changing =
            changeLinesOnServer(orderId, editable->order, std::move(lines), [api, orderId, itemId] {
                return api->removeOrderItem(orderId, itemId);
            });
        co_await std::move(changing);
        co_return;
    }

    auto pricing = engine->price(editable->order.copyWith({.items = lines}));
    const RestaurantOrderModel priced = co_await std::move(pricing);
    // The repriced order and the end of the removed line's row in one transaction: a restart
    // never finds the line back on a draft whose total no longer counts it.
    const QDateTime stamp = now();
    auto saving = database->transaction([priced, stamp](SqliteConnection &connection) {
        RestaurantOrderDao::saveOrder(connection, priced, true, stamp);
        RestaurantOrderLocalUpdate exactLines;
        exactLines.items = priced.items();
        RestaurantOrderDao::updateOrderLocal(connection, priced.id(), exactLines, stamp);
    });
    co_await std::move(saving);
    touched(orderId);
}

// ---- send and cancel ---------------------------------------------------------------------

QCoro::Task<OrderMutationResult> RestaurantOrderRepository::submitOrder(QString orderId,
                                                                        QString idempotencyKey)
{
    auto self = shared_from_this();
    const auto database = m_database;
    const auto api = m_api;
    auto looking = saleRecord(orderId);
    const SaleRecord sale = co_await std::move(looking);
    if (!sale.present) {
        if (!online())
            throw RestaurantOrderStateError(reconnectToSendMessage());
        auto sending = api->submitOrder(orderId, idempotencyKey);
        const OrderMutationResult result = co_await std::move(sending);
        auto saving = saveServerOrder(result.order);
        co_await std::move(saving);
        co_return result;
    }
    auto reading = localOrder(orderId);
    const std::optional<RestaurantOrderModel> stored = co_await std::move(reading);
    if (!stored || !sale.isDraft)
        throw RestaurantOrderStateError(alreadyPaidMessage());
    const QDateTime stamp = now();
    QList<RestaurantOrderItemModel> lines;
    for (const RestaurantOrderItemModel &line : stored->items()) {
        if (line.isFired() || line.status() != OrderItemStatus::pending) {
            lines << line;
            continue;
        }
        lines << line.copyWith({
            .status = line.requiresKitchen() ? OrderItemStatus::sent : OrderItemStatus::ready,
            .isFired = true,
            .firedAt = stamp,
        });
    }
    const RestaurantOrderModel sent =
        stored->copyWith({.status = RestaurantOrderStatus::sent, .items = std::move(lines)});
    auto saving = database->restaurantOrderDao().saveOrder(sent, true);
    co_await std::move(saving);
    touched(orderId);
    co_return OrderMutationResult{sent, std::nullopt, std::nullopt};
}

QCoro::Task<> RestaurantOrderRepository::cancelOrder(QString orderId)
{
    auto self = shared_from_this();
    const auto engine = m_offlineSales;
    const auto database = m_database;
    const auto api = m_api;
    auto looking = saleRecord(orderId);
    const SaleRecord sale = co_await std::move(looking);
    auto reading = localOrder(orderId);
    const std::optional<RestaurantOrderModel> stored = co_await std::move(reading);
    if (!sale.present) {
        if (!online())
            throw RestaurantOrderStateError(reconnectToCancelMessage());
        // Nothing changes here before the server confirmed: a cancel that failed must never
        // look done while the guests still sit at an open order.
        auto cancelling = api->cancelOrder(orderId);
        const RestaurantOrderModel answered = co_await std::move(cancelling);
        const RestaurantOrderModel cancelled =
            answered.canModify() ? answered.copyWith({.status = RestaurantOrderStatus::cancelled})
                                 : answered;
        std::optional<QString> tableId = stored ? stored->tableId() : answered.tableId();
        if (!restaurantOrderRepositoryHasTable(tableId))
            tableId.reset();
        const QDateTime stamp = now();
        auto saving = database->transaction([cancelled, tableId, stamp](SqliteConnection &c) {
            RestaurantOrderDao::saveOrder(c, cancelled, false, stamp);
            if (tableId)
                RestaurantFloorPlanDao::clearTable(c, *tableId, stamp);
        });
        co_await std::move(saving);
        touched(orderId);
        co_return;
    }
    if (!stored)
        throw RestaurantOrderStateError(offlineOrderNotFoundMessage());
    auto abandoning = engine->abandonDraft(*stored);
    co_await std::move(abandoning);
    touched(orderId);
    if (restaurantOrderRepositoryHasTable(stored->tableId())) {
        auto clearing = database->restaurantFloorPlanDao().clearTable(*stored->tableId());
        co_await std::move(clearing);
    }
}

// ---- reads -------------------------------------------------------------------------------

QCoro::Task<std::optional<RestaurantOrderModel>>
RestaurantOrderRepository::getOrder(QString orderId)
{
    auto self = shared_from_this();
    auto looking = saleRecord(orderId);
    const SaleRecord sale = co_await std::move(looking);
    if (sale.present || !online()) {
        auto reading = localOrder(orderId);
        co_return co_await std::move(reading);
    }
    std::exception_ptr failure;
    try {
        auto fetching = fetchServerOrder(orderId);
        co_return co_await std::move(fetching);
    } catch (...) {
        failure = std::current_exception();
    }
    auto settling =
        discardIfGone(orderId, failure, u"Order %1 read from the device"_s.arg(orderId));
    if (co_await std::move(settling))
        co_return std::nullopt;
    auto reading = localOrder(orderId);
    co_return co_await std::move(reading);
}

QCoro::Task<RestaurantOrderModel> RestaurantOrderRepository::fetchServerOrder(QString orderId)
{
    auto self = shared_from_this();
    const auto api = m_api;
    auto fetching = api->getOrder(orderId);
    const RestaurantOrderModel order = co_await std::move(fetching);
    auto saving = saveServerOrder(order);
    co_await std::move(saving);
    co_return order;
}

QCoro::Task<bool> RestaurantOrderRepository::discardIfGone(QString orderId,
                                                           std::exception_ptr failure,
                                                           QString keptNote)
{
    auto self = shared_from_this();
    if (!isNotFound(failure)) {
        restaurantOrderRepositoryNote(keptNote, failure);
        co_return false;
    }
    auto discarding = discardOrphan(orderId);
    co_return co_await std::move(discarding);
}

QCoro::Task<bool> RestaurantOrderRepository::discardOrphan(QString orderId)
{
    auto self = shared_from_this();
    const auto database = m_database;
    auto looking = saleRecord(orderId);
    const SaleRecord sale = co_await std::move(looking);
    if (sale.present)
        co_return false;
    auto deleting = database->restaurantOrderDao().deleteOrder(orderId);
    co_await std::move(deleting);
    touched(orderId);
    m_claimedLines.remove(orderId);
    qCInfo(lcRestaurantOrderRepository).noquote()
        << u"Discarded local order "_s + orderId + u": not found on the server."_s;
    co_return true;
}

QCoro::Task<RestaurantOrderModel> RestaurantOrderRepository::refreshOrder(QString orderId)
{
    auto self = shared_from_this();
    auto looking = saleRecord(orderId);
    const SaleRecord sale = co_await std::move(looking);
    if (sale.present) {
        auto reading = localOrder(orderId);
        const std::optional<RestaurantOrderModel> stored = co_await std::move(reading);
        if (!stored)
            throw RestaurantOrderStateError(offlineOrderNotFoundMessage());
        co_return *stored;
    }
    if (!online())
        throw RestaurantOrderStateError(refreshNeedsConnectionMessage());
    auto fetching = fetchServerOrder(orderId);
    co_return co_await std::move(fetching);
}

QCoro::Task<> RestaurantOrderRepository::saveServerOrder(RestaurantOrderModel order)
{
    auto self = shared_from_this();
    const auto database = m_database;
    touched(order.id());
    auto saving = database->restaurantOrderDao().saveOrder(order, false);
    co_await std::move(saving);
}

QCoro::Task<std::optional<RestaurantOrderModel>>
RestaurantOrderRepository::getActiveOrderForTable(QString tableId)
{
    auto self = shared_from_this();
    const auto database = m_database;
    QSet<QString> checked;
    while (true) {
        auto reading = database->restaurantOrderDao().getActiveOrderForTable(tableId);
        const std::optional<RestaurantOrderModel> stored = co_await std::move(reading);
        if (!stored || !online())
            co_return stored;
        auto looking = saleRecord(stored->id());
        const SaleRecord sale = co_await std::move(looking);
        if (sale.present)
            co_return stored;
        if (checked.contains(stored->id()))
            co_return std::nullopt;
        checked.insert(stored->id());

        std::exception_ptr failure;
        try {
            auto fetching = fetchServerOrder(stored->id());
            const RestaurantOrderModel server = co_await std::move(fetching);
            if (server.tableId() == tableId && !isFinishedRestaurantOrderStatus(server.status()))
                co_return server;
            continue;
        } catch (...) {
            failure = std::current_exception();
        }
        auto settling = discardIfGone(stored->id(), failure,
                                      u"Table %1's order read from the device"_s.arg(tableId));
        if (co_await std::move(settling))
            continue;
        co_return stored;
    }
}

QCoro::Task<> RestaurantOrderRepository::refreshOrders(QString storeId)
{
    auto self = shared_from_this();
    if (!online())
        co_return;
    const auto database = m_database;
    const auto api = m_api;
    try {
        auto listing = api->getOrders();
        QList<RestaurantOrderModel> answered = co_await std::move(listing);
        // Compared with what the last refresh stored on the pool: an unchanged list is the
        // usual answer, and its comparison alone is over a frame on a busy floor.
        struct Compared {
            QList<RestaurantOrderModel> changed;
            QSet<QString> answeredIds;
        };
        auto comparing =
            runInThreadPool([answered = std::move(answered), last = m_refreshed, storeId]() {
                Compared compared;
                for (const RestaurantOrderModel &order : answered) {
                    if (order.storeId() != storeId)
                        continue;
                    compared.answeredIds.insert(order.id());
                    const auto known = last.constFind(order.id());
                    if (known == last.constEnd() || !(*known == order))
                        compared.changed << order;
                }
                return compared;
            });
        Compared compared = co_await std::move(comparing);
        const QList<RestaurantOrderModel> changed = std::move(compared.changed);
        const QSet<QString> answeredIds = std::move(compared.answeredIds);
        // One transaction writes what changed and reads which stored server orders the list
        // left out.
        const QDateTime stamp = now();
        auto writing = database->transaction(
            [changed, answeredIds, storeId, stamp](SqliteConnection &connection) {
                for (const RestaurantOrderModel &order : changed)
                    RestaurantOrderDao::saveOrder(connection, order, false, stamp);
                QSet<QString> pending;
                for (const RestaurantOrderModel &order :
                     RestaurantOrderDao::getPendingSyncOrders(connection))
                    pending.insert(order.id());
                QStringList absent;
                for (const RestaurantOrderModel &order : RestaurantOrderDao::getOrdersByStatus(
                         connection, storeId, RestaurantOrderRepository::activeStatusNames())) {
                    if (!answeredIds.contains(order.id()) && !pending.contains(order.id()))
                        absent << order.id();
                }
                return absent;
            });
        const QStringList absent = co_await std::move(writing);
        for (const RestaurantOrderModel &order : changed)
            m_refreshed.insert(order.id(), order);

        for (const QString &orderId : absent) {
            auto looking = saleRecord(orderId);
            const SaleRecord sale = co_await std::move(looking);
            if (sale.present)
                continue;
            std::exception_ptr failure;
            try {
                auto fetching = fetchServerOrder(orderId);
                co_await std::move(fetching);
                continue;
            } catch (...) {
                failure = std::current_exception();
            }
            auto settling =
                discardIfGone(orderId, failure, u"Order %1 kept after a refresh"_s.arg(orderId));
            co_await std::move(settling);
        }
    } catch (...) {
        restaurantOrderRepositoryNote(u"Refresh of store %1's orders"_s.arg(storeId),
                                      std::current_exception());
    }
}

WatchSubscription
RestaurantOrderRepository::watchOrdersByStatus(QString storeId,
                                               std::function<void(const OrderList &)> onValue,
                                               std::function<void(std::exception_ptr)> onError)
{
    return m_database->restaurantOrderDao().watchOrdersByStatus(
        std::move(storeId), activeStatusNames(), std::move(onValue), std::move(onError));
}

WatchSubscription
RestaurantOrderRepository::watchPendingSyncOrders(std::function<void(const OrderList &)> onValue,
                                                  std::function<void(std::exception_ptr)> onError)
{
    return m_database->restaurantOrderDao().watchPendingSyncOrders(std::move(onValue),
                                                                   std::move(onError));
}

} // namespace kelvra
