#pragma once
// The checkout's loyalty section ("Loyalty Reward"), third in the options panel, with its
// mode picker, reward picker sheet and points dialog. The logic is CheckoutLoyalty's.
//
// Placing it:
//   auto *loyalty = new CheckoutLoyaltySection(container, model, {
//       .selectCustomer = [insurance] { return insurance->selectInsuranceCustomer(); },
//       .rewardNameChanged = [screen](auto name) { screen->setLoyaltyRewardName(name); },
//   });
//   screen->addOptionSection(loyalty);
//   hooks.cancelAppliedLoyaltyRedemption = [loyalty] { loyalty->cancelAppliedLoyaltyRedemption();
//   };
//   // when the checkout is left without a sale (back, another route, closing):
//   loyalty->cancelPendingRedemption();
// The section follows the cart, the session and the connection itself; the screen calls
// refresh() from its own redraw so changes of the model made elsewhere (a sale) show.

#include "features/register/state/checkout_loyalty.h"
#include "ui_common/bottom_sheet.h"

#include "foundation/state/subscription.h"

#include <QtWidgets/QDialog>
#include <QtWidgets/QFrame>

#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace kelvra {

class CheckoutModel;
class LoyaltyRepository;
class ProgressRing;
class ProviderContainer;

struct CheckoutLoyaltyHooks {
    // "Add Customer": the insurance section's customer search (selectInsuranceCustomer).
    // Empty: the plain customer search.
    std::function<QCoro::Task<std::optional<CustomerModel>>()> selectCustomer;
    // The reward behind the held redemption changed (none for points or none held).
    std::function<void(std::optional<QString>)> rewardNameChanged;
};

class CheckoutLoyaltySection : public QFrame {
    Q_OBJECT
public:
    // `container` and `model` outlive the section.
    CheckoutLoyaltySection(ProviderContainer &container, CheckoutModel &model,
                           CheckoutLoyaltyHooks hooks, QWidget *parent = nullptr);
    ~CheckoutLoyaltySection() override;

    CheckoutLoyalty &controller() { return *m_controller; }
    void refresh();
    // A change of cart customer: cancels a held redemption without a notice.
    void cancelAppliedLoyaltyRedemption();
    // Leaving without a sale: cancels a held redemption without waiting.
    void cancelPendingRedemption();

    QPushButton *headerButton() const { return m_button; }
    QLabel *hintLabel() const { return m_hint; }
    QWidget *appliedBox() const { return m_applied; }
    QLabel *rewardNameLabel() const { return m_rewardName; }
    QLabel *amountLabel() const { return m_amount; }
    QToolButton *changeButton() const { return m_change; }
    QToolButton *removeButton() const { return m_remove; }

private:
    void notice(const QString &text, LoyaltyNoticeTone tone);

    ProviderContainer &m_container;
    CheckoutModel &m_model;
    CheckoutLoyaltyHooks m_hooks;
    std::unique_ptr<CheckoutLoyalty> m_controller;
    std::vector<Subscription> m_subscriptions;
    QLabel *m_icon = nullptr;
    QLabel *m_title = nullptr;
    QPushButton *m_button = nullptr;
    ProgressRing *m_ring = nullptr;
    QLabel *m_hint = nullptr;
    QFrame *m_applied = nullptr;
    QLabel *m_rewardName = nullptr;
    QLabel *m_amount = nullptr;
    QToolButton *m_change = nullptr;
    QToolButton *m_remove = nullptr;
};

// "Use reward catalog" or "Use points as currency".
class LoyaltyModePickerSheet : public BottomSheet {
    Q_OBJECT
public:
    explicit LoyaltyModePickerSheet(QWidget *parent);
    std::optional<LoyaltyRedemptionMode> result() const { return m_result; }
    QPushButton *catalogButton() const { return m_catalog; }
    QPushButton *pointsButton() const { return m_points; }

private:
    std::optional<LoyaltyRedemptionMode> m_result;
    QPushButton *m_catalog = nullptr;
    QPushButton *m_points = nullptr;
};

// "Apply Loyalty Reward": the customer's points and the active rewards; an eligible row
// closes the sheet with its reward.
class LoyaltyRewardPickerSheet : public BottomSheet {
    Q_OBJECT
public:
    LoyaltyRewardPickerSheet(std::shared_ptr<LoyaltyRepository> repository,
                             LoyaltyRewardPickerRequest request, QWidget *parent);
    ~LoyaltyRewardPickerSheet() override;

    std::optional<LoyaltyReward> result() const { return m_result; }
    void load();
    bool isLoading() const { return m_loading; }
    QLabel *failureLabel() const { return m_failure; }
    QPushButton *retryButton() const { return m_retry; }
    QLabel *pointsLabel() const { return m_points; }
    // One per reward, in the server's order.
    QList<QPushButton *> rewardRows() const { return m_rows; }
    QLabel *emptyLabel() const { return m_empty; }

private:
    QCoro::Task<> loadTask();
    void showLoaded(const LoyaltyAccount &account, const QList<LoyaltyReward> &rewards);

    std::shared_ptr<LoyaltyRepository> m_repository;
    LoyaltyRewardPickerRequest m_request;
    std::optional<LoyaltyReward> m_result;
    bool m_loading = false;
    QWidget *m_body = nullptr;
    QWidget *m_spinner = nullptr;
    QWidget *m_failureBox = nullptr;
    QLabel *m_failure = nullptr;
    QPushButton *m_retry = nullptr;
    QWidget *m_loaded = nullptr;
    QLabel *m_points = nullptr;
    QLabel *m_empty = nullptr;
    QList<QPushButton *> m_rows;
    TaskScope m_tasks;
};

// "Redeem points as currency".
class LoyaltyPointsDialog : public QDialog {
    Q_OBJECT
public:
    LoyaltyPointsDialog(LoyaltyPointsRequest request, QWidget *parent);
    // The answer as a whole number; none when cancelled or not a number.
    std::optional<qint64> result() const { return m_result; }
    QLineEdit *pointsField() const { return m_field; }
    QLabel *previewLabel() const { return m_preview; }
    QList<QLabel *> lines() const { return m_lines; }
    QPushButton *applyButton() const { return m_apply; }
    QPushButton *cancelButton() const { return m_cancel; }

private:
    LoyaltyPointsRequest m_request;
    std::optional<qint64> m_result;
    QList<QLabel *> m_lines;
    QLineEdit *m_field = nullptr;
    QLabel *m_preview = nullptr;
    QPushButton *m_apply = nullptr;
    QPushButton *m_cancel = nullptr;
};

} // namespace kelvra
