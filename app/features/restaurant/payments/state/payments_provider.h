#pragma once
// The selected restaurant's payment transactions for the transactions screen: one filtered
// server page at a time, a fresh read of one transaction for its details, and manual refunds,
// one at a time per holder. Loads count generations: only the newest load started changes the
// state, and nothing lands after the holder was discarded (screen gone, restaurant changed).

#include "data/api/restaurant/payment_api.h"
#include "data/models/restaurant/payment_transaction.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"
#include "foundation/utils/async/latest_load.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>

namespace kelvra {

struct PaymentsFilter {
    std::optional<QString> from;
    std::optional<QString> to;
    std::optional<QString> method;
    std::optional<QString> status;
    // Already trimmed; an empty one is not sent.
    std::optional<QString> search;

    // A date range, a method or a status is set (the search does not count).
    bool narrowed() const { return from.has_value() || method.has_value() || status.has_value(); }
    bool operator==(const PaymentsFilter &) const = default;
};

struct PaymentsState {
    QList<PaymentTransaction> transactions;
    PaymentsFilter filter;
    bool loading = false;
    bool refunding = false;
    std::optional<QString> error;
    int page = 1;
    int lastPage = 1;
    int total = 0;

    bool operator==(const PaymentsState &) const = default;
};

// A refund refused on this terminal before any request was sent: another one of this holder
// is still under way. Its text is shown as it is, and it says nothing about the earlier one.
class PaymentRefundBusyError : public AppException {
public:
    PaymentRefundBusyError()
        : AppException(QStringLiteral("Another refund is already being recorded."))
    {}
};

// The sentence shown for any failure of the payment calls.
QString paymentError(std::exception_ptr failure);

// Whether a refund that failed this way may still have been recorded: no answer, an answer
// that did not confirm it, a 408 or a 5xx. A refusal made on this terminal never is.
bool paymentRefundUncertain(std::exception_ptr failure);

class PaymentsNotifier final : public Notifier<PaymentsState> {
public:
    static QString restaurantMismatchMessage()
    {
        return QStringLiteral("Transaction restaurant does not match the selected restaurant.");
    }

    // `restaurantId`: the selected store's identifier when the holder was made, if any.
    PaymentsNotifier(std::shared_ptr<PaymentApi> api, std::optional<QString> restaurantId);

    const std::optional<QString> &restaurantId() const { return m_restaurantId; }

    // Loads `page` under `filter` (the current filter when none). Never throws: failures land
    // in `error`. `refunding` is never changed by a load.
    QCoro::Task<> load(std::optional<PaymentsFilter> filter = std::nullopt, int page = 1);
    // A fresh read of one transaction; throws on failure. The state is not touched.
    QCoro::Task<PaymentTransaction> details(QString paymentId);
    // Records one refund, then reloads the current page and completes after that reload.
    // Throws PaymentRefundBusyError while another refund runs, else the request's failure.
    QCoro::Task<> refund(QString paymentId, Money amount, Money tipAmount, QString reason,
                         QString requestId, QList<PaymentReturnItem> returnItems);

    // The returnable items of one transaction.
    QCoro::Task<QList<PaymentReturnableItem>> returnableItems(QString paymentId);

private:
    std::shared_ptr<PaymentApi> m_api;
    std::optional<QString> m_restaurantId;
    LatestLoad m_loads;
};

// Made afresh whenever the selected store's identifier or backend kind changes; discarded
// once nothing watches it. Store-scoped.
extern const NotifierProvider<PaymentsNotifier> paymentsProvider;

} // namespace kelvra
