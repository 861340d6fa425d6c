#pragma once
// The back office's page of one customer, without widgets: the load and the texts it shows.
//
// A load reads the customer first, then five reads side by side (the credit summary, the
// recent orders, the loyalty account, its recent movements and the store's customer field
// definitions); each of the five turns its own failure into an empty value, and the five
// results arrive together in one change. Only the customer's read can fail the page; its text
// is the failure's full text form ("Exception: ..."). The first load takes the repository's
// remembered copy; Refresh, Retry and a pull read the server again while online, so a change
// made elsewhere shows. Loads never overlap, and nothing is kept once the controller is gone.
//
// While the page is open (under the editor or the credit screen, say), every write of its
// customer puts the record the server answered in place of the loaded one, and a save or a
// repayment reads the credit account again; a change that arrives during a load is applied
// once the load ends, so the load's older copy never wins.

#include "data/models/customer_model.h"
#include "data/models/loyalty_model.h"
#include "data/models/order_custom_field_model.h"
#include "data/models/order_model.h"
#include "data/repositories/customer_credit.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

class AuthState;
class ProviderContainer;

struct CustomerDetailState {
    // Absent until the first load read it.
    std::optional<CustomerModel> customer;
    // Absent when it could not be read (offline, a customer made offline).
    std::optional<CustomerCreditSummary> credit;
    QList<OrderModel> orders;
    // Absent when it could not be read: no Loyalty card.
    std::optional<LoyaltyAccount> loyaltyAccount;
    QList<LoyaltyTransaction> loyaltyTransactions;
    QList<OrderCustomFieldModel> fieldDefinitions;
    bool isLoading = true;
    std::optional<QString> error;
    // Moves whenever what the cards show changes (a load, a write's answer, a credit read).
    std::uint64_t revision = 0;
};

class CustomerDetailController {
public:
    static constexpr int kRecentOrders = 10;

    CustomerDetailController(ProviderContainer &container, QString customerId);
    ~CustomerDetailController();
    CustomerDetailController(const CustomerDetailController &) = delete;
    CustomerDetailController &operator=(const CustomerDetailController &) = delete;

    const QString &customerId() const { return m_customerId; }
    const CustomerDetailState &state() const { return m_state; }
    // Called after every change of state().
    void setOnChanged(std::function<void()> onChanged) { m_onChanged = std::move(onChanged); }

    // The opening load: the customer as the repository remembers it.
    void start();
    // Refresh, Retry and a pull: the customer from the server while online. Nothing while a
    // load runs.
    void reload();

    // The running load (tests wait on it).
    const TaskScope &tasks() const { return m_tasks; }

private:
    enum class CustomerRead { remembered, server };

    void begin(CustomerRead read);
    QCoro::Task<> load(CustomerRead read);
    void changed();
    // A write of this customer: its answer shown, the credit account read again.
    void takeChange(const std::optional<CustomerModel> &customer, bool creditMoved);
    QCoro::Task<> readCreditAgain();

    ProviderContainer &m_container;
    QString m_customerId;
    CustomerDetailState m_state;
    std::function<void()> m_onChanged;
    bool m_running = false;
    // A change heard during a load, applied when it ends.
    std::optional<CustomerModel> m_changedDuringLoad;
    bool m_creditMovedDuringLoad = false;
    // Marks the newest credit read: an older one's answer is dropped.
    quint64 m_creditReads = 0;
    Subscription m_changes;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    TaskScope m_tasks;
};

// ---- what the page shows ------------------------------------------------------------------

// The selected store's currency code, "MVR" without a store or a code.
QString customerDetailCurrency(const AuthState &auth);
// The sidebar's money: the code, a blank, two decimals, no grouping ("MVR 1234.50").
QString customerDetailMoney(double amount, const QString &currency);
// The order rows' money: the code, a blank, two decimals grouped by thousands.
std::function<QString(double)> customerOrderMoneyFormat(const QString &currency);
// Whole points grouped by thousands: "12,500", "-300".
QString customerDetailPoints(qint64 points);
// The creation day as "2025-06-01", from the time's own calendar fields.
QString customerMemberSince(const QDateTime &createdAt);

struct CustomerDetailRow {
    QString label;
    QString value;
    // The sidebar draws it in the error colour.
    bool emphasised = false;
    bool operator==(const CustomerDetailRow &) const = default;
};

// "Name", "Email", "Phone", "Marketing", then "Tax" (exempt only) and "Note" (when written).
QList<CustomerDetailRow> customerProfileRows(const CustomerModel &customer);

// "member_no" -> "Member No": split at "_", empty parts dropped, each part's first letter in
// upper case, joined by single blanks.
QString customFieldLabelFromKey(const QString &key);
// One row per definition in the order received, then one per value whose key no definition
// has, labelled from its key; a missing or empty value reads "—".
QList<CustomerDetailRow> customerCustomFieldRows(const QList<OrderCustomFieldModel> &definitions,
                                                 const CustomFieldValues &values);

// An address card: the first line of the formatted address ("Address" when there is none),
// then the other lines.
struct CustomerAddressLines {
    QString title;
    QStringList rest;
};
CustomerAddressLines customerAddressLines(const CustomerAddress &address);

// The sidebar's cards.
QList<CustomerDetailRow> customerLifetimeRows(const CustomerModel &customer,
                                              const QString &currency);
QList<CustomerDetailRow> customerLoyaltyRows(const LoyaltyAccount &account);
// The tier's name in capitals; empty without a tier.
QString customerLoyaltyTierBadge(const LoyaltyAccount &account);
QList<CustomerDetailRow> customerCreditRows(const CustomerCreditSummary &credit,
                                            const QString &currency);

// A loyalty movement's row.
enum class LoyaltyTransactionIcon { plusCircle, gift, hourglass, undo, sliders, star };
enum class LoyaltyPointsTone { positive, negative, neutral };
// The description, else a label by type ("Earned", "Redeemed", ..., "Activity" for none).
QString loyaltyTransactionTitle(const LoyaltyTransaction &transaction);
LoyaltyTransactionIcon loyaltyTransactionIcon(const QString &type);
// The time and the status (unless empty or "available", any case) joined by " · "; empty
// when there is neither.
QString loyaltyTransactionSubtitle(const LoyaltyTransaction &transaction);
// "+1,200", "-300", "0".
QString loyaltyTransactionPoints(qint64 points);
LoyaltyPointsTone loyaltyTransactionTone(qint64 points);

} // namespace kelvra
