#pragma once
// The management hub's "Loyalty" page of a restaurant: its tiers, rewards and programme figures
// in three tabs, with the dialogs that create a tier or a reward. Customers' points are added and
// redeemed from the customer book.

#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtWidgets/QDialog>
#include <QtWidgets/QWidget>

#include <memory>

class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

class ProgressRing;
class ProviderContainer;
class RestaurantErrorBand;
class RestaurantLoyaltyNotifier;

// "New Tier" or "New Reward": three fields, "Cancel" and "Create" (no check: the holder reads
// what was typed).
class LoyaltyAdminDialog final : public QDialog {
    Q_OBJECT
public:
    LoyaltyAdminDialog(bool tier, QWidget *parent);
    QLineEdit *field(int at) const { return m_fields.value(at); }
    QPushButton *createButton() const { return m_create; }

private:
    QList<QLineEdit *> m_fields;
    QPushButton *m_create;
};

class LoyaltyAdminScreen final : public QWidget {
    Q_OBJECT
public:
    explicit LoyaltyAdminScreen(ProviderContainer &container, QWidget *parent = nullptr);
    ~LoyaltyAdminScreen() override;

    QTabWidget *tabs() const { return m_tabs; }
    QPushButton *newTierButton() const { return m_newTier; }
    QPushButton *newRewardButton() const { return m_newReward; }
    const TaskScope &tasks() const { return m_tasks; }

private:
    std::shared_ptr<RestaurantLoyaltyNotifier> holder() const;
    void present();
    void openDialog(bool tier);

    ProviderContainer &m_container;
    QToolButton *m_refresh = nullptr;
    ProgressRing *m_refreshRing = nullptr;
    RestaurantErrorBand *m_error = nullptr;
    QTabWidget *m_tabs = nullptr;
    QVBoxLayout *m_tierCards = nullptr;
    QVBoxLayout *m_rewardCards = nullptr;
    QWidget *m_statsPage = nullptr;
    QPushButton *m_newTier = nullptr;
    QPushButton *m_newReward = nullptr;
    Subscription m_state;
    TaskScope m_tasks;
};

} // namespace kelvra
