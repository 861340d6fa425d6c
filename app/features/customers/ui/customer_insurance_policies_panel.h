#pragma once
// The card of one customer's insurance policies, active and inactive, shown only while the
// store has insurance switched on. With the edit permission it adds a policy or edits one
// through the shared policy dialog, asking a manager's approval where the user may not write
// customers. Policies are never deleted here: one is retired by saving it inactive.
//
//   auto *panel = new CustomerInsurancePoliciesPanel(container, customerId, canManage, this);

#include "foundation/state/subscription.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtWidgets/QWidget>

#include <memory>
#include <optional>

class QFrame;
class QLabel;
class QProgressBar;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

class CustomerPoliciesController;
class ProviderContainer;

class CustomerInsurancePoliciesPanel : public QWidget {
    Q_OBJECT
public:
    CustomerInsurancePoliciesPanel(ProviderContainer &container, QString customerId, bool canEdit,
                                   QWidget *parent = nullptr);
    ~CustomerInsurancePoliciesPanel() override;

    const QString &customerId() const { return m_customerId; }
    bool canEdit() const { return m_canEdit; }
    bool isSaving() const;
    CustomerPoliciesController &controller() const { return *m_controller; }

    // The card shown when the settings could not be read, and the policies card.
    QFrame *settingsFailureCard() const { return m_settingsCard; }
    QFrame *policiesCard() const { return m_policiesCard; }
    // Null without the edit permission.
    QToolButton *addButton() const { return m_add; }
    // One per row, in the rows' order; empty without the edit permission.
    QList<QToolButton *> editButtons() const { return m_editButtons; }
    QProgressBar *savingBar() const { return m_savingBar; }

private:
    void refresh();
    void refreshSaving();
    void rebuildList();

    ProviderContainer &m_container;
    QString m_customerId;
    bool m_canEdit = false;
    std::unique_ptr<CustomerPoliciesController> m_controller;
    // What the last answer showed, kept while the same entry loads again.
    std::optional<QString> m_settingsFailure;
    std::optional<QString> m_policiesFailure;

    QFrame *m_settingsCard = nullptr;
    QLabel *m_settingsText = nullptr;
    QFrame *m_policiesCard = nullptr;
    QToolButton *m_add = nullptr;
    QWidget *m_list = nullptr;
    QVBoxLayout *m_listLayout = nullptr;
    QProgressBar *m_savingBar = nullptr;
    QList<QToolButton *> m_editButtons;
    bool m_watchingPolicies = false;
    Subscription m_settings;
    Subscription m_policies;
};

} // namespace kelvra
