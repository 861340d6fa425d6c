#pragma once
// The customer credit screen without its widgets: the customer (fetched once) and its credit
// summary, the share of the limit used, the repayment with one key per repayment the user
// means to make, the statement and its PDF, and the texts the screen shows.
//
// Repayments are the store-scoped holder's (customer_credit_repayments_provider): a repayment
// whose outcome is unknown outlives this controller and its screen, and opening the screen
// again offers that repayment, not a new one. The summary is read again whenever the account
// moves (a repayment recorded here or elsewhere, a new limit saved in the editor). The
// controller belongs to one screen and reads the repository at each call.

#include "data/models/customer_model.h"
#include "data/repositories/customer_credit.h"
#include "data/repositories/customer_repository.h"
#include "features/customers/state/customer_credit_repayments_provider.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/latest_load.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QByteArray>
#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <optional>

namespace kelvra {

class AuthState;
class ProviderContainer;

// The colour of the share-used bar.
enum class CustomerCreditBarTone { error, warning, good };

extern const QString kCustomerCreditInvalidAmount;
extern const QString kCustomerCreditRecorded;

class CustomerCreditController {
public:
    // Hands a fetched PDF to the user (shareOrDownloadBytes unless replaced).
    using Share = std::function<QCoro::Task<>(QByteArray bytes, QString fileName)>;

    CustomerCreditController(ProviderContainer &container, QString customerId, Share share = {});
    ~CustomerCreditController();
    CustomerCreditController(const CustomerCreditController &) = delete;
    CustomerCreditController &operator=(const CustomerCreditController &) = delete;

    // Told after every change of the load state.
    std::function<void()> onChanged;
    void setShare(Share share);

    const QString &customerId() const { return m_customerId; }
    const std::optional<CustomerModel> &customer() const { return m_customer; }
    const std::optional<CustomerCreditSummary> &summary() const { return m_summary; }
    bool isLoading() const { return m_loading; }
    const std::optional<QString> &errorText() const { return m_error; }

    // The customer's display name, "Customer Credit" while none is held.
    QString title() const;
    // The store's currency, "MVR" without one.
    QString currencyCode() const;
    bool canOpenStatement() const { return !m_loading && m_customer.has_value(); }
    // A summary with a limit above zero.
    bool hasCreditAccount() const;
    // An administrator or a holder of "customers:write".
    bool mayRecordRepayments() const;
    // The floating and per-order buttons: an account and the right.
    bool offersRepayment() const { return hasCreditAccount() && mayRecordRepayments(); }

    // (Re)loads: the customer once, the summary every time, side by side. An answer
    // overtaken by a later load is dropped; a failure keeps the summary held before.
    void load();
    QCoro::Task<> loadTask();

    // ---- repayment
    // The dialog's starting amount: the given one, else the amount used, else 0.
    double suggestedAmount(std::optional<double> suggested) const;
    // "1500.00" above zero, else empty.
    static QString amountFieldText(double amount);
    // None unless the trimmed amount is a number above zero ("1,000" is not one).
    static std::optional<CustomerCreditRepaymentForm>
    readRepaymentForm(const QString &amountText, const QString &paymentMethod,
                      const QString &reference, const QString &note);
    // The repayment of this customer confirmed earlier whose outcome is still unknown, on
    // this screen or an earlier one.
    std::optional<CustomerCreditPendingRepayment> pendingRepayment() const;
    // This customer's repayment is being sent (perhaps from a screen left since).
    bool isRepaying() const;
    // A new repayment gets its key here; while one is pending, this sends the pending one
    // again (same key and body) whatever `form` says.
    QCoro::Task<CustomerCreditRepaymentOutcome> recordRepayment(CustomerCreditRepaymentForm form,
                                                                std::optional<QString> orderId);
    QCoro::Task<CustomerCreditRepaymentOutcome> retryRepayment();

    // ---- statement
    // From 1 January five years back to today; the picker starts on this month so far.
    QDate statementFirstDay() const;
    QDate statementLastDay() const;
    QDate statementDefaultStart() const;
    // Throws with the repository's failure; failureText gives its text.
    QCoro::Task<CustomerCreditStatement> fetchStatement(QDate from, QDate to);
    // Fetches the PDF and hands it over; answers the failure's text, none on success.
    QCoro::Task<std::optional<QString>> downloadStatementPdf(QDate from, QDate to);
    // "credit-statement-C1-20250301-20250331.pdf", as a clean file name.
    static QString statementFileName(const QString &customerId, const QDate &from, const QDate &to);

    // ---- figures and texts
    // Used over limit within [0, 1]; 0 without a limit above zero.
    static double shareUsed(const CustomerCreditSummary &summary);
    // Above 0.85 error, above 0.5 warning, else good (compared in cents).
    static CustomerCreditBarTone barTone(const CustomerCreditSummary &summary);
    // "45.7% of limit used".
    static QString shareUsedText(double share);
    // "MVR 1500.00".
    static QString formatMoney(double amount, const QString &currency);
    // "Mar 5, 2025 • 3:07 PM" in local time.
    static QString formatDate(const QDateTime &moment);
    // The statement's "MVR 1,500.00".
    static QString statementMoney(double amount, const QString &currency);
    // "2025-03-05" in local time; "—" for none.
    static QString shortDate(const std::optional<QDateTime> &moment);
    // "20250305".
    static QString isoDate(const QDate &date);
    static QString methodLabel(const QString &method);
    // The order number, else "Order " and the identifier.
    static QString orderTitle(const CustomerCreditOrder &order);
    // Method, "Ref: …" and the time, joined by " • ".
    static QString repaymentDetail(const CustomerCreditRepaymentRecord &repayment);
    // The failure's text form, its first "Exception: " removed, trimmed.
    static QString failureText(std::exception_ptr failure);

private:
    AuthState auth() const;
    void changed();
    std::shared_ptr<CustomerCreditRepaymentsNotifier> repayments() const;

    ProviderContainer &m_container;
    QString m_customerId;
    Share m_share;
    std::optional<CustomerModel> m_customer;
    std::optional<CustomerCreditSummary> m_summary;
    bool m_loading = true;
    std::optional<QString> m_error;
    LatestLoad m_loads;
    Subscription m_repaymentsWatch;
    Subscription m_changesWatch;
    TaskScope m_tasks;
};

} // namespace kelvra
