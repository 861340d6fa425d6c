#pragma once
// The refund of one retail order without its widgets: the order read with its returns, the
// choices of the form, the server's price of the refund, the user's confirmation of that
// price, the send, and the refund held for a retry while its outcome is unknown.
//
// One Idempotency-Key travels with the refund from its first attempt to its last. A time-out,
// no answer, a 408, a 429, a 5xx or an unreadable answer keeps the request whole (key and
// body): the form locks and process() sends that same request again. Only a definite answer
// frees it; after a refusal nothing was made, so the next refund goes under a new key. The
// refund service holds an uncertain refund for its order, so a controller made later for the
// same order offers the same retry. Answers that arrive after the controller is gone change
// nothing.

#include "data/models/money.h"
#include "features/orders/state/refund_form.h"
#include "services/refund_service.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

class ProviderContainer;

class RefundController {
public:
    enum class View { notPermitted, loading, failed, notFound, notRefundable, form };
    enum class Tone { plain, warning, error };
    // What the user is asked to confirm: the server's price with the choices it prices.
    struct Confirmation {
        std::optional<QString> reason;
        Money amount;
        bool restock = true;
    };
    using AskConfirmation = std::function<QCoro::Task<bool>(Confirmation)>;

    // `newKey` makes the request ids (newIdempotencyKey by default). Without the refund right
    // the view is notPermitted and nothing loads.
    RefundController(ProviderContainer &container, QString orderId,
                     std::function<QString()> newKey = {});
    ~RefundController();
    RefundController(const RefundController &) = delete;
    RefundController &operator=(const RefundController &) = delete;

    // Told after every change of what the screen shows.
    std::function<void()> onChanged;
    // Every message of the screen.
    std::function<void(QString, Tone)> onNotice;
    // The question before a refund is sent; no answer counts as no.
    AskConfirmation askConfirmation;

    View view() const { return m_view; }
    // The load's failure sentence, in the failed view.
    const QString &loadFailure() const { return m_loadFailure; }
    // Why the order cannot be refunded, in the notRefundable view.
    QString notRefundableReason() const;
    const RefundForm &form() const { return m_form; }
    const QString &currency() const { return m_currency; }
    bool isProcessing() const { return m_processing; }
    // A refund whose outcome is unknown holds the form until it is answered.
    bool isLocked() const { return m_pending.has_value(); }
    bool isEditable() const { return !isLocked() && !m_processing; }
    const std::optional<RefundRequest> &pending() const { return m_pending; }
    // The key the next new refund goes under.
    const QString &idempotencyKey() const { return m_idempotencyKey; }
    // The held refund's amount, else what the form's choices come to.
    Money amount() const;
    // "Retry refund", "Process refund" or "Processing…".
    QString processLabel() const;

    // ---- choices, refused while the form is not editable
    void setFullRefund(bool full);
    void toggleReason(const QString &reason);
    void setCustomReason(QString text);
    void setRestock(bool restock);
    void increase(const QString &lineId);
    void decrease(const QString &lineId);

    // Reads the order and its returns afresh, and the refund held for it.
    QCoro::Task<> load();
    // The held refund again, key and body unchanged; else the form's refund priced by the
    // server, checked against what is left, confirmed and sent under the controller's key.
    // The result of the send; none when nothing was sent (a check, a failed preview, no).
    // After a refund the controller stays processing: nothing more goes from it.
    QCoro::Task<std::optional<RefundResult>> process();

private:
    QCoro::Task<RefundResult> send(RefundRequest request);
    void settle(const RefundResult &result);
    void changed();
    void notice(const QString &text, Tone tone);
    bool edit();

    ProviderContainer &m_container;
    QString m_orderId;
    std::function<QString()> m_newKey;
    QString m_currency;
    QString m_idempotencyKey;
    View m_view = View::loading;
    QString m_loadFailure;
    RefundForm m_form;
    bool m_processing = false;
    std::optional<RefundRequest> m_pending;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace kelvra
