// Local offline orders: the draft record opened for a new order, its lines built from the
// prepared catalogue, and its pricing on the device against the snapshot the draft was opened
// with.

#include "services/restaurant_offline/restaurant_offline_sales.h"

#include "data/local/daos/cache_dao.h"
#include "data/local/daos/restaurant_floor_plan_dao.h"
#include "data/local/daos/restaurant_order_dao.h"
#include "data/local/database/app_database.h"
#include "services/restaurant_offline/restaurant_offline_pricing.h"

#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtCore/QUuid>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

bool isOfflineDraftText(const Json &value, const QString &expected)
{
    return value.is_string() && json::textOf(value) == expected;
}

// The first entry of `list` whose "id" is the text `id`.
const Json *offlineDraftEntry(const Json &list, const QString &id)
{
    if (!list.is_array())
        return nullptr;
    for (const Json &entry : list) {
        if (isOfflineDraftText(json::member(entry, "id"), id))
            return &entry;
    }
    return nullptr;
}

const Json *offlineDraftEntry(const Json &list, const Json &id)
{
    return id.is_string() ? offlineDraftEntry(list, json::textOf(id)) : nullptr;
}

std::optional<QString> offlineDraftOptionalText(const Json &value)
{
    if (value.is_null())
        return std::nullopt;
    return json::textOf(value);
}

// A number of the gratuity policy; none when the context has none.
std::optional<double> offlineDraftGratuityMember(const Json &context, const char *name)
{
    const Json &value = json::member(context, name);
    if (value.is_null())
        return std::nullopt;
    // An unreadable policy must not silently drop a gratuity the restaurant charges.
    if (!value.is_number())
        throw FormatException(u"Invalid offline gratuity policy."_s);
    return value.get<double>();
}

std::int64_t offlineDraftCount(const Json &value, std::int64_t absent)
{
    if (value.is_number())
        return static_cast<std::int64_t>(value.get<double>());
    return absent;
}

double offlineDraftNumberOr(const Json &value, double absent)
{
    return value.is_number() ? value.get<double>() : absent;
}

QString offlineDraftStamp(const QDateTime &time)
{
    return time.toUTC().toString(Qt::ISODateWithMs);
}

bool isOfflineDraftOrderType(RestaurantOrderType type)
{
    switch (type) {
    case RestaurantOrderType::dineIn:
    case RestaurantOrderType::takeout:
    case RestaurantOrderType::quickService:
    case RestaurantOrderType::bar:
    case RestaurantOrderType::pickup:
        return true;
    default:
        return false;
    }
}

// Checks one line against its prepared item; throws the refusal of the first problem.
void validateOfflineDraftLine(const RestaurantOrderItemModel &line, const Json &items)
{
    const Json *item = offlineDraftEntry(items, line.menuItemId());
    if (!item)
        throw RestaurantOfflineStateError(u"Item was not included in offline preparation."_s);
    const Json &basePrice = json::member(*item, "base_price");
    // Prices agree in whole cents, as the line was priced: a prepared 10.004 is 10.00.
    if (!basePrice.is_number() || toCents(basePrice.get<double>()) != line.unitPriceCents())
        throw RestaurantOfflineStateError(u"Item price changed. Refresh offline preparation."_s);
    const Json &requiresKitchen = json::member(*item, "requires_kitchen");
    const bool kitchen = requiresKitchen.is_null() || requiresKitchen == Json(true);
    if (line.requiresKitchen() != kitchen)
        throw RestaurantOfflineStateError(
            u"Item preparation settings changed. Refresh offline preparation."_s);
    if (json::member(*item, "is_available") != Json(true) ||
        json::member(*item, "offline_supported") != Json(true))
        throw RestaurantOfflineStateError(
            line.menuItemName() + u" is unavailable or requires online modifier pricing."_s);

    QList<OrderItemModifier> remaining = line.modifiers();
    QSet<QString> ids;
    for (const OrderItemModifier &modifier : remaining) {
        if (ids.contains(modifier.id()))
            throw RestaurantOfflineStateError(u"Duplicate offline modifier selection."_s);
        ids.insert(modifier.id());
    }

    const Json &groups = json::member(*item, "modifier_groups");
    if (groups.is_array()) {
        for (const Json &group : groups) {
            std::int64_t selected = 0;
            const Json &options = json::member(group, "options");
            if (options.is_array()) {
                for (const Json &option : options) {
                    const Json &optionId = json::member(option, "id");
                    const auto taken = std::find_if(
                        remaining.begin(), remaining.end(), [&](const OrderItemModifier &each) {
                            return isOfflineDraftText(optionId, each.id());
                        });
                    if (taken == remaining.end())
                        continue;
                    const OrderItemModifier modifier = *taken;
                    remaining.erase(taken);
                    const Json &adjustment = json::member(option, "price_adjustment");
                    if (json::member(option, "is_available") != Json(true) ||
                        !adjustment.is_number() || modifier.quantity() < 1 ||
                        toCents(adjustment.get<double>()) != modifier.priceCents())
                        throw RestaurantOfflineStateError(
                            u"Modifier price or availability changed."_s);
                    selected += modifier.quantity();
                }
            }
            const double minimum = offlineDraftNumberOr(json::member(group, "min_selections"), 0);
            const double maximum = offlineDraftNumberOr(json::member(group, "max_selections"), 0);
            const bool single =
                isOfflineDraftText(json::member(group, "selection_type"), u"single"_s);
            if ((json::member(group, "is_required") == Json(true) && selected < 1) ||
                selected < minimum || (maximum > 0 && selected > maximum) ||
                (single && selected > 1) ||
                (selected >= 1 && json::member(group, "is_active") != Json(true)))
                throw RestaurantOfflineStateError(u"Review the required modifiers for "_s +
                                                  line.menuItemName() + u'.');
        }
    }
    if (!remaining.isEmpty())
        throw RestaurantOfflineStateError(u"Modifier does not belong to the prepared menu item."_s);
}

} // namespace

QCoro::Task<Json> RestaurantOfflineSales::draftRecordFor(RestaurantOrderModel order)
{
    const std::shared_ptr<RestaurantOfflineSales> self = shared_from_this();
    guard();
    auto requiring = requirePreparedContext(order.currency());
    const Json context = co_await std::move(requiring);

    if (!isOfflineDraftOrderType(order.orderType()) || !order.discountAmount().isZero() ||
        !order.deliveryFee().isZero() || !order.autoGratuityAmount().isZero())
        throw RestaurantOfflineStateError(u"Offline cash supports new dine-in, takeaway and pickup "
                                          u"orders without discounts or delivery charges."_s);

    if (restaurantOrderTypeWireValue(order.orderType()) == u"dine_in"_s) {
        const Json *table =
            order.tableId() ? offlineDraftEntry(json::member(context, "tables"), *order.tableId())
                            : nullptr;
        if (!table || json::member(*table, "offline_available") != Json(true))
            throw RestaurantOfflineStateError(
                u"This table was not available during offline preparation."_s);
        const QString tableId = *order.tableId();
        auto readingOrder = m_setup.database->restaurantOrderDao().getActiveOrderForTable(tableId);
        const std::optional<RestaurantOrderModel> active = co_await std::move(readingOrder);
        auto readingTable = m_setup.database->restaurantFloorPlanDao().getTable(tableId);
        const std::optional<TableModel> row = co_await std::move(readingTable);
        guard();
        if ((active && active->id() != order.id()) ||
            (row && row->status() != TableStatus::available))
            throw RestaurantOfflineStateError(u"This table is not locally available. Reconcile and "
                                              u"release it online before taking another offline "
                                              u"order."_s);
        const std::optional<double> partySize =
            offlineDraftGratuityMember(context, "auto_gratuity_party_size");
        const double percentage =
            offlineDraftGratuityMember(context, "auto_gratuity_percentage").value_or(0);
        if (partySize && static_cast<double>(order.guestCount()) >= *partySize && percentage > 0)
            throw RestaurantOfflineStateError(
                u"Automatic gratuity parties require an online checkout."_s);
    }

    Json record = Json::object();
    record["staff_id"] = m_setup.staffScope.toStdString();
    record["status"] = "draft";
    record["context"] = context;
    record["order_id"] = order.id().toStdString();
    record["order_number"] = order.orderNumber().toStdString();
    record["created_at"] = offlineDraftStamp(order.createdAt()).toStdString();
    co_return record;
}

QCoro::Task<> RestaurantOfflineSales::startDraft(RestaurantOrderModel order)
{
    const std::shared_ptr<RestaurantOfflineSales> self = shared_from_this();
    const QString key = recordKey(order.id());
    auto opening = draftRecordFor(std::move(order));
    const Json record = co_await std::move(opening);
    guard();
    auto writing = m_setup.database->cacheDao().set(key, QString::fromUtf8(json::dump(record)));
    co_await std::move(writing);
    bumpRevision();
}

QCoro::Task<RestaurantOrderModel> RestaurantOfflineSales::openDraft(
    RestaurantOrderModel order, Json lines,
    std::function<void(SqliteConnection &, const RestaurantOrderModel &)> alongside)
{
    const std::shared_ptr<RestaurantOfflineSales> self = shared_from_this();
    const QString key = recordKey(order.id());
    auto opening = draftRecordFor(order);
    const Json record = co_await std::move(opening);
    auto seeding = seedFrom(record, std::move(order), std::move(lines));
    const RestaurantOrderModel seeded = co_await std::move(seeding);
    guard();
    const QString text = QString::fromUtf8(json::dump(record));
    const QDateTime stamp = now();
    // The record and the order's rows together: a kill at any moment leaves both or neither.
    auto committing = m_setup.database->transaction(
        [key, text, stamp, seeded, alongside](SqliteConnection &connection) {
            CacheDao::set(connection, key, text, std::nullopt, stamp);
            if (alongside)
                alongside(connection, seeded);
        });
    co_await std::move(committing);
    bumpRevision();
    co_return seeded;
}

QCoro::Task<std::optional<Json>> RestaurantOfflineSales::draft(QString orderId)
{
    const std::shared_ptr<RestaurantOfflineSales> self = shared_from_this();
    if (m_setup.restaurantId.isEmpty() || !m_setup.scopeCheck || !m_setup.scopeCheck())
        throw RestaurantOfflineStateError(
            u"Select the original restaurant before loading a local order."_s);
    auto reading = m_setup.database->cacheDao().get(recordKey(orderId));
    const std::optional<QString> text = co_await std::move(reading);
    if (!text)
        co_return std::nullopt;
    guard();
    Json record = json::parse(*text);
    if (record.is_discarded() || !record.is_object())
        throw FormatException(u"Invalid offline sale record."_s);
    if (!isOfflineDraftText(json::member(record, "staff_id"), m_setup.staffScope))
        throw RestaurantOfflineStateError(
            u"Sign in as the staff member who captured this order."_s);
    co_return record;
}

QCoro::Task<RestaurantOrderModel> RestaurantOfflineSales::seed(RestaurantOrderModel order,
                                                               Json lines)
{
    const std::shared_ptr<RestaurantOfflineSales> self = shared_from_this();
    auto looking = draft(order.id());
    const std::optional<Json> record = co_await std::move(looking);
    if (!record)
        throw RestaurantOfflineStateError(u"Offline draft is unavailable."_s);
    auto seeding = seedFrom(*record, std::move(order), std::move(lines));
    co_return co_await std::move(seeding);
}

QCoro::Task<RestaurantOrderModel>
RestaurantOfflineSales::seedFrom(Json record, RestaurantOrderModel order, Json lines)
{
    const std::shared_ptr<RestaurantOfflineSales> self = shared_from_this();
    const Json &snapshot = json::member(record, "context");
    const Json &items = json::member(snapshot, "items");
    const Json &options = json::member(snapshot, "modifier_options");

    QList<RestaurantOrderItemModel> built;
    const QDateTime created = now();
    for (const Json &line : lines.is_array() ? lines : Json::array()) {
        const Json *item = offlineDraftEntry(items, json::member(line, "menu_item_id"));
        if (!item || json::member(*item, "is_available") == Json(false))
            throw RestaurantOfflineStateError(
                u"Item is unavailable in the prepared offline catalogue."_s);
        QList<OrderItemModifier> modifiers;
        const Json &chosen = json::member(line, "modifiers");
        for (const Json &modifier : chosen.is_array() ? chosen : Json::array()) {
            const Json *option =
                offlineDraftEntry(options, json::member(modifier, "modifier_option_id"));
            if (!option)
                throw RestaurantOfflineStateError(
                    u"Modifier is unavailable in offline preparation."_s);
            const Json &adjustment = json::member(*option, "price_adjustment");
            if (!adjustment.is_number())
                throw FormatException(u"Missing offline modifier price."_s);
            modifiers << OrderItemModifier(
                {.id = json::textOf(json::member(*option, "id")),
                 .name = json::toQString(json::member(*option, "name")),
                 .groupName = std::nullopt,
                 .priceCents = toCents(adjustment.get<double>()),
                 .quantity = offlineDraftCount(json::member(modifier, "quantity"), 1)});
        }
        const Json &requiresKitchen = json::member(*item, "requires_kitchen");
        const RestaurantOrderItemModel made({
            .id = QUuid::createUuid().toString(QUuid::WithoutBraces),
            .orderId = order.id(),
            .menuItemId = json::textOf(json::member(*item, "id")),
            .menuItemName = json::toQString(json::member(*item, "name")),
            .quantity = offlineDraftCount(json::member(line, "quantity"), 0),
            .unitPriceCents = toCents(offlineDraftNumberOr(json::member(*item, "base_price"), 0)),
            .createdAt = created,
            .modifiers = modifiers,
            .notes = offlineDraftOptionalText(json::member(line, "notes")),
            .courseStatus = u"pending"_s,
            .prepStationId = offlineDraftOptionalText(json::member(*item, "primary_station_id")),
            .requiresKitchen = requiresKitchen.is_null() || requiresKitchen == Json(true),
            .status = OrderItemStatus::pending,
            .isFired = false,
        });
        built << made.copyWith({.totalPriceCents = made.calculatedTotalPriceCents()});
    }
    auto pricing = priceFrom(std::move(record), order.copyWith({.items = built}));
    co_return co_await std::move(pricing);
}

QCoro::Task<RestaurantOrderModel> RestaurantOfflineSales::price(RestaurantOrderModel order)
{
    const std::shared_ptr<RestaurantOfflineSales> self = shared_from_this();
    auto looking = draft(order.id());
    const std::optional<Json> record = co_await std::move(looking);
    if (!record)
        throw RestaurantOfflineStateError(u"Only an unpaid local offline order can be edited."_s);
    auto pricing = priceFrom(*record, std::move(order));
    co_return co_await std::move(pricing);
}

QCoro::Task<RestaurantOrderModel> RestaurantOfflineSales::priceFrom(Json record,
                                                                    RestaurantOrderModel order)
{
    const std::shared_ptr<RestaurantOfflineSales> self = shared_from_this();
    if (!isOfflineDraftText(json::member(record, "status"), u"draft"_s))
        throw RestaurantOfflineStateError(u"Only an unpaid local offline order can be edited."_s);
    const Json snapshot = json::member(record, "context");

    const Json &sessionId = json::member(snapshot, "session_id");
    auto requiring = requirePreparedContext(
        order.currency(),
        sessionId.is_string() ? std::optional<QString>(json::textOf(sessionId)) : std::nullopt);
    co_await std::move(requiring);

    const QDateTime preparedAt = QDateTime::fromString(
        json::textOf(json::member(snapshot, "prepared_at")), Qt::ISODateWithMs);
    if (!order.currency() ||
        !isOfflineDraftText(json::member(snapshot, "currency"), *order.currency()) ||
        !preparedAt.isValid() ||
        std::abs(preparedAt.msecsTo(now())) > kPreparationLifetimeSeconds * 1000)
        throw RestaurantOfflineStateError(
            u"Offline currency or preparation has expired. Reconnect before taking cash."_s);

    std::optional<QString> terminal;
    if (m_setup.terminalSource) {
        auto asking = m_setup.terminalSource();
        terminal = co_await std::move(asking);
    }
    if (terminal != offlineDraftOptionalText(json::member(snapshot, "terminal_id")))
        throw RestaurantOfflineStateError(
            u"Restore the original terminal assignment before taking cash."_s);
    guard();

    const Json &items = json::member(snapshot, "items");
    QHash<QString, QString> taxCategories;
    if (items.is_array()) {
        for (const Json &item : items) {
            const Json &id = json::member(item, "id");
            const Json &category = json::member(item, "tax_category");
            if (id.is_string() && category.is_string() && !taxCategories.contains(json::textOf(id)))
                taxCategories.insert(json::textOf(id), json::textOf(category));
        }
    }
    // Voided and cancelled lines too: whatever the order holds must come from the preparation.
    for (const RestaurantOrderItemModel &line : order.items())
        validateOfflineDraftLine(line, items);

    // The charge follows the checked unit and modifier prices, never a line total that an
    // edit left behind.
    QList<RestaurantOrderItemModel> lines;
    for (const RestaurantOrderItemModel &line : order.items())
        lines << line.copyWith({.totalPriceCents = line.calculatedTotalPriceCents()});
    const RestaurantOrderModel priced = priceOfflineRestaurantOrder(
        order.copyWith({.items = lines}), json::member(snapshot, "pricing"), taxCategories);

    std::int64_t gratuity = 0;
    const std::optional<double> partySize =
        offlineDraftGratuityMember(snapshot, "auto_gratuity_party_size");
    if (restaurantOrderTypeWireValue(order.orderType()) == u"dine_in"_s && partySize &&
        static_cast<double>(order.guestCount()) >= *partySize) {
        const double percentage =
            offlineDraftGratuityMember(snapshot, "auto_gratuity_percentage").value_or(0);
        gratuity = restaurantCents(priced.subtotal().toReal() * percentage / 100);
    }
    const std::int64_t total = addCents(priced.totalCents(), gratuity);
    co_return priced.copyWith(
        {.autoGratuityAmountCents = gratuity, .totalCents = total, .amountDueCents = total});
}

} // namespace kelvra
