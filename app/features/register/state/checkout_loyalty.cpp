#include "features/register/state/checkout_loyalty.h"

#include "data/repositories/loyalty_repository.h"
#include "features/cart/state/cart_provider.h"
#include "features/register/state/checkout_model.h"
#include "features/register/state/sale_submission.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/async/background_task.h"
#include "foundation/utils/format/formatting.h"
#include "foundation/utils/text_utils.h"
#include "services/connectivity_service.h"
#include "session/session_context.h"

#include <QtCore/QUuid>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

QString loyaltyIdempotencyKey()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// A percentage held in hundredths as a whole percent, halves away from zero.
qint64 loyaltyWholeOfCents(qint64 hundredths)
{
    return hundredths >= 0 ? (hundredths + 50) / 100 : (hundredths - 50) / 100;
}

} // namespace

LoyaltyRedemptionMode loyaltyRedemptionModeOf(const LoyaltyProgram &program)
{
    if (program.redemptionMode == "points_currency"_L1)
        return LoyaltyRedemptionMode::pointsCurrency;
    if (program.redemptionMode == "both"_L1)
        return LoyaltyRedemptionMode::both;
    return LoyaltyRedemptionMode::rewardCatalog;
}

QString loyaltyRewardValueLabel(const LoyaltyReward &reward, const QString &currency)
{
    if (reward.type == "percentage"_L1 || reward.type == "percentage_discount"_L1)
        return QString::number(loyaltyWholeOfCents(reward.valueCents)) + u"% off"_s;
    if (reward.type == "free_shipping"_L1)
        return u"Free shipping"_s;
    return formatMoneyCents(reward.valueCents, currency) + u" off"_s;
}

std::optional<QString> loyaltyIneligibleReason(const LoyaltyAccount &account,
                                               const LoyaltyReward &reward,
                                               qint64 orderTotalWithTipCents,
                                               const QString &currency)
{
    if (!reward.active)
        return u"Inactive"_s;
    if (account.availablePoints < reward.pointsCost)
        return QString::number(reward.pointsCost - account.availablePoints) +
               u" more points needed"_s;
    if (reward.minimumOrderAmountCents && orderTotalWithTipCents < *reward.minimumOrderAmountCents)
        return u"Minimum "_s + formatMoneyCents(*reward.minimumOrderAmountCents, currency);
    if (reward.usageLimit && reward.usageCount >= *reward.usageLimit)
        return u"Usage limit reached"_s;
    return std::nullopt;
}

LoyaltyPointsPlan loyaltyPointsPlan(double eligibleAmount, double rate, qint64 availablePoints)
{
    LoyaltyPointsPlan plan{eligibleAmount, rate, availablePoints, 0, 0};
    if (rate <= 0)
        return plan;
    const double pointsValue = double(availablePoints) * rate;
    plan.usableAmount = std::min(eligibleAmount, pointsValue);
    if (plan.usableAmount > 0) {
        // A hair below the whole number so 18.00 / 0.01 is 1800, not 1801.
        const double needed = std::ceil(plan.usableAmount / rate - 1e-9);
        plan.usablePoints = std::min(availablePoints, qint64(needed));
    }
    return plan;
}

LoyaltyPointsDialogText loyaltyPointsDialogText(const LoyaltyPointsPlan &plan,
                                                const QString &pointsName, const QString &currency)
{
    const QString name = pointsName.toLower();
    LoyaltyPointsDialogText text;
    text.eligibleLine = u"Eligible amount: "_s + formatMoney(plan.eligibleAmount, currency);
    text.availableLine = u"Available: %1 %2"_s.arg(plan.availablePoints).arg(name);
    text.usableLine = u"Usable now: %1 (%2 %3)"_s.arg(formatMoney(plan.usableAmount, currency))
                          .arg(plan.usablePoints)
                          .arg(name);
    text.initialText = QString::number(plan.usablePoints);
    return text;
}

std::optional<qint64> loyaltyPointsAnswer(const QString &typed)
{
    return json::parseIntegerText(typed.trimmed());
}

QString loyaltyPointsPreview(const QString &typed, const LoyaltyPointsPlan &plan,
                             const QString &pointsName, const QString &currency)
{
    const QString name = pointsName.toLower();
    const qint64 n = loyaltyPointsAnswer(typed).value_or(0);
    if (n < 1)
        return u"1 %1 = %2"_s.arg(name, formatMoney(plan.rate, currency));
    const double value = double(n) * plan.rate;
    const bool limited = toCents(value) > toCents(plan.usableAmount);
    const double shown = std::clamp(value, 0.0, std::max(0.0, plan.usableAmount));
    QString line = u"%1 %2 = %3"_s.arg(n).arg(name, formatMoney(shown, currency));
    if (limited)
        line += u" (limited by available points or eligible amount)"_s;
    return line;
}

// ---- the controller ------------------------------------------------------------------------

CheckoutLoyalty::CheckoutLoyalty(ProviderContainer &container, CheckoutModel &model,
                                 LoyaltyCheckoutUi ui)
    : m_container(container)
    , m_model(model)
    , m_ui(std::move(ui))
{}

CheckoutLoyalty::~CheckoutLoyalty()
{
    m_tasks.end();
}

void CheckoutLoyalty::setOnRewardChanged(std::function<void(std::optional<QString>)> onChanged)
{
    m_onRewardChanged = std::move(onChanged);
}

std::optional<LoyaltyReward> CheckoutLoyalty::selectedReward() const
{
    const std::optional<LoyaltyRedemption> &held = m_model.loyaltyRedemption();
    if (!held || !m_reward || m_reward->first != held->id)
        return std::nullopt;
    return m_reward->second;
}

QString CheckoutLoyalty::currency() const
{
    const AuthState auth = m_container.read(sessionContextProvider);
    if (auth.selectedStore() && hasText(auth.selectedStore()->currency()))
        return *auth.selectedStore()->currency();
    return QString::fromLatin1(kDefaultCurrency);
}

bool CheckoutLoyalty::mayRedeem() const
{
    return m_container.read(sessionContextProvider).canRedeemLoyalty();
}

LoyaltySectionView CheckoutLoyalty::view() const
{
    LoyaltySectionView view;
    const bool may = mayRedeem();
    const bool online = m_container.read(isOnlineProvider);
    const bool hasCustomer = m_container.read(cartProvider).customer().has_value();
    view.busy = m_model.sections().isRedeemingLoyalty;
    view.applied = m_model.loyaltyRedemption().has_value();
    view.buttonAddsCustomer = !hasCustomer;
    view.buttonEnabled = may && !view.busy && (!hasCustomer || online);
    if (!may)
        view.hint = u"Ask the store owner to enable Can Redeem Loyalty Points for your staff "
                    u"account."_s;
    else if (!hasCustomer)
        view.hint = u"Select a customer to use loyalty points."_s;
    else if (!online)
        view.hint = u"Loyalty rewards require an online connection."_s;
    if (view.applied) {
        const std::optional<LoyaltyReward> reward = selectedReward();
        view.rewardName = reward ? reward->name : u"Reserved reward"_s;
        view.amountLine =
            u"-%1 (%2 points)"_s.arg(formatMoneyCents(m_model.loyaltyRedemptionCents(), currency()))
                .arg(m_model.loyaltyRedemption()->points);
        view.actionsEnabled = !view.busy && may;
        view.hint.reset();
    }
    return view;
}

bool CheckoutLoyalty::shown(const TaskScope::Token &token) const
{
    return token && (!m_ui.isShown || m_ui.isShown());
}

void CheckoutLoyalty::changed()
{
    if (m_onChanged)
        m_onChanged();
}

void CheckoutLoyalty::setError(std::exception_ptr failure)
{
    m_model.setErrorMessage(saleErrorMessage(failure));
    changed();
}

void CheckoutLoyalty::setRedeeming(bool on, bool clearError)
{
    m_model.updateSections([on](CheckoutModel::Sections &s) { s.isRedeemingLoyalty = on; });
    if (clearError)
        m_model.setErrorMessage(std::nullopt);
    changed();
}

void CheckoutLoyalty::apply(std::optional<LoyaltyReward> reward, LoyaltyRedemption redemption)
{
    m_reward.reset();
    if (reward)
        m_reward.emplace(redemption.id, *reward);
    m_model.setLoyaltyRedemption(std::move(redemption));
    setRedeeming(false, false);
    m_model.updateAmountController();
    if (m_onRewardChanged)
        m_onRewardChanged(reward ? std::optional<QString>(reward->name) : std::nullopt);
    changed();
}

void CheckoutLoyalty::dropApplied()
{
    m_reward.reset();
    m_model.setLoyaltyRedemption(std::nullopt);
    m_model.updateAmountController();
    if (m_onRewardChanged)
        m_onRewardChanged(std::nullopt);
    changed();
}

void CheckoutLoyalty::fail(std::exception_ptr failure)
{
    setRedeeming(false, false);
    setError(failure);
}

QCoro::Task<bool> CheckoutLoyalty::cancelBeforeReplacing(TaskScope::Token token)
{
    const std::optional<LoyaltyRedemption> held = m_model.loyaltyRedemption();
    if (!held)
        co_return true;
    auto repository = m_container.read(loyaltyRepositoryProvider);
    std::exception_ptr failure;
    try {
        auto cancelling = repository->cancelRedemption(held->id);
        co_await std::move(cancelling);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!token)
        co_return false;
    if (failure) {
        if (shown(token))
            fail(failure);
        co_return false;
    }
    // Gone on the server: the sale no longer holds it, whatever comes next.
    dropApplied();
    co_return true;
}

QCoro::Task<> CheckoutLoyalty::showRedemptionSheet()
{
    const TaskScope::Token token = m_tasks.token();
    if (!mayRedeem()) {
        m_model.setErrorMessage(u"You do not have permission to redeem loyalty points."_s);
        co_return;
    }
    const std::optional<CustomerModel> customer = m_container.read(cartProvider).customer();
    const QString code = currency();
    if (!customer) {
        if (m_ui.notice)
            m_ui.notice(u"Select a customer to use loyalty rewards"_s, LoyaltyNoticeTone::guidance);
        co_return;
    }
    if (!m_container.read(isOnlineProvider)) {
        if (m_ui.notice)
            m_ui.notice(u"Loyalty rewards require an online connection"_s,
                        LoyaltyNoticeTone::guidance);
        co_return;
    }

    auto repository = m_container.read(loyaltyRepositoryProvider);
    LoyaltyProgram program;
    try {
        auto loading = repository->getSettings();
        program = co_await std::move(loading);
    } catch (...) {
        if (shown(token))
            setError(std::current_exception());
        co_return;
    }
    if (!shown(token))
        co_return;

    switch (loyaltyRedemptionModeOf(program)) {
    case LoyaltyRedemptionMode::pointsCurrency: {
        auto points = showPointsDialog(code, *customer, program);
        co_await std::move(points);
        co_return;
    }
    case LoyaltyRedemptionMode::both: {
        if (!m_ui.pickMode)
            co_return;
        auto picking = m_ui.pickMode();
        const std::optional<LoyaltyRedemptionMode> mode = co_await std::move(picking);
        if (!mode || !shown(token))
            co_return;
        if (*mode == LoyaltyRedemptionMode::pointsCurrency) {
            auto points = showPointsDialog(code, *customer, program);
            co_await std::move(points);
            co_return;
        }
        break;
    }
    case LoyaltyRedemptionMode::rewardCatalog:
        break;
    }

    if (!m_ui.pickReward)
        co_return;
    auto picking = m_ui.pickReward(LoyaltyRewardPickerRequest{
        customer->id(), customer->displayName(), code, m_model.orderTotalWithTipCents()});
    const std::optional<LoyaltyReward> reward = co_await std::move(picking);
    if (!reward || !shown(token))
        co_return;

    setRedeeming(true, true);
    auto replacing = cancelBeforeReplacing(token);
    if (!co_await std::move(replacing))
        co_return;
    try {
        auto redeeming =
            repository->redeemReward(customer->id(), reward->id, loyaltyIdempotencyKey());
        LoyaltyRedemption redemption = co_await std::move(redeeming);
        if (shown(token))
            apply(*reward, std::move(redemption));
    } catch (...) {
        if (shown(token))
            fail(std::current_exception());
    }
}

QCoro::Task<> CheckoutLoyalty::showPointsDialog(QString code, CustomerModel customer,
                                                LoyaltyProgram program)
{
    const TaskScope::Token token = m_tasks.token();
    const qint64 total = m_model.orderTotalWithTipCents();
    qint64 eligibleCents = total;
    if (m_model.appliedGiftCard())
        eligibleCents -= m_model.appliedGiftCard()->amount.cents();
    if (m_model.appliedStoreCredit())
        eligibleCents -= m_model.appliedStoreCredit()->amount.cents();
    eligibleCents = std::clamp<qint64>(eligibleCents, 0, std::max<qint64>(0, total));
    const double rate = program.redeemCurrencyPerPoint;
    if (eligibleCents <= 0) {
        if (m_ui.notice)
            m_ui.notice(u"No eligible amount left for loyalty redemption"_s,
                        LoyaltyNoticeTone::guidance);
        co_return;
    }
    if (!(rate > 0)) {
        if (m_ui.notice)
            m_ui.notice(u"Loyalty redemption rate is not configured"_s,
                        LoyaltyNoticeTone::guidance);
        co_return;
    }

    auto repository = m_container.read(loyaltyRepositoryProvider);
    LoyaltyAccount account;
    try {
        auto loading = repository->getAccount(customer.id());
        account = co_await std::move(loading);
    } catch (...) {
        if (shown(token))
            setError(std::current_exception());
        co_return;
    }
    if (!shown(token))
        co_return;

    const double eligible = centsToDouble(eligibleCents);
    const LoyaltyPointsPlan plan = loyaltyPointsPlan(eligible, rate, account.availablePoints);
    if (plan.usablePoints <= 0) {
        if (m_ui.notice)
            m_ui.notice(u"No available loyalty points to redeem"_s, LoyaltyNoticeTone::guidance);
        co_return;
    }
    if (!m_ui.askPoints)
        co_return;
    auto asking = m_ui.askPoints(LoyaltyPointsRequest{plan, program.pointsName, code});
    const std::optional<qint64> answer = co_await std::move(asking);
    if (!answer || *answer <= 0 || !shown(token))
        co_return;

    setRedeeming(true, true);
    auto replacing = cancelBeforeReplacing(token);
    if (!co_await std::move(replacing))
        co_return;
    try {
        auto redeeming = repository->redeemPoints(
            customer.id(), std::min(*answer, plan.usablePoints), eligible, loyaltyIdempotencyKey());
        LoyaltyRedemption redemption = co_await std::move(redeeming);
        if (shown(token))
            apply(std::nullopt, std::move(redemption));
    } catch (...) {
        if (shown(token))
            fail(std::current_exception());
    }
}

QCoro::Task<> CheckoutLoyalty::addCustomerThenShowRewards()
{
    const TaskScope::Token token = m_tasks.token();
    if (!m_ui.selectCustomer)
        co_return;
    auto selecting = m_ui.selectCustomer();
    const std::optional<CustomerModel> customer = co_await std::move(selecting);
    if (!customer || !shown(token))
        co_return;
    auto sheet = showRedemptionSheet();
    co_await std::move(sheet);
}

QCoro::Task<> CheckoutLoyalty::cancelApplied(bool showSnackBar)
{
    const TaskScope::Token token = m_tasks.token();
    const std::optional<LoyaltyRedemption> held = m_model.loyaltyRedemption();
    if (!held)
        co_return;
    auto repository = m_container.read(loyaltyRepositoryProvider);
    try {
        auto cancelling = repository->cancelRedemption(held->id);
        co_await std::move(cancelling);
    } catch (...) {
        if (shown(token))
            setError(std::current_exception());
        co_return;
    }
    if (!shown(token))
        co_return;
    if (m_model.loyaltyRedemption() && m_model.loyaltyRedemption()->id == held->id)
        dropApplied();
    if (showSnackBar && m_ui.notice)
        m_ui.notice(u"Loyalty reward removed"_s, LoyaltyNoticeTone::plain);
}

void cancelPendingRedemption(ProviderContainer &container, const CheckoutModel &model)
{
    if (model.isProcessing())
        return;
    const std::optional<LoyaltyRedemption> held = model.loyaltyRedemption();
    if (!held)
        return;
    auto repository = container.read(loyaltyRepositoryProvider);
    // The repository goes with the task: the screen and its container may be gone first.
    startDetached(
        [](std::shared_ptr<LoyaltyRepository> repo, QString id) -> QCoro::Task<> {
            auto cancelling = repo->cancelRedemption(id);
            co_await std::move(cancelling);
        }(std::move(repository), held->id),
        u"[Checkout] loyalty redemption not cancelled"_s);
}

} // namespace kelvra
