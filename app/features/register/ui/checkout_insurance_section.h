#pragma once
// The checkout's insurance section, placed in the payment card above the method choice:
// "Apply insurance coverage", the insured customer, a saved policy or payer and member
// reference, the expected cover and the live check. The logic is CheckoutInsurance's.
//
// Placing it (it hides itself unless the store's settings enable insurance):
//   auto *insurance = new CheckoutInsuranceSection(container, model, {});
//   screen->addInsuranceSection(insurance);
// Its selectInsuranceCustomer() is the customer search the loyalty and store credit
// sections and the pay-later flow use. The screen calls refresh() from its own redraw so
// the balance line follows the other credits.

#include "features/register/state/checkout_insurance.h"

#include "foundation/state/subscription.h"

#include <QtWidgets/QFrame>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace kelvra {

class CheckoutModel;
class ProviderContainer;

struct CheckoutInsuranceHooks {
    // The customer search; empty: showCustomerSearchDialog.
    std::function<QCoro::Task<std::optional<CustomerModel>>()> searchCustomer;
};

class CheckoutInsuranceSection : public QFrame {
    Q_OBJECT
public:
    // `container` and `model` outlive the section.
    CheckoutInsuranceSection(ProviderContainer &container, CheckoutModel &model,
                             CheckoutInsuranceHooks hooks, QWidget *parent = nullptr);
    ~CheckoutInsuranceSection() override;

    CheckoutInsurance &controller() { return *m_controller; }
    void refresh();
    QCoro::Task<std::optional<CustomerModel>> selectInsuranceCustomer();

    QCheckBox *switchField() const { return m_switch; }
    QPushButton *selectCustomerButton() const { return m_selectCustomer; }
    QLabel *customerNameLabel() const { return m_customerName; }
    QPushButton *changeCustomerButton() const { return m_changeCustomer; }
    QComboBox *policyField() const { return m_policy; }
    QToolButton *policyButton() const { return m_policyButton; }
    QLabel *policyErrorLabel() const { return m_policyError; }
    QComboBox *payerField() const { return m_payer; }
    QLineEdit *otherPayerField() const { return m_otherPayer; }
    QLabel *payerErrorLabel() const { return m_payerError; }
    QLineEdit *memberReferenceField() const { return m_member; }
    QLabel *memberTitleLabel() const { return m_memberTitle; }
    QLabel *memberSubtitleLabel() const { return m_memberSubtitle; }
    QLineEdit *coverageField() const { return m_coverage; }
    QLabel *balanceLabel() const { return m_balance; }
    QLabel *messageLabel() const { return m_message; }

private:
    void notice(const QString &text);

    ProviderContainer &m_container;
    CheckoutModel &m_model;
    CheckoutInsuranceHooks m_hooks;
    std::unique_ptr<CheckoutInsurance> m_controller;
    bool m_refreshing = false;

    QCheckBox *m_switch = nullptr;
    QWidget *m_body = nullptr;
    QWidget *m_noCustomer = nullptr;
    QPushButton *m_selectCustomer = nullptr;
    QWidget *m_customerRow = nullptr;
    QLabel *m_avatar = nullptr;
    QLabel *m_customerName = nullptr;
    QPushButton *m_changeCustomer = nullptr;
    QWidget *m_policyRow = nullptr;
    QComboBox *m_policy = nullptr;
    QToolButton *m_policyButton = nullptr;
    QLabel *m_policyError = nullptr;
    QWidget *m_manual = nullptr;
    QComboBox *m_payer = nullptr;
    QLineEdit *m_otherPayer = nullptr;
    QLabel *m_payerError = nullptr;
    QLineEdit *m_member = nullptr;
    QWidget *m_memberRow = nullptr;
    QLabel *m_memberTitle = nullptr;
    QLabel *m_memberSubtitle = nullptr;
    QLabel *m_coveragePrefix = nullptr;
    QLineEdit *m_coverage = nullptr;
    QLabel *m_balance = nullptr;
    QLabel *m_message = nullptr;
};

} // namespace kelvra
