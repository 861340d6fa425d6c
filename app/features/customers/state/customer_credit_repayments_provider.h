#pragma once
// Credit repayments whose outcome is not known yet, kept per customer for the store's session
// whatever screen is open. A repayment's key is made when it is first confirmed and kept, with
// its body, until the server answers for certain: after a time-out, a dropped or unreadable
// answer, a 5xx or a 429 the same repayment is offered again under the same key (the server
// records it once), from any credit screen of that customer, however often it was left. Only a
// success or a refusal lets a new repayment start. The write runs here, not in the screen, so
// leaving the screen while it runs loses nothing. A recorded repayment tells the customer pages
// that the account moved and reads the customer again (its "credit_used" moved too).
// Store-scoped: the clear-all forgets them, so nothing is sent under another store.

#include "data/models/customer_model.h"
#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"
#include "foundation/utils/async/latest_load.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>

namespace kelvra {

class CustomerRepository;
class ProviderContainer;

// What the repayment dialog answers: the amount above zero, "cash", "card" or
// "bank_transfer", and the trimmed reference and note (none when blank).
struct CustomerCreditRepaymentForm {
    CustomerCreditRepaymentForm(double amount, QString paymentMethod,
                                std::optional<QString> reference, std::optional<QString> note)
        : amount(amount)
        , paymentMethod(std::move(paymentMethod))
        , reference(std::move(reference))
        , note(std::move(note))
    {}

    double amount;
    QString paymentMethod;
    std::optional<QString> reference;
    std::optional<QString> note;

    bool operator==(const CustomerCreditRepaymentForm &) const = default;
};

// A repayment confirmed once and not yet answered for certain.
struct CustomerCreditPendingRepayment {
    CustomerCreditRepaymentForm form;
    std::optional<QString> orderId;
    QString idempotencyKey;
    // The last uncertain failure's text; empty before the first answer.
    QString lastFailure;

    bool operator==(const CustomerCreditPendingRepayment &) const = default;
};

enum class CustomerCreditRepaymentStatus {
    recorded,
    refused,   // a definite failure: the key is dropped
    uncertain, // may have been recorded, or was put off: retry with the same key
    busy,      // one of this customer is already running: nothing was sent
    gone,      // the holder went meanwhile (a store switch)
};

struct CustomerCreditRepaymentOutcome {
    CustomerCreditRepaymentStatus status = CustomerCreditRepaymentStatus::gone;
    QString message;
};

struct CustomerCreditRepaymentsState {
    // By customer id.
    QHash<QString, CustomerCreditPendingRepayment> pending;
    // Customers whose repayment is being sent now.
    QSet<QString> running;

    bool operator==(const CustomerCreditRepaymentsState &) const = default;
};

class CustomerCreditRepaymentsNotifier final : public Notifier<CustomerCreditRepaymentsState> {
public:
    CustomerCreditRepaymentsNotifier(ProviderContainer &container,
                                     std::shared_ptr<CustomerRepository> repository);
    ~CustomerCreditRepaymentsNotifier() override;

    std::optional<CustomerCreditPendingRepayment> pendingFor(const QString &customerId) const;
    bool isRunning(const QString &customerId) const { return state().running.contains(customerId); }

    // A new repayment gets its key here; while one of this customer is pending, this sends the
    // pending one again (same key and body) whatever `form` says.
    QCoro::Task<CustomerCreditRepaymentOutcome>
    record(QString customerId, CustomerCreditRepaymentForm form, std::optional<QString> orderId);
    // The pending repayment again; refused (with no message) when there is none.
    QCoro::Task<CustomerCreditRepaymentOutcome> retry(QString customerId);

    // The clear-all: every pending repayment is dropped, and a write still running keeps
    // nothing when it ends.
    void forget();

    // The follow-up reads (tests wait on it).
    const TaskScope &tasks() const { return m_tasks; }

private:
    QCoro::Task<CustomerCreditRepaymentOutcome> send(QString customerId);
    QCoro::Task<> readCustomerAgain(QString customerId);

    ProviderContainer &m_container;
    std::shared_ptr<CustomerRepository> m_repository;
    LatestLoad m_loads;
    TaskScope m_tasks;
};

// Kept for the store's session (not disposed when unwatched).
extern const NotifierProvider<CustomerCreditRepaymentsNotifier> customerCreditRepaymentsProvider;

// The failure's text form, its first "Exception: " removed, trimmed.
QString customerCreditFailureText(std::exception_ptr failure);

} // namespace kelvra
