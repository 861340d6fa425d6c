#pragma once
// What a sale submission asks of the screen, apart from the submission itself, so each of
// its pieces (tender checks, outcome, receipt printing) can reach the screen without the
// coordinator. The payment screen implements it with widgets; tests with counters.

#include "data/models/checkout_credit_models.h"
#include "data/models/money.h"
#include "features/register/state/sale_outcome.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace kelvra {

enum class SaleNoticeTone { guidance, failure, success };

// What the transfer wait gives back: closed without a choice, a captured transfer chosen, or
// "continue without a match".
struct TransferAwaitResult {
    enum class Kind { dismissed, matched, manual };
    Kind kind = Kind::manual;
    std::optional<IncomingTransferModel> transfer = std::nullopt;
};

// Every call may outlive the screen; the submission asks isShown() after each wait before it
// touches anything.
class SaleSubmissionUi {
public:
    virtual ~SaleSubmissionUi() = default;
    // The checkout is still on screen.
    virtual bool isShown() const = 0;
    // The "Open Session Required" dialog; true when the cashier chose "Open Session".
    virtual QCoro::Task<bool> confirmOpenSession() = 0;
    // Leaves the checkout for another page ("/session/open").
    virtual void openRoute(QString location) = 0;
    // Waits for a captured bank transfer of `amount` (in the sale's currency). Without
    // transfer capture the answer is "continue without a match".
    virtual QCoro::Task<TransferAwaitResult> awaitTransfer(Money amount);
    // Attaches a chosen transfer to the new order without recording a second payment; the
    // link is kept until the server has answered it for certain.
    virtual QCoro::Task<> matchTransfer(QString orderId, QString transferId);
    // The outcome dialog; completes when it closes ("Done / New sale").
    virtual QCoro::Task<> showOutcome(SaleOutcome outcome) = 0;
    // A 4-second notice.
    virtual void showNotice(QString text, SaleNoticeTone tone) = 0;
};

} // namespace kelvra
