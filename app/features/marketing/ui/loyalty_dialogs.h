#pragma once
// The loyalty administration's dialogs: finding a customer, the four account actions (adjust
// points, enrol, create a referral, reserve a reward) and the editors of rewards, earning rules
// and tiers. Each sends what was entered through the administration's holder; the account
// actions keep one request key from opening to closing, so a second "Save" after a failure
// is the same write. An outcome message goes to `anchor`, while it is still on screen.

#include "data/models/customer_model.h"
#include "data/models/loyalty_model.h"
#include "features/marketing/state/loyalty_customer_search.h"

#include <QtWidgets/QDialog>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QToolButton;

namespace kelvra {

class ProgressRing;
class ProviderContainer;

// "Find customer": a search of at least two characters as it is typed; a row chosen closes it.
class LoyaltyCustomerPickerDialog : public QDialog {
    Q_OBJECT
public:
    LoyaltyCustomerPickerDialog(ProviderContainer &container, QWidget *parent = nullptr);

    const std::optional<CustomerModel> &chosen() const { return m_chosen; }
    QLineEdit *searchField() const { return m_field; }
    // The message shown in place of the rows ("Searching...", an error...), empty with rows.
    QString message() const;
    QListWidget *results() const { return m_list; }
    bool showsIndicator() const;
    const LoyaltyCustomerSearch &search() const { return *m_search; }

private:
    void sync();

    std::unique_ptr<LoyaltyCustomerSearch> m_search;
    QLineEdit *m_field;
    QToolButton *m_go;
    ProgressRing *m_ring;
    QLabel *m_message;
    QListWidget *m_list;
    std::optional<CustomerModel> m_chosen;
};

QCoro::Task<std::optional<CustomerModel>> loyaltyPickCustomer(QWidget *parent,
                                                              ProviderContainer &container);

// Without a customer id, a customer is found first.
QCoro::Task<> loyaltyAdjustDialog(QWidget *anchor, ProviderContainer &container,
                                  std::optional<QString> customerId);
QCoro::Task<> loyaltyEnrollDialog(QWidget *anchor, ProviderContainer &container);
QCoro::Task<> loyaltyReferralDialog(QWidget *anchor, ProviderContainer &container,
                                    QString customerId);
QCoro::Task<> loyaltyRedeemDialog(QWidget *anchor, ProviderContainer &container,
                                  LoyaltyReward reward);

// The editors: a new record without one.
QCoro::Task<> loyaltyRewardDialog(QWidget *anchor, ProviderContainer &container,
                                  std::optional<LoyaltyReward> reward);
QCoro::Task<> loyaltyRuleDialog(QWidget *anchor, ProviderContainer &container,
                                std::optional<LoyaltyRule> rule);
QCoro::Task<> loyaltyTierDialog(QWidget *anchor, ProviderContainer &container,
                                std::optional<LoyaltyTier> tier);

} // namespace kelvra
