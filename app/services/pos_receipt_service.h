#pragma once
// E-receipts of retail sales, by text message or e-mail. Every request is first an outbox row
// ("pos_receipt" / "send", keyed by the request key), so a request made offline, or for a sale
// that so far exists only on this device, is delivered once the sale has reached the server.
//
// A service is made for one register context (store, account user, staff member, retail
// backend) and only touches rows written under that same context: rows of another store, staff
// member or account neither send nor answer until that context is signed in again.

#include "data/local/tables/sync_queue_table.h"
#include "foundation/utils/json.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

class ApiClient;
class AppDatabase;

// The server's answer about one delivery, or "local_queued" for a request still waiting in
// the outbox (no id then).
class PosReceiptResult {
public:
    PosReceiptResult(QString status, std::optional<QString> id = std::nullopt,
                     std::optional<QString> lastError = std::nullopt);

    static inline const QString statusQueued = QStringLiteral("queued");
    static inline const QString statusSent = QStringLiteral("sent");
    static inline const QString statusFailed = QStringLiteral("failed");
    static inline const QString statusLocalQueued = QStringLiteral("local_queued");

    // Strict: text "status" of "queued", "sent" or "failed", text "id", "last_error" text or
    // null (or absent). Anything else throws FormatException "Invalid receipt delivery
    // response.".
    static PosReceiptResult fromJson(const Json &json);
    Json toJson() const; // {"status", "id", "last_error"}

    const QString &status() const { return m_status; }
    const std::optional<QString> &id() const { return m_id; }
    const std::optional<QString> &lastError() const { return m_lastError; }

    bool operator==(const PosReceiptResult &) const = default;

private:
    QString m_status;
    std::optional<QString> m_id;
    std::optional<QString> m_lastError;
};

// Who a service acts for. `actor` is "<user id>:<staff id>", each part empty when absent.
struct PosReceiptContext {
    QString storeId;
    QString actor;

    static QString actorOf(const QString &userId, const QString &staffId)
    {
        return userId + QLatin1Char(':') + staffId;
    }
    bool operator==(const PosReceiptContext &) const = default;
};

// Failures: state failures are std::logic_error with a "Bad state: " text, the invalid
// destination a std::invalid_argument "Invalid argument: ...", malformed answers
// FormatException, and HTTP failures the client's own, passed on unchanged.
class PosReceiptService : public std::enable_shared_from_this<PosReceiptService> {
public:
    // True while the session is still the one the service was made for, on the retail
    // backend. Read on the UI thread.
    using ContextCheck = std::function<bool()>;

    PosReceiptService(std::shared_ptr<AppDatabase> database, std::shared_ptr<ApiClient> client,
                      PosReceiptContext context, ContextCheck isContextCurrent);

    const QString &storeId() const { return m_context.storeId; }
    const QString &actor() const { return m_context.actor; }
    bool isContextCurrent() const;

    // "sms": "+" and 8 to 15 digits, the first not 0; "mail": one "@" between runs without
    // blanks or "@", a point inside the second run. Trimmed first; other channels never.
    static bool validRecipient(const QString &channel, const QString &recipient);

    // Whether this context may touch a row: context current and the payload's "store_id" and
    // "actor" are this service's. A non-object payload is never owned.
    bool owns(const Json &payload) const;

    // Delivers one outbox row now: POST <order>/pos-receipts with its channel, recipient and
    // request key; on a valid answer writes "delivery_id" and "delivery_status" into the
    // payload and completes the row. Any failure leaves the row as it was.
    QCoro::Task<PosReceiptResult> submit(SyncQueueData row);

    // Finds or writes the request's row in one transaction, then delivers it (online, order
    // known, not yet accepted), refreshes its status (accepted before), or reports what is
    // saved. `orderId` is the server id, or the local one when `offline`.
    QCoro::Task<PosReceiptResult> request(QString channel, bool offline, bool online,
                                          QString orderId, QString recipient, QString requestKey);

    // GET <order>/pos-receipts/<delivery id>.
    QCoro::Task<PosReceiptResult> checkStatus(QString orderId, QString deliveryId);

    // The payload saved under the request key, none without one; another context's row
    // throws.
    QCoro::Task<std::optional<Json>> savedRequest(QString requestKey);

private:
    bool ownedByThisContext(const Json &payload) const;

    std::shared_ptr<AppDatabase> m_database;
    std::shared_ptr<ApiClient> m_client;
    PosReceiptContext m_context;
    ContextCheck m_isContextCurrent;
};

} // namespace kelvra
