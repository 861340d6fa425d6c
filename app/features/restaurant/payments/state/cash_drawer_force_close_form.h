#pragma once
// The rules of a manager's force close of an abandoned drawer session, without widgets. Made
// once per opening of the dialog: it notes the selected store and takes the drawer API of that
// moment, and refuses to send once another store is selected. The request carries one
// Idempotency-Key from its first attempt to its last, so a force close resent after a lost
// answer closes the session once; only after a definite refusal does an edited count or reason
// go under a fresh key. One request at a time.

#include "data/api/uncertain_outcome.h"

#include "data/models/money.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace kelvra {

class CashDrawerApi;
class ProviderContainer;

class CashDrawerForceCloseForm {
public:
    using NewKey = std::function<QString()>;

    static QString countProblem() { return QStringLiteral("Enter the physical cash count"); }
    static QString reasonProblem() { return QStringLiteral("A reason is required"); }
    static QString restaurantChangedMessage()
    {
        return QStringLiteral("Restaurant changed. Close this dialog.");
    }
    static QString uncertainMessage()
    {
        return QStringLiteral("The session may already be closed. \"Force close\" sends the same "
                              "request again, and it is recorded once.");
    }
    static constexpr int kReasonLimit = 500;

    // `sessionId` and `currency` of the entry. `newKey` defaults to a fresh Idempotency-Key.
    CashDrawerForceCloseForm(ProviderContainer &container, QString sessionId, QString currency,
                             NewKey newKey = {});

    const QString &sessionId() const { return m_sessionId; }
    const QString &currency() const { return m_currency; }
    const QString &idempotencyKey() const { return m_key.key(); }

    // A count read as an amount of at most two decimals, blanks around it ignored, from zero
    // to the shop's most; none otherwise.
    static std::optional<Money> parsedCount(const QString &text, const QString &currency);
    void setCount(QString text) { m_count = std::move(text); }
    void setReason(QString text) { m_reason = std::move(text); }

    struct Problems {
        std::optional<QString> count;
        std::optional<QString> reason;
        bool any() const { return count || reason; }
    };
    Problems validate() const;

    // Validates, checks the store noted at opening, then sends. True once the session is
    // closed; otherwise error() says why. The form must outlive the task (hold it in a
    // shared_ptr).
    QCoro::Task<bool> submit();
    bool isSaving() const { return m_saving; }
    const std::optional<QString> &error() const { return m_error; }

private:
    std::optional<QString> selectedStore() const;

    ProviderContainer &m_container;
    std::shared_ptr<CashDrawerApi> m_api;
    std::optional<QString> m_storeId;
    QString m_sessionId;
    QString m_currency;
    RetryKey<std::pair<QString, QString>> m_key;
    QString m_count;
    QString m_reason;
    bool m_saving = false;
    std::optional<QString> m_error;
};

} // namespace kelvra
