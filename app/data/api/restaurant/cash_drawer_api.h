#pragma once
// The restaurant backend's cash drawer resource: the drawer's configuration, its bills and
// coins, the current drawer session of the restaurant or of one cash terminal with its
// reconciliation summary, opening and closing a session, cash movements and no-sales, the
// session history, a manager's force-close and the X and Z reports. The server owns every cash
// rule (expected cash, variance, approval, duplicate movements); the terminal sends what was
// entered, optional keys left out, in a fixed key order. Every call names the selected restaurant
// in "X-Restaurant-Id"; the restaurant client adds the bearer token and, once a terminal is
// stored on this device for that restaurant, "X-Cash-Terminal-Id". Answers are returned as
// decoded, the payload under "data" left to the caller; failures reach the caller unchanged.

#include "data/api/request_options.h"
#include "data/models/money.h"
#include "foundation/utils/json.h"

#include <QtCore/QDate>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace kelvra {

class ApiClient;

class CashDrawerApi {
public:
    // `restaurantId`: the selected store's identifier, none when no store is selected.
    CashDrawerApi(std::shared_ptr<ApiClient> client, std::optional<QString> restaurantId);

    static QString configurationPath()
    {
        return QStringLiteral("/api/v1/cash-drawer/configuration");
    }
    static QString denominationsPath()
    {
        return QStringLiteral("/api/v1/cash-drawer/denominations");
    }
    static QString sessionPath() { return QStringLiteral("/api/v1/cash-drawer/session"); }
    static QString openPath() { return QStringLiteral("/api/v1/cash-drawer/open"); }
    static QString closePath() { return QStringLiteral("/api/v1/cash-drawer/close"); }
    static QString transactionPath() { return QStringLiteral("/api/v1/cash-drawer/transaction"); }
    static QString noSalePath() { return QStringLiteral("/api/v1/cash-drawer/no-sale"); }
    static QString historyPath() { return QStringLiteral("/api/v1/cash-drawer/history"); }
    static constexpr int kHistoryPageSize = 25;

    const std::optional<QString> &restaurantId() const { return m_restaurantId; }

    // An answer without a body is a FormatException.
    QCoro::Task<Json> configuration();
    // An answer without a body reads as an empty object.
    QCoro::Task<Json> denominations();
    // "terminal_id" in the query only when a terminal is given. An answer without a body reads
    // as an empty object.
    QCoro::Task<Json> currentSession(std::optional<QString> terminalId = std::nullopt);

    // PUT of the settings: "mode", "blind_close", "variance_threshold", "terminals" (each
    // {"name"} or {"name","id"}), as given. An answer without a body is a FormatException.
    QCoro::Task<Json> updateConfiguration(Json settings);

    // Opening and closing carry no request id of their own: `idempotencyKey`, made once per
    // dialog, goes as "Idempotency-Key" so a resent open or close is one write.
    // Body: "opening_amount", "currency", "notes", then "terminal_id" and
    // "opening_denominations" when given.
    QCoro::Task<Json> openSession(QString currency, QString notes, Money openingAmount,
                                  std::optional<Json> openingCounts = std::nullopt,
                                  std::optional<QString> terminalId = std::nullopt,
                                  std::optional<QString> idempotencyKey = std::nullopt);
    // Body: "closing_amount", "session_id", "notes", then "closing_denominations" and
    // "manager_pin" when given. The PIN goes as typed; the server decides whether it is needed.
    QCoro::Task<Json> closeSession(Money closingAmount, std::optional<Json> closingCounts,
                                   std::optional<QString> managerPin, QString notes,
                                   QString sessionId,
                                   std::optional<QString> idempotencyKey = std::nullopt);
    // Body: "type", "amount", "reason", "session_id", "request_id", then "category" when given.
    QCoro::Task<Json> recordTransaction(Money amount, std::optional<QString> category,
                                        QString reason, QString requestId, QString sessionId,
                                        QString type);
    // Body: "reason", "session_id", "request_id".
    QCoro::Task<Json> noSale(QString reason, QString requestId, QString sessionId);
    // Query: "page", "per_page" 25, then "start_date", "end_date" (calendar dates) and
    // "status" when given.
    QCoro::Task<Json> history(std::optional<QDate> startDate, int page,
                              std::optional<QString> status = std::nullopt,
                              std::optional<QDate> endDate = std::nullopt);
    // Body: "closing_amount", "reason", and "notes" carrying the reason again. The body has no
    // request id: `idempotencyKey`, made once per dialog, goes as "Idempotency-Key".
    QCoro::Task<Json> forceClose(Money closingAmount, QString reason, QString sessionId,
                                 std::optional<QString> idempotencyKey = std::nullopt);
    QCoro::Task<Json> xReport(QString sessionId);
    QCoro::Task<Json> zReport(QString sessionId);

private:
    // "X-Restaurant-Id" of the selected restaurant, when one is selected.
    RequestOptions restaurantOptions() const;
    QCoro::Task<Json> write(QByteArray method, QString path, Json body,
                            std::optional<QString> idempotencyKey, bool bodyRequired);
    QCoro::Task<Json> read(QString path);

    std::shared_ptr<ApiClient> m_client;
    std::optional<QString> m_restaurantId;
};

} // namespace kelvra
