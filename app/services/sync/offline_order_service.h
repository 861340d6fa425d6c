#pragma once
// A retail sale paid while the backends cannot be reached: checked against its payment legs,
// written whole (sale, lines, outbox row and, for the checkout, the emptied saved cart in one
// transaction), then added to the cached till session's cash and taken off the cached stock.
// It sits with the cart records it reads.
//
// The answer is the committed write: once the transaction has committed the sale exists and
// is reported as made, whatever happens to the cached balance or stock afterwards (those are
// logged). Nothing is written when any check fails. A local id already recorded is never
// recorded again: the answer is that sale, marked as recorded before.

#include "data/models/money.h"
#include "data/models/sale/cart_state.h"
#include "data/models/split_payment_model.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

class AppDatabase;
class Clock;
class LocationRepository;
class SessionRepository;

class OfflineOrderResult {
public:
    static OfflineOrderResult succeeded(QString localId, QString orderNumber);
    // The sale of this local id was recorded by an earlier call; nothing new was written.
    static OfflineOrderResult recordedBefore(QString localId, QString orderNumber);
    static OfflineOrderResult failed(QString error);

    bool success() const { return m_success; }
    bool alreadyRecorded() const { return m_alreadyRecorded; }
    const std::optional<QString> &localId() const { return m_localId; }
    const std::optional<QString> &orderNumber() const { return m_orderNumber; }
    const std::optional<QString> &error() const { return m_error; }

    bool operator==(const OfflineOrderResult &) const = default;

private:
    bool m_success = false;
    bool m_alreadyRecorded = false;
    std::optional<QString> m_localId;
    std::optional<QString> m_orderNumber;
    std::optional<QString> m_error;
};

// Not an aggregate: a temporary of it inside a co_await would be destroyed twice (GCC 12).
struct OfflineOrderRequest {
    OfflineOrderRequest() {}

    // The register context: "user id:staff id".
    QString actor;
    // The sale's request id when an online try came first: its "Idempotency-Key" becomes the
    // local id, so the replay of this row and that try are one sale. None makes a new id.
    std::optional<QString> localId;
    // Empties the saved cart ("persisted_cart") in the sale's own transaction, so a restart
    // never brings back the cart of a recorded sale.
    bool clearsSavedCart = false;
    std::optional<QString> storeId;
    std::optional<QString> customerId;
    std::optional<QString> discountCode;
    std::optional<QString> locationId;
    std::optional<QString> sessionId;
    std::optional<QString> staffId;
    std::optional<QString> note;
    QList<CartItem> items;
    QList<SplitPaymentEntry> payments;
    // In the sale's currency; the payload writer turns them into numbers.
    Money amountPaid;
    Money change;
    Money discount;
    Money subtotal;
    Money tax;
    // The checkout total plus the tip.
    Money total;
    std::optional<Money> tip;
};

class OfflineOrderService {
public:
    OfflineOrderService(std::shared_ptr<AppDatabase> database,
                        std::shared_ptr<SessionRepository> sessions,
                        std::shared_ptr<LocationRepository> locations, Clock &clock,
                        std::function<QString()> newLocalId = {});

    // Never throws; a refusal is a failed result with its sentence.
    QCoro::Task<OfflineOrderResult> createOfflineOrder(OfflineOrderRequest request);

    // "OFF-" and the last six digits of the epoch milliseconds.
    static QString orderNumberAt(const QDateTime &moment);

private:
    std::shared_ptr<AppDatabase> m_database;
    std::shared_ptr<SessionRepository> m_sessions;
    std::shared_ptr<LocationRepository> m_locations;
    Clock &m_clock;
    std::function<QString()> m_newLocalId;
};

} // namespace kelvra
