#pragma once
// The restaurant backend's payment transactions: a filtered page of them, one of them, the
// order items still returnable against one, and a manual refund recorded against one. The
// restaurant client adds the bearer token and "X-Restaurant-Id"; failures reach the caller
// unchanged.

#include "data/models/money.h"
#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace kelvra {

class ApiClient;

struct PaymentListQuery {
    // Days as "yyyy-MM-dd".
    std::optional<QString> from;
    std::optional<QString> to;
    std::optional<QString> method;
    std::optional<QString> status;
    // Sent only when not empty.
    std::optional<QString> search;
    int page = 1;
};

// One returned item of a refund.
struct PaymentReturnItem {
    QString orderItemId;
    int quantity = 1;
    bool restock = false;
    bool operator==(const PaymentReturnItem &) const = default;
};

class PaymentApi {
public:
    static constexpr int kPageSize = 25;
    static QString listPath() { return QStringLiteral("/api/v1/payments"); }

    explicit PaymentApi(std::shared_ptr<ApiClient> client);

    // The answer object unchanged ("data" and "meta" are checked by the caller). An answer
    // without a body: FormatException "No payment list returned.".
    QCoro::Task<Json> list(PaymentListQuery query);
    // The answer object unchanged; without a body: "No payment details returned.".
    QCoro::Task<Json> show(QString paymentId);
    // The items under "data", each checked; FormatException "Invalid returnable items
    // response." or "Invalid returnable item.".
    QCoro::Task<QList<Json>> returnableItems(QString paymentId);
    // The answer object when its "success" is true; otherwise FormatException "Refund
    // recording was not confirmed." (the outcome is then unknown to the caller).
    QCoro::Task<Json> refund(QString paymentId, Money amount, Money tipAmount, QString reason,
                             QString requestId, QList<PaymentReturnItem> returnItems = {});

    // The refund body in its key order; "return_items" only when some are given.
    static Json refundBody(Money amount, Money tipAmount, const QString &reason,
                           const QString &requestId, const QList<PaymentReturnItem> &returnItems);

private:
    std::shared_ptr<ApiClient> m_client;
};

} // namespace kelvra
