#pragma once
// Carts parked on the retail backend or, when the request surely never reached it, on the
// device under "held_orders". It sits beside the cart holder because it takes and gives
// back cart lines.
//
// A hold that may have reached the server (a time-out, a dropped connection, 408, a 5xx, or
// a 2xx without a held order) fails with its error instead of saving a second copy locally;
// the caller retries with the same Idempotency-Key. Changes of the local list run one at a
// time, each reading the list its predecessor wrote.

#include "data/models/sale/cart_state.h"
#include "foundation/utils/async/fifo_serializer.h"
#include "foundation/utils/json.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

class AppDatabase;
class Clock;
class PosApi;

class HeldOrderData {
public:
    struct Fields {
        QString id;
        std::optional<QString> name;
        std::optional<Json> cartData;
        std::optional<QString> customerId;
        std::optional<QString> note;
        std::optional<QDateTime> createdAt;
        bool operator==(const Fields &) const = default;
    };

    HeldOrderData() = default;
    explicit HeldOrderData(Fields fields)
        : m_fields(std::move(fields))
    {}

    // The server's form, read leniently: ids by their text form, an unparsable time as none.
    // Throws RecordFormatException on a name, note or cart of the wrong type.
    static HeldOrderData fromJson(const Json &json);
    // The device's form, read strictly; throws on any member of the wrong type.
    static HeldOrderData fromLocalJson(const Json &json);
    Json toJson() const;

    const QString &id() const { return m_fields.id; }
    const std::optional<QString> &name() const { return m_fields.name; }
    const std::optional<Json> &cartData() const { return m_fields.cartData; }
    const std::optional<QString> &customerId() const { return m_fields.customerId; }
    const std::optional<QString> &note() const { return m_fields.note; }
    const std::optional<QDateTime> &createdAt() const { return m_fields.createdAt; }
    bool isLocal() const;

    // The stored "subtotal", else the sum of the held lines.
    double subtotal() const;
    // The stored "total"; none when the held cart has no such key.
    std::optional<double> storedTotal() const;
    // One per unit line, the quantity of every other line.
    std::int64_t totalQuantity() const;
    // The held lines as cart lines. A unit line is priced as its unit price × its amount,
    // so its price, subtotal and tax base agree. A price override with its reason, the
    // properties and a custom line's flags come back as they were held.
    QList<CartItem> cartItems() const;

    bool operator==(const HeldOrderData &other) const { return m_fields == other.m_fields; }

private:
    Fields m_fields;
};

class HeldOrdersRepository : public std::enable_shared_from_this<HeldOrdersRepository> {
public:
    using OnlineCheck = std::function<bool()>;
    using UuidSource = std::function<QString()>;

    // `uuid` makes the random part of a local id; a version-4 UUID by default.
    HeldOrdersRepository(std::shared_ptr<PosApi> api, std::shared_ptr<AppDatabase> database,
                         OnlineCheck isOnline, Clock &clock, UuidSource uuid = {});

    // The held-cart map: "line_items", "items", "discount", "discount_code" (only with a
    // code), "subtotal", "tax", "total".
    static Json heldCartMap(const QList<CartItem> &items,
                            const std::optional<QString> &discountCode, double discount,
                            double subtotal, double tax, double total);

    // Online: posted with `idempotencyKey` (one per hold dialog; a fresh one when empty).
    // Offline, refused connection, unknown host or a 4xx answer: saved on the device. Any
    // other failure, and a failed local write, is raised.
    QCoro::Task<HeldOrderData> holdOrder(QList<CartItem> items, std::optional<QString> customerId,
                                         std::optional<QString> discountCode,
                                         std::optional<QString> name, std::optional<QString> note,
                                         double discount, double subtotal, double tax, double total,
                                         QString idempotencyKey = {});
    // The device's held orders first, then the server's; never fails.
    QCoro::Task<QList<HeldOrderData>> getHeldOrders();
    // A local id leaves the device's list; a server id needs a connection and a DELETE.
    QCoro::Task<> deleteHeldOrder(QString id);

private:
    QCoro::Task<HeldOrderData> storeLocally(Json cart, std::optional<QString> customerId,
                                            std::optional<QString> name,
                                            std::optional<QString> note);
    QCoro::Task<QList<HeldOrderData>> readLocal();

    std::shared_ptr<PosApi> m_api;
    std::shared_ptr<AppDatabase> m_database;
    OnlineCheck m_isOnline;
    Clock &m_clock;
    UuidSource m_uuid;
    std::shared_ptr<FifoSerializer> m_localChanges = std::make_shared<FifoSerializer>();
};

} // namespace kelvra
