#pragma once
// The retail backend's quotation endpoints, one request per operation. Answers are the bodies
// as sent; failures are the client's own, untouched. Every id goes into its path as one
// encoded segment, and an empty id sends nothing.

#include "foundation/state/provider.h"
#include "foundation/utils/json.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace kelvra {

class ApiClient;

class QuotationsApi {
public:
    static constexpr int kPageSize = 25;

    explicit QuotationsApi(std::shared_ptr<ApiClient> client);

    // GET /api/v1/quotations with, in this order, "status" (when given), "search" (when not
    // empty), "expiring_soon"=1 (when on), "per_page"=25 and "page".
    QCoro::Task<Json> list(std::optional<QString> statusWireText, std::optional<QString> search,
                           bool expiringSoon, int page);
    QCoro::Task<Json> stats();
    QCoro::Task<Json> get(QString id);
    // The writes that make something new (a quotation, a copy, an order) carry the
    // Idempotency-Key of the action that made them, so a retried request records nothing new.
    QCoro::Task<Json> create(Json body, QString idempotencyKey);
    QCoro::Task<Json> update(QString id, Json body);
    QCoro::Task<> remove(QString id);
    QCoro::Task<Json> send(QString id);
    QCoro::Task<> resend(QString id);
    QCoro::Task<Json> accept(QString id);
    // {"reason": text} when the reason is there and not empty, else {}.
    QCoro::Task<Json> decline(QString id, std::optional<QString> reason);
    QCoro::Task<Json> approve(QString id);
    QCoro::Task<Json> rejectApproval(QString id);
    QCoro::Task<Json> submitForApproval(QString id);
    QCoro::Task<Json> regenerateToken(QString id);
    QCoro::Task<Json> duplicate(QString id, QString idempotencyKey);
    QCoro::Task<Json> convertToOrder(QString id, QString idempotencyKey);
    // GET .../pdf: the document's bytes as they came.
    QCoro::Task<QByteArray> downloadPdf(QString id);
    QCoro::Task<Json> activity(QString id);
    // {"action", "ids", "reason"}; "reason" only when given, also when empty.
    QCoro::Task<Json> bulk(QString action, QStringList ids, std::optional<QString> reason);

private:
    std::shared_ptr<ApiClient> m_client;
};

extern const Provider<std::shared_ptr<QuotationsApi>> quotationsApiProvider;

} // namespace kelvra
