#include "data/repositories/held_orders_repository.h"

#include "data/api/endpoints/pos_api.h"
#include "data/api/request_failure.h"
#include "data/api/uncertain_outcome.h"
#include "data/local/cache_keys.h"
#include "data/local/daos/cache_dao.h"
#include "data/local/database/app_database.h"
#include "data/models/record_fields.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/log.h"

#include <QtCore/QUuid>

#include <stdexcept>

namespace kelvra {

namespace {

const QString kHeldOrderLocalPrefix = QStringLiteral("local_");

QString heldOrderWhere(const char *key)
{
    return QStringLiteral("HeldOrderData.") + QLatin1String(key);
}

// The server's time text as it is, or its text form; none when it does not parse.
std::optional<QDateTime> heldOrderLenientTime(const Json &value)
{
    if (value.is_null())
        return std::nullopt;
    const QDateTime parsed = QDateTime::fromString(json::textOf(value), Qt::ISODateWithMs);
    return parsed.isValid() ? std::optional<QDateTime>(parsed) : std::nullopt;
}

bool heldLineIsUnit(const Json &entry)
{
    const auto isTrue = [&entry](const char *key) {
        const Json &value = json::member(entry, key);
        return value.is_boolean() && value.get<bool>();
    };
    return isTrue("sold_by_unit") || isTrue("sold_by_weight");
}

// The amount a unit line was sold in: its weight, else the entered amount, else quantity.
double heldLineAmount(const Json &entry)
{
    if (const auto weight = NullableDoubleConverter::fromJson(json::member(entry, "weight_value")))
        return *weight;
    if (const auto entered =
            NullableDoubleConverter::fromJson(json::member(entry, "entered_quantity")))
        return *entered;
    return DoubleConverter::fromJson(json::member(entry, "quantity"));
}

double heldLineAmountOfMoney(const Json &entry)
{
    const double price = DoubleConverter::fromJson(json::member(entry, "price"));
    if (!heldLineIsUnit(entry))
        return price * static_cast<double>(IntConverter::fromJson(json::member(entry, "quantity")));
    if (const auto unitPrice = NullableDoubleConverter::fromJson(json::member(entry, "unit_price")))
        return *unitPrice * heldLineAmount(entry);
    return price;
}

// A held amount in whole cents, read once; none when it is no number.
std::optional<std::int64_t> heldCents(const Json &value)
{
    const std::optional<double> amount = NullableDoubleConverter::fromJson(value);
    return amount ? std::optional<std::int64_t>(toCents(*amount)) : std::nullopt;
}

const Json &heldItems(const std::optional<Json> &cart)
{
    static const Json none;
    if (!cart)
        return none;
    const Json &items = json::member(*cart, "items");
    return items.is_array() ? items : none;
}

std::optional<QString> heldText(const Json &entry, const char *key)
{
    return NullableIdConverter::fromJson(json::member(entry, key));
}

QString heldHoldName(const QDateTime &at)
{
    return QStringLiteral("Held Order %1:%2")
        .arg(at.time().hour())
        .arg(at.time().minute(), 2, 10, QLatin1Char('0'));
}

// Saving locally is right only when no server can hold the cart: the request never left,
// or the server refused it outright.
bool heldOrderSurelyNotHeld(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const RequestFailure &failure) {
        if (const std::optional<int> status = failure.status())
            return *status >= 400 && *status <= 499 && !isUncertainOutcome(failure);
        return failure.neverSent();
    } catch (...) {
    }
    return false;
}

QCoro::Task<Json> readHeldOrdersList(std::shared_ptr<AppDatabase> database)
{
    auto reading = database->cacheDao().get(cache_keys::heldOrders);
    const std::optional<QString> text = co_await std::move(reading);
    if (!text)
        co_return Json::array();
    const Json list = json::parse(*text);
    if (list.is_discarded() || !list.is_array()) {
        qCWarning(lcApp).noquote() << QStringLiteral("[HeldOrdersRepository] the local list does "
                                                     "not read; starting from an empty one");
        co_return Json::array();
    }
    co_return list;
}

QCoro::Task<> writeHeldOrdersList(std::shared_ptr<AppDatabase> database, Json list)
{
    auto writing =
        database->cacheDao().set(cache_keys::heldOrders, QString::fromUtf8(json::dump(list)));
    co_await std::move(writing);
}

template<typename Action>
auto heldOrdersInTurn(std::shared_ptr<FifoSerializer> turns, Action action) -> decltype(action())
{
    // Kept in a local: a temporary inside a co_await expression is destroyed twice by GCC 12.
    auto turn = turns->run(std::move(action));
    co_return co_await std::move(turn);
}

} // namespace

HeldOrderData HeldOrderData::fromJson(const Json &json)
{
    if (!json.is_object())
        record::fail(QStringLiteral("HeldOrderData"), QStringLiteral("expected an object"));
    Fields f;
    f.id = IdConverter::fromJson(json::member(json, "id"));
    f.name = field::OptionalText::read(json::member(json, "name"), heldOrderWhere("name"));
    f.cartData = field::OptionalJsonObject::read(json::member(json, "cart_data"),
                                                 heldOrderWhere("cart_data"));
    f.customerId = NullableIdConverter::fromJson(json::member(json, "customer_id"));
    f.note = field::OptionalText::read(json::member(json, "note"), heldOrderWhere("note"));
    f.createdAt = heldOrderLenientTime(json::member(json, "created_at"));
    return HeldOrderData(std::move(f));
}

HeldOrderData HeldOrderData::fromLocalJson(const Json &json)
{
    if (!json.is_object())
        record::fail(QStringLiteral("HeldOrderData"), QStringLiteral("expected an object"));
    Fields f;
    f.id = field::Text::read(json::member(json, "id"), heldOrderWhere("id"));
    f.name = field::OptionalText::read(json::member(json, "name"), heldOrderWhere("name"));
    f.cartData = field::OptionalJsonObject::read(json::member(json, "cart_data"),
                                                 heldOrderWhere("cart_data"));
    f.customerId =
        field::OptionalText::read(json::member(json, "customer_id"), heldOrderWhere("customer_id"));
    f.note = field::OptionalText::read(json::member(json, "note"), heldOrderWhere("note"));
    const Json &created = json::member(json, "created_at");
    if (!created.is_null() && !created.is_string())
        record::fail(heldOrderWhere("created_at"), QStringLiteral("expected a date-time text"));
    f.createdAt = heldOrderLenientTime(created);
    return HeldOrderData(std::move(f));
}

Json HeldOrderData::toJson() const
{
    Json json = Json::object();
    json["id"] = json::fromQString(m_fields.id);
    json["name"] = json::fromOptionalQString(m_fields.name);
    json["cart_data"] = m_fields.cartData ? *m_fields.cartData : Json(nullptr);
    json["customer_id"] = json::fromOptionalQString(m_fields.customerId);
    json["note"] = json::fromOptionalQString(m_fields.note);
    json["created_at"] = field::DateTime::write(m_fields.createdAt);
    return json;
}

bool HeldOrderData::isLocal() const
{
    return m_fields.id.startsWith(kHeldOrderLocalPrefix);
}

double HeldOrderData::subtotal() const
{
    if (m_fields.cartData) {
        const Json &stored = json::member(*m_fields.cartData, "subtotal");
        if (!stored.is_null())
            return DoubleConverter::fromJson(stored);
    }
    double sum = 0.0;
    for (const Json &entry : heldItems(m_fields.cartData))
        sum += heldLineAmountOfMoney(entry);
    return sum;
}

std::optional<double> HeldOrderData::storedTotal() const
{
    if (!m_fields.cartData)
        return std::nullopt;
    const Json &total = json::member(*m_fields.cartData, "total");
    if (total.is_null())
        return std::nullopt;
    return DoubleConverter::fromJson(total);
}

std::int64_t HeldOrderData::totalQuantity() const
{
    std::int64_t count = 0;
    for (const Json &entry : heldItems(m_fields.cartData))
        count +=
            heldLineIsUnit(entry) ? 1 : IntConverter::fromJson(json::member(entry, "quantity"));
    return count;
}

QList<CartItem> HeldOrderData::cartItems() const
{
    QList<CartItem> lines;
    for (const Json &entry : heldItems(m_fields.cartData)) {
        const bool unit = heldLineIsUnit(entry);
        CartItem::Fields f;
        const QString variantId = IdConverter::fromJson(json::member(entry, "variant_id"));
        f.id = heldText(entry, "id")
                   .value_or(QString::number(nextCartLineStamp()) + QLatin1Char('_') + variantId);
        f.variantId = variantId;
        f.productId = IdConverter::fromJson(json::member(entry, "product_id"));
        f.title = heldText(entry, "title").value_or(QStringLiteral("Product"));
        f.variantTitle = heldText(entry, "variant_title");
        f.sku = heldText(entry, "sku");
        f.imageUrl = heldText(entry, "image_url");
        f.weightUnit = heldText(entry, "weight_unit");
        f.enteredUnitCode = heldText(entry, "entered_unit_code");
        f.baseUnitCode = heldText(entry, "base_unit_code");
        f.priceUnitCode = heldText(entry, "price_unit_code");
        f.tareUnitCode = heldText(entry, "tare_unit_code");
        f.batchId = heldText(entry, "batch_id");
        f.batchLabel = heldText(entry, "batch_label");
        f.discountCents = toCents(DoubleConverter::fromJson(json::member(entry, "discount")));
        f.quantity = unit ? 1 : IntConverter::fromJson(json::member(entry, "quantity"));
        const Json &taxable = json::member(entry, "taxable");
        f.taxable = taxable.is_boolean() ? taxable.get<bool>() : true;
        f.soldByUnit = json::member(entry, "sold_by_unit").is_boolean() &&
                       json::member(entry, "sold_by_unit").get<bool>();
        f.soldByWeight = json::member(entry, "sold_by_weight").is_boolean() &&
                         json::member(entry, "sold_by_weight").get<bool>();
        f.weight = NullableDoubleConverter::fromJson(json::member(entry, "weight_value"));
        f.unitPriceCents = heldCents(json::member(entry, "unit_price"));
        f.enteredQuantity =
            NullableDoubleConverter::fromJson(json::member(entry, "entered_quantity"));
        f.baseQuantity = NullableDoubleConverter::fromJson(json::member(entry, "base_quantity"));
        f.tareValue = NullableDoubleConverter::fromJson(json::member(entry, "tare_value"));
        // The held "price" of a unit line is its unit price; the line's price is the whole
        // amount's.
        f.priceCents = toCents(unit ? heldLineAmountOfMoney(entry)
                                    : DoubleConverter::fromJson(json::member(entry, "price")));
        // The override and a custom line's own flags come back as held, or the till would
        // charge the overridden total while the order goes out at the catalogue price.
        f.originalPriceCents = heldCents(json::member(entry, "original_price"));
        f.priceOverrideReason = heldText(entry, "price_override_reason");
        const Json &properties = json::member(entry, "properties");
        if (properties.is_object())
            f.properties = CartLineProperties(properties);
        const Json &custom = json::member(entry, "is_custom");
        f.isCustom = custom.is_boolean() && custom.get<bool>();
        const Json &shipping = json::member(entry, "requires_shipping");
        f.requiresShipping = shipping.is_boolean() ? shipping.get<bool>() : true;
        lines.append(CartItem(std::move(f)));
    }
    return lines;
}

HeldOrdersRepository::HeldOrdersRepository(std::shared_ptr<PosApi> api,
                                           std::shared_ptr<AppDatabase> database,
                                           OnlineCheck isOnline, Clock &clock, UuidSource uuid)
    : m_api(std::move(api))
    , m_database(std::move(database))
    , m_isOnline(std::move(isOnline))
    , m_clock(clock)
    , m_uuid(uuid ? std::move(uuid)
                  : UuidSource([] { return QUuid::createUuid().toString(QUuid::WithoutBraces); }))
{}

Json HeldOrdersRepository::heldCartMap(const QList<CartItem> &items,
                                       const std::optional<QString> &discountCode, double discount,
                                       double subtotal, double tax, double total)
{
    Json lineItems = Json::array();
    Json shown = Json::array();
    for (const CartItem &item : items) {
        lineItems.push_back(item.toOrderLinePayload());
        Json line = Json::object();
        line["id"] = json::fromQString(item.id());
        const Json shownBody = item.toOrderLinePayload(true);
        for (const auto &[key, value] : shownBody.items())
            line[key] = value;
        if (item.batchLabel())
            line["batch_label"] = json::fromQString(*item.batchLabel());
        shown.push_back(std::move(line));
    }
    Json map = Json::object();
    map["line_items"] = std::move(lineItems);
    map["items"] = std::move(shown);
    map["discount"] = discount;
    if (discountCode)
        map["discount_code"] = json::fromQString(*discountCode);
    map["subtotal"] = subtotal;
    map["tax"] = tax;
    map["total"] = total;
    return map;
}

QCoro::Task<HeldOrderData>
HeldOrdersRepository::holdOrder(QList<CartItem> items, std::optional<QString> customerId,
                                std::optional<QString> discountCode, std::optional<QString> name,
                                std::optional<QString> note, double discount, double subtotal,
                                double tax, double total, QString idempotencyKey)
{
    auto self = shared_from_this();
    Json cart = heldCartMap(items, discountCode, discount, subtotal, tax, total);
    if (!m_isOnline()) {
        auto storing = storeLocally(std::move(cart), customerId, name, note);
        co_return co_await std::move(storing);
    }

    const QString key = idempotencyKey.isEmpty() ? newIdempotencyKey() : idempotencyKey;
    std::exception_ptr failure;
    try {
        auto posting = m_api->holdOrder(cart, customerId, name, note, key);
        const Json answer = co_await std::move(posting);
        const Json &data = json::member(answer, "data");
        if (!data.is_object())
            throw std::runtime_error(
                json::messageOr(answer, QStringLiteral("Failed to hold order")).toStdString());
        co_return HeldOrderData::fromJson(data);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!heldOrderSurelyNotHeld(failure))
        std::rethrow_exception(failure);
    auto storing = storeLocally(std::move(cart), customerId, name, note);
    co_return co_await std::move(storing);
}

QCoro::Task<HeldOrderData> HeldOrdersRepository::storeLocally(Json cart,
                                                              std::optional<QString> customerId,
                                                              std::optional<QString> name,
                                                              std::optional<QString> note)
{
    const QDateTime now = m_clock.now().toLocalTime();
    const HeldOrderData record(HeldOrderData::Fields{
        .id = kHeldOrderLocalPrefix + m_uuid(),
        .name = name ? name : std::optional<QString>(heldHoldName(now)),
        .cartData = std::move(cart),
        .customerId = customerId,
        .note = note,
        .createdAt = now,
    });
    const std::shared_ptr<AppDatabase> database = m_database;
    // Unreadable entries stay in the list as they are: only the new record is added.
    auto appending =
        heldOrdersInTurn(m_localChanges, [database, record]() -> QCoro::Task<HeldOrderData> {
            auto reading = readHeldOrdersList(database);
            Json list = co_await std::move(reading);
            list.push_back(record.toJson());
            auto writing = writeHeldOrdersList(database, std::move(list));
            co_await std::move(writing);
            co_return record;
        });
    co_return co_await std::move(appending);
}

QCoro::Task<QList<HeldOrderData>> HeldOrdersRepository::readLocal()
{
    QList<HeldOrderData> orders;
    Json list = Json::array();
    try {
        auto reading = readHeldOrdersList(m_database);
        list = co_await std::move(reading);
    } catch (...) {
        qCWarning(lcApp).noquote()
            << QStringLiteral("[HeldOrdersRepository] the local list could not be read: ") +
                   userMessage(std::current_exception());
        co_return orders;
    }
    for (const Json &entry : list) {
        try {
            orders.append(HeldOrderData::fromLocalJson(entry));
        } catch (...) {
            qCWarning(lcApp).noquote()
                << QStringLiteral("[HeldOrdersRepository] skipped a local entry that does not "
                                  "read: ") +
                       userMessage(std::current_exception());
        }
    }
    co_return orders;
}

QCoro::Task<QList<HeldOrderData>> HeldOrdersRepository::getHeldOrders()
{
    auto self = shared_from_this();
    auto reading = readLocal();
    QList<HeldOrderData> orders = co_await std::move(reading);
    if (!m_isOnline())
        co_return orders;
    try {
        auto fetching = m_api->getHeldOrders();
        const Json answer = co_await std::move(fetching);
        Json data = json::member(answer, "data");
        if (data.is_string())
            data = json::parse(json::toQString(data));
        QList<HeldOrderData> server;
        if (!data.is_discarded() && data.is_array()) {
            for (const Json &entry : data)
                server.append(HeldOrderData::fromJson(entry));
        }
        orders.append(server);
    } catch (...) {
        qCWarning(lcApp).noquote()
            << QStringLiteral("[HeldOrdersRepository] server list unavailable: ") +
                   userMessage(std::current_exception());
    }
    co_return orders;
}

QCoro::Task<> HeldOrdersRepository::deleteHeldOrder(QString id)
{
    auto self = shared_from_this();
    if (id.startsWith(kHeldOrderLocalPrefix)) {
        const std::shared_ptr<AppDatabase> database = m_database;
        auto removing = heldOrdersInTurn(m_localChanges, [database, id]() -> QCoro::Task<> {
            auto reading = readHeldOrdersList(database);
            const Json list = co_await std::move(reading);
            Json kept = Json::array();
            for (const Json &entry : list) {
                const Json &entryId = json::member(entry, "id");
                if (!(entryId.is_string() && json::toQString(entryId) == id))
                    kept.push_back(entry);
            }
            auto writing = writeHeldOrdersList(database, std::move(kept));
            co_await std::move(writing);
        });
        co_await std::move(removing);
        co_return;
    }
    if (!m_isOnline())
        throw std::runtime_error("Cannot delete server held order while offline");
    auto deleting = m_api->deleteHeldOrder(id);
    co_await std::move(deleting);
}

} // namespace kelvra
