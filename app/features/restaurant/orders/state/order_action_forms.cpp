#include "features/restaurant/orders/state/order_action_forms.h"

#include "data/models/money.h"
#include "features/customer_display/state/customer_display_provider.h"
#include "features/restaurant/common/state/restaurant_settings_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/async/shared_result.h"
#include "foundation/utils/format/formatting.h"
#include "foundation/utils/format/parsing.h"
#include "services/multi_window/restaurant_customer_display_service.h"
#include "session/session_context.h"

#include <QtCore/QLoggingCategory>

#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

Q_LOGGING_CATEGORY(lcOrderActionForms, "kelvra.restaurant.order_actions")

const int kOrderActionDefaultTips[] = {15, 18, 20, 25};

// A percentage the dialog reads, kept exactly to nine decimals.
constexpr int kOrderActionPercentDecimals = 9;

std::optional<double> orderActionPercent(const QString &text)
{
    const TypedDecimal typed = readTypedDecimal(text, {.decimals = kOrderActionPercentDecimals});
    if (!typed.scaled)
        return std::nullopt;
    return typedDecimalToReal(*typed.scaled, kOrderActionPercentDecimals);
}

// Typed money read straight into cents: at most two decimals, none below 0, none beyond the
// shop's range.
std::optional<qint64> orderActionMoneyCents(const QString &text)
{
    return readTypedDecimal(text, typedMoneyRule()).scaled;
}

// The settled value of the financial settings: the entry is listened to (so it lives) until
// it has a value or a failure.
QCoro::Task<RestaurantFinancialSettings> orderActionFinancialSettings(ProviderContainer &container)
{
    auto result = std::make_shared<SharedResult<RestaurantFinancialSettings>>();
    const auto settle = [result](const AsyncValue<RestaurantFinancialSettings> &value) {
        if (value.isLoading())
            return;
        if (value.hasError())
            result->setError(value.error());
        else if (value.hasValue())
            result->setValue(value.value());
    };
    Subscription watching = container.listen(
        restaurantFinancialSettingsProvider,
        [settle](const AsyncValue<RestaurantFinancialSettings> *,
                 const AsyncValue<RestaurantFinancialSettings> &next) { settle(next); });
    settle(container.read(restaurantFinancialSettingsProvider));
    co_return co_await result->wait();
}

} // namespace

// ---- the sheet ----

QList<OrderActionSheetEntry> orderActionSheetEntries(const RestaurantOrderModel &order)
{
    QList<OrderActionSheetEntry> entries{
        {OrderActionEntry::previewCheck, u"Preview / share check"_s},
        {OrderActionEntry::emailCheck, u"Email check"_s},
        {OrderActionEntry::applyDiscount, u"Apply Discount"_s},
        {OrderActionEntry::addTip, u"Add Tip"_s},
    };
    if (order.tableId() && !order.tableId()->isEmpty())
        entries.append({OrderActionEntry::transfer, u"Transfer to Another Table"_s});
    entries.append({OrderActionEntry::splitCheck, u"Split Check"_s});
    entries.append({OrderActionEntry::printCheck, u"Print Check"_s});
    entries.append({OrderActionEntry::cancelOrder, u"Cancel Order"_s, true});
    return entries;
}

// ---- split ----

QString orderSplitTypeWire(OrderSplitType type)
{
    switch (type) {
    case OrderSplitType::evenly:
        return u"evenly"_s;
    case OrderSplitType::bySeat:
        return u"by_seat"_s;
    case OrderSplitType::byItem:
        return u"by_item"_s;
    }
    return u"evenly"_s;
}

QString orderSplitTypeLabel(OrderSplitType type)
{
    switch (type) {
    case OrderSplitType::evenly:
        return u"Evenly"_s;
    case OrderSplitType::bySeat:
        return u"By seat"_s;
    case OrderSplitType::byItem:
        return u"By item"_s;
    }
    return u"Evenly"_s;
}

void OrderSplitForm::decrease()
{
    if (canDecrease())
        --m_count;
}

void OrderSplitForm::increase()
{
    ++m_count;
}

QString OrderSplitForm::countLabel() const
{
    return QString::number(m_count) + u" checks"_s;
}

OrderSplitRequest OrderSplitForm::request() const
{
    OrderSplitRequest request{orderSplitTypeWire(m_type), std::nullopt};
    if (m_type == OrderSplitType::evenly)
        request.count = m_count;
    return request;
}

QString orderSplitDoneMessage(qsizetype checks)
{
    return u"Split into "_s + QString::number(checks) + u" checks"_s;
}

// ---- tip ----

QList<int> orderTipPresets(const std::optional<QList<double>> &configured,
                           const std::optional<QList<double>> &fetched)
{
    const QList<double> *chosen = nullptr;
    if (configured && !configured->isEmpty())
        chosen = &*configured;
    else if (fetched && !fetched->isEmpty())
        chosen = &*fetched;
    QList<int> presets;
    if (!chosen) {
        for (const int percent : kOrderActionDefaultTips)
            presets.append(percent);
        return presets;
    }
    // The settings records hold percentages from 0 to 100.
    for (const double percent : *chosen)
        presets.append(int(std::llround(percent)));
    return presets;
}

QCoro::Task<QList<int>> loadOrderTipPresets(ProviderContainer &container)
{
    const std::optional<QList<double>> configured =
        container.read(restaurantSettingsProvider).tipConfig.tipPercentages;
    if (configured && !configured->isEmpty())
        co_return orderTipPresets(configured, std::nullopt);
    std::optional<QList<double>> fetched;
    try {
        auto reading = orderActionFinancialSettings(container);
        const RestaurantFinancialSettings settings = co_await std::move(reading);
        fetched = settings.tipConfig.tipPercentages;
    } catch (const std::exception &failure) {
        qCWarning(lcOrderActionForms).noquote()
            << u"Tip presets: financial settings unavailable: "_s +
                   QString::fromUtf8(failure.what());
    } catch (...) {
        qCWarning(lcOrderActionForms) << "Tip presets: financial settings unavailable";
    }
    co_return orderTipPresets(std::nullopt, fetched);
}

Money orderActionTotal(const RestaurantOrderModel &order)
{
    return order.total();
}

QString orderTipChipAmount(const Money &orderTotal, int percent)
{
    // Cents × percent (saturating), rounded half away from zero back to cents; the remainder
    // decides the rounding, so a saturated product does not overflow either.
    const qint64 cents = (orderTotal * percent).cents();
    const qint64 remainder = cents % 100;
    const qint64 tip = cents / 100 + (remainder >= 50 ? 1 : remainder <= -50 ? -1 : 0);
    return formatAmountCents(tip);
}

std::optional<Money> parseOrderTip(const QString &text)
{
    const std::optional<qint64> typed = orderActionMoneyCents(text);
    if (!typed)
        return std::nullopt;
    return Money::fromCents(*typed);
}

// ---- discount ----

QString orderDiscountTypeWire(OrderDiscountType type)
{
    return type == OrderDiscountType::percentage ? u"percentage"_s : u"fixed"_s;
}

QString orderDiscountTypeLabel(OrderDiscountType type)
{
    return type == OrderDiscountType::percentage ? u"Percent %"_s : u"Fixed amount"_s;
}

QString orderDiscountValueLabel(OrderDiscountType type)
{
    return type == OrderDiscountType::percentage ? u"Percent (0-100)"_s : u"Amount"_s;
}

std::optional<OrderDiscountRequest> orderDiscountRequest(OrderDiscountType type,
                                                         const QString &valueText,
                                                         const QString &reasonText,
                                                         const Money &orderTotal)
{
    const bool percentage = type == OrderDiscountType::percentage;
    OrderDiscountRequest request;
    if (percentage) {
        const std::optional<double> percent = orderActionPercent(valueText);
        if (!percent || *percent <= 0 || *percent > 100)
            return std::nullopt;
        request.name = QString::number(std::llround(*percent)) + u"% discount"_s;
        request.value = *percent;
    } else {
        const std::optional<qint64> cents = orderActionMoneyCents(valueText);
        if (!cents || *cents <= 0 || *cents > orderTotal.cents())
            return std::nullopt;
        request.name = u"Fixed discount"_s;
        // The body's number, written once from the cents.
        request.value = Money::fromCents(*cents).toReal();
    }
    const QString reason = reasonText.trimmed();
    if (!reason.isEmpty())
        request.reason = reason;
    request.type = orderDiscountTypeWire(type);
    return request;
}

// ---- transfer ----

QList<TableModel> orderTransferCandidates(const QList<TableModel> &tables,
                                          const std::optional<QString> &orderTableId)
{
    QList<TableModel> candidates;
    for (const TableModel &table : tables) {
        if (table.status() != TableStatus::available)
            continue;
        if (orderTableId && table.id() == *orderTableId)
            continue;
        candidates.append(table);
    }
    return candidates;
}

std::optional<QString> orderChangeRefusal(const CurrentOrderState &state, bool finishedAllowed)
{
    if (!state.order || (!finishedAllowed && !state.order->canModify()))
        return u"This order can no longer be changed."_s;
    if (state.isSaving)
        return u"Another change to this order is still being saved. Try again in a moment."_s;
    return std::nullopt;
}

// ---- customer display ----

QCoro::Task<bool> publishOrderOnCustomerDisplay(ProviderContainer &container,
                                                std::optional<RestaurantOrderModel> order)
{
    const std::shared_ptr<RestaurantCustomerDisplayService> display =
        container.read(restaurantCustomerDisplayServiceProvider);
    std::optional<QString> currency;
    if (const std::optional<StoreModel> store =
            container.read(sessionContextProvider).selectedStore())
        currency = store->currency();
    auto publishing = display->publishOrder(std::move(order), std::move(currency));
    co_return co_await std::move(publishing);
}

bool isCustomerDisplayOpen(ProviderContainer &container)
{
    return container.read(multiWindowServiceProvider)->isCustomerDisplayOpen();
}

// ---- texts ----

namespace order_action_text {
QString cancelTitle()
{
    return u"Cancel Order?"_s;
}
QString cancelMessage()
{
    return u"Are you sure you want to cancel this order? This cannot be undone."_s;
}
QString keepOrder()
{
    return u"Keep Order"_s;
}
QString cancelOrder()
{
    return u"Cancel Order"_s;
}
QString cancelFailedPrefix()
{
    return u"Couldn't cancel order: "_s;
}
QString splitTitle()
{
    return u"Split Check"_s;
}
QString splitFailed()
{
    return u"Couldn't split check"_s;
}
QString noTransferTables()
{
    return u"No available tables to transfer to"_s;
}
QString transferTitle()
{
    return u"Transfer to Table"_s;
}
QString transferredPrefix()
{
    return u"Order transferred to "_s;
}
QString transferFailedPrefix()
{
    return u"Couldn't transfer order: "_s;
}
QString tipTitle()
{
    return u"Add Tip"_s;
}
QString tipField()
{
    return u"Tip amount"_s;
}
QString invalidTip()
{
    return u"Enter a valid tip amount"_s;
}
QString tipAdded()
{
    return u"Tip added"_s;
}
QString tipFailedPrefix()
{
    return u"Couldn't add tip: "_s;
}
QString discountTitle()
{
    return u"Apply Discount"_s;
}
QString discountReason()
{
    return u"Reason (optional)"_s;
}
QString invalidDiscount()
{
    return u"Enter a valid discount value"_s;
}
QString discountApplied()
{
    return u"Discount applied"_s;
}
QString discountFailedPrefix()
{
    return u"Couldn't apply discount: "_s;
}
QString displayNotOpen()
{
    return u"Customer display is not open. Enable it from Customer display settings."_s;
}
} // namespace order_action_text

} // namespace kelvra
