#pragma once
// The loyalty part of the checkout without its widgets: what the section shows, the reward
// picker's labels and eligibility, the points-as-money sums, and the redemption flows that
// reserve, replace and cancel a redemption on the server. The server fixes every value; the
// checkout only offers, limits and shows.
//
// The flows ask the screen for their dialogs through LoyaltyCheckoutUi, so they run the same
// with the real sheets and with a test's answers. After every wait they stop quietly when the
// controller or the screen is gone.

#include "data/models/customer_model.h"
#include "data/models/loyalty_model.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace kelvra {

class CheckoutModel;
class ProviderContainer;

enum class LoyaltyRedemptionMode { rewardCatalog, pointsCurrency, both };

// "points_currency" and "both" as named; anything else is the reward catalogue.
LoyaltyRedemptionMode loyaltyRedemptionModeOf(const LoyaltyProgram &program);

// "10% off", "Free shipping", "MVR 5.00 off".
QString loyaltyRewardValueLabel(const LoyaltyReward &reward, const QString &currency);
// Why a reward cannot be picked now, the first that applies; none when it can.
std::optional<QString> loyaltyIneligibleReason(const LoyaltyAccount &account,
                                               const LoyaltyReward &reward,
                                               qint64 orderTotalWithTipCents,
                                               const QString &currency);

// Points as money: what the customer may spend on this sale.
struct LoyaltyPointsPlan {
    double eligibleAmount = 0;
    double rate = 0; // money per point
    qint64 availablePoints = 0;
    double usableAmount = 0;
    qint64 usablePoints = 0; // usable amount / rate, rounded up, never above the available
    bool operator==(const LoyaltyPointsPlan &) const = default;
};
LoyaltyPointsPlan loyaltyPointsPlan(double eligibleAmount, double rate, qint64 availablePoints);

// The points dialog's texts.
struct LoyaltyPointsDialogText {
    QString eligibleLine;  // "Eligible amount: MVR 18.00"
    QString availableLine; // "Available: 2500 points"
    QString usableLine;    // "Usable now: MVR 18.00 (1800 points)"
    QString initialText;   // the usable points
};
LoyaltyPointsDialogText loyaltyPointsDialogText(const LoyaltyPointsPlan &plan,
                                                const QString &pointsName, const QString &currency);
// The line under the field, following what is typed.
QString loyaltyPointsPreview(const QString &typed, const LoyaltyPointsPlan &plan,
                             const QString &pointsName, const QString &currency);
// The dialog's answer: the trimmed text as a whole number, or none.
std::optional<qint64> loyaltyPointsAnswer(const QString &typed);

// What the reward picker is opened with.
struct LoyaltyRewardPickerRequest {
    QString customerId;
    QString customerName;
    QString currency;
    qint64 orderTotalWithTipCents = 0;
};

struct LoyaltyPointsRequest {
    LoyaltyPointsPlan plan;
    QString pointsName;
    QString currency;
};

enum class LoyaltyNoticeTone { guidance, plain };

// What the flows need of the screen. Every member may be called after the screen went away;
// `isShown` says whether it is still there.
struct LoyaltyCheckoutUi {
    std::function<bool()> isShown;
    // The customer search; whoever is picked becomes the cart's customer.
    std::function<QCoro::Task<std::optional<CustomerModel>>()> selectCustomer;
    std::function<QCoro::Task<std::optional<LoyaltyRedemptionMode>>()> pickMode;
    std::function<QCoro::Task<std::optional<LoyaltyReward>>(LoyaltyRewardPickerRequest)> pickReward;
    // The points dialog: the answer read as a whole number, or none (cancelled, not a number).
    std::function<QCoro::Task<std::optional<qint64>>(LoyaltyPointsRequest)> askPoints;
    // A 4-second snack bar: orange guidance, or the plain look.
    std::function<void(QString, LoyaltyNoticeTone)> notice;
};

// What the section shows.
struct LoyaltySectionView {
    bool applied = false;
    // Without a redemption: the header button.
    bool buttonAddsCustomer = false; // "Add Customer" instead of "Apply"
    bool buttonEnabled = false;
    bool busy = false;
    std::optional<QString> hint;
    // With a redemption.
    QString rewardName;          // "Reserved reward" for points
    QString amountLine;          // "-MVR 18.00 (1800 points)"
    bool actionsEnabled = false; // "Change" and "Remove"
};

class CheckoutLoyalty {
public:
    // `container` and `model` outlive the controller.
    CheckoutLoyalty(ProviderContainer &container, CheckoutModel &model, LoyaltyCheckoutUi ui);
    ~CheckoutLoyalty();

    LoyaltySectionView view() const;
    // The reward behind the held redemption; none for points or when nothing is held.
    std::optional<LoyaltyReward> selectedReward() const;
    // Told whenever the reward behind the held redemption changes (the screen's summary).
    void setOnRewardChanged(std::function<void(std::optional<QString>)> onChanged);
    // Told after every change a flow makes, so the section redraws.
    void setOnChanged(std::function<void()> onChanged) { m_onChanged = std::move(onChanged); }

    QCoro::Task<> showRedemptionSheet();
    QCoro::Task<> addCustomerThenShowRewards();
    // Without a redemption, nothing; a failure goes to the banner and keeps it.
    QCoro::Task<> cancelApplied(bool showSnackBar = true);

    TaskScope &tasks() { return m_tasks; }

private:
    QCoro::Task<> showPointsDialog(QString currency, CustomerModel customer,
                                   LoyaltyProgram program);
    // Cancels the held redemption before a new one; false when the cancel failed.
    QCoro::Task<bool> cancelBeforeReplacing(TaskScope::Token token);
    void apply(std::optional<LoyaltyReward> reward, LoyaltyRedemption redemption);
    void dropApplied();
    void fail(std::exception_ptr failure);
    bool shown(const TaskScope::Token &token) const;
    QString currency() const;
    bool mayRedeem() const;
    void setRedeeming(bool on, bool clearError);
    void setError(std::exception_ptr failure);
    void changed();

    ProviderContainer &m_container;
    CheckoutModel &m_model;
    LoyaltyCheckoutUi m_ui;
    // The reward and the redemption id it produced: stale once the model holds another.
    std::optional<std::pair<QString, LoyaltyReward>> m_reward;
    std::function<void(std::optional<QString>)> m_onRewardChanged;
    std::function<void()> m_onChanged;
    TaskScope m_tasks;
};

// Leaving the checkout without a sale: cancels the held redemption without waiting (it
// outlives the screen); a failure is only logged. Nothing while a sale is running, and
// nothing after a recorded sale, which has already let go of its redemption.
void cancelPendingRedemption(ProviderContainer &container, const CheckoutModel &model);

} // namespace kelvra
