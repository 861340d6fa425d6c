#pragma once
// The rules of one cash operation dialog, without widgets: opening a session with its float,
// counting and closing it, a cash movement or a no-sale. Made once per opening of the dialog,
// it keeps that opening's request id for every resend of the same body, so a retry after a lost
// answer is one write on the server; only after a definite refusal does an edited body get a
// fresh id (adding the manager PIN a refusal asked for keeps it). A blind close shows no expected
// amount and leaves the variance to the server.

#include "foundation/utils/json.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

class CashDrawerNotifier;
struct CashDrawerState;

class CashDrawerEntryForm {
public:
    // "open", "close", "no_sale", or a movement: "paid_in", "paid_out", "safe_drop",
    // "bank_drop", "tip_out".
    using NewRequestId = std::function<QString()>;

    // `drawer`: the holder's state as the dialog opens. `newRequestId` defaults to a UUID v4.
    CashDrawerEntryForm(QString kind, const CashDrawerState &drawer,
                        NewRequestId newRequestId = {});

    const QString &kind() const { return m_kind; }
    bool isMovement() const;
    // "Open drawer session", "Count & close session", "Paid in", … "Record no-sale".
    QString title() const;
    const QString &requestId() const { return m_requestId; }
    const std::optional<QString> &sessionId() const { return m_sessionId; }
    const QString &currency() const { return m_currency; }

    // Close only: the expected amount line, none for a blind count (nothing of the expected
    // total may show).
    std::optional<QString> expectedLine() const;
    // Close only: whether the manager PIN field shows.
    bool managerPinShown() const;
    bool managerPinNeeded() const { return m_managerPinNeeded; }

    // The longest leading part of `text` made of digits, one point and two decimals.
    static QString filteredAmount(const QString &text);
    const QString &amountText() const { return m_amount; }
    // Typing drops any denomination count.
    void setAmountText(const QString &text);
    // A report of the denomination counter: its counts and total replace the amount.
    void takeCount(Json counts, qint64 totalCents);
    const std::optional<Json> &counts() const { return m_counts; }
    void setNotes(QString notes) { m_notes = std::move(notes); }
    void setManagerPin(QString pin) { m_pin = std::move(pin); }

    struct Problems {
        std::optional<QString> amount;
        std::optional<QString> notes;
        bool any() const { return amount || notes; }
    };
    Problems validate() const;

    // Validates, then sends through `notifier` unless `stillCurrent` says the restaurant
    // changed. True once written. On failure `error` holds the text and a mention of a manager
    // brings up the PIN field. The form must outlive the task (hold it in a shared_ptr).
    QCoro::Task<bool> submit(std::shared_ptr<CashDrawerNotifier> notifier,
                             std::function<bool()> stillCurrent);
    bool isSaving() const { return m_saving; }
    const std::optional<QString> &error() const { return m_error; }

private:
    // What the next send carries, for telling a resend from an edited one; the PIN aside.
    Json body(qint64 amountCents) const;

    QString m_kind;
    NewRequestId m_newRequestId;
    QString m_requestId;
    std::optional<QString> m_sessionId;
    QString m_currency;
    bool m_blindClose = false;
    bool m_canManage = false;
    qint64 m_expectedCents = 0;
    QString m_amount;
    QString m_notes;
    QString m_pin;
    std::optional<Json> m_counts;
    bool m_saving = false;
    bool m_managerPinNeeded = false;
    std::optional<QString> m_error;
    // The body last refused for certain; a different one goes under a new id.
    std::optional<Json> m_refusedBody;
};

} // namespace kelvra
