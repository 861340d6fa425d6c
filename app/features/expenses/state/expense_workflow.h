#pragma once
// A bill's workflow as its page runs it: which steps the session may take on a bill of its
// status, the steps themselves (each followed, on success, by a fresh read of the bill and the
// list), deleting a draft, and the payment form of the payment sheet. The server decides every
// step; the client only chooses what to offer.

#include "data/api/uncertain_outcome.h"
#include "data/models/expense_model.h"
#include "data/repositories/expenses_repository.h"

#include <QtCore/QDate>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>
#include <optional>
#include <variant>

namespace kelvra {

class ProviderContainer;

// The session's expense rights; an administrator has them all.
struct ExpensePermissions {
    bool write = false;
    bool approve = false;
    bool pay = false;
    bool voidBill = false;
};
ExpensePermissions expensePermissions(ProviderContainer &container);

// The buttons a bill's page shows. A status this client does not know offers none.
struct ExpenseOfferedActions {
    bool edit = false;
    bool submit = false;
    bool approve = false;
    bool reject = false;
    bool recordPayment = false;
    bool voidBill = false;
    bool deleteDraft = false;
    bool operator==(const ExpenseOfferedActions &) const = default;
};
ExpenseOfferedActions expenseOfferedActions(const ExpenseModel &bill,
                                            const ExpensePermissions &permissions);

// The sentence a failure is shown with ("Failed to load: " and it).
QString expenseFailureText(std::exception_ptr failure);

enum class ExpenseStep { submit, approve, reject, voidBill };

struct ExpenseStepOutcome {
    bool succeeded = false;
    // "Expense approved", "Failed: " and the failure's sentence.
    QString message;
};

// The step on bill `id` (notes for an approval, the reason for a rejection or a void; blank is
// left out). On success the bill and the list are read again.
QCoro::Task<ExpenseStepOutcome> runExpenseStep(ProviderContainer &container, QString id,
                                               ExpenseStep step, std::optional<QString> text = {});
// "Expense deleted" and the list read again, or "Delete failed: " and the sentence.
QCoro::Task<ExpenseStepOutcome> deleteDraftExpense(ProviderContainer &container, QString id);

// One opening of the payment sheet: its key is made here and sent with every try of one payment,
// so a payment sent again after an uncertain outcome is recorded once; a payment edited after
// a refusal goes under a fresh key.
class ExpensePaymentForm {
public:
    ExpensePaymentForm(ExpenseModel bill, QDate today);

    const ExpenseModel &bill() const { return m_bill; }
    const QString &idempotencyKey() const { return m_key->key(); }
    const std::shared_ptr<RetryKey<ExpensePaymentDraft>> &retryKey() const { return m_key; }
    QDate today() const { return m_today; }
    // The balance due as typed: "80.00".
    QString startingAmount() const;

    struct Entries {
        QString amount;
        ExpensePaymentMethod method = ExpensePaymentMethod::cash;
        QDate paidOn;
        QString reference;
        QString notes;
    };
    // The payment to send, or the sentence that refuses it: the money reader's for a figure
    // that does not read to the cent ("Use at most 2 decimals."; a comma is no decimal point),
    // "Enter a valid amount" for 0, "Amount exceeds balance due (80.00)" past the balance the
    // sheet was opened with. Blank reference and notes are none.
    std::variant<ExpensePaymentDraft, QString> read(const Entries &entries) const;

private:
    ExpenseModel m_bill;
    QDate m_today;
    std::shared_ptr<RetryKey<ExpensePaymentDraft>> m_key;
};

// Sends the payment to bill `id` under the sheet's key. On success the bill and the list are
// read again; a failure is "Failed: " and its sentence.
QCoro::Task<ExpenseStepOutcome>
recordExpensePayment(ProviderContainer &container, QString id, ExpensePaymentDraft payment,
                     std::shared_ptr<RetryKey<ExpensePaymentDraft>> key);

} // namespace kelvra
