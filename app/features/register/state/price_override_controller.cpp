#include "features/register/state/price_override_controller.h"

#include "foundation/utils/format/formatting.h"
#include "foundation/utils/format/parsing.h"
#include "session/auth_state.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

const std::vector<PriceOverrideQuickReason> &priceOverrideQuickReasons()
{
    static const std::vector<PriceOverrideQuickReason> reasons = {
        {u"Price Match"_s, u"Price match with competitor"_s},
        {u"Damaged"_s, u"Damaged item"_s},
        {u"VIP"_s, u"VIP customer"_s},
        {u"Clearance"_s, u"Clearance sale"_s},
    };
    return reasons;
}

bool mayOverridePrice(const AuthState &auth)
{
    return auth.hasPermission(u"pos:price_override"_s) || auth.hasPermission(u"pos:discount"_s);
}

PriceOverrideController::PriceOverrideController(CartItem item, QString currency, QString staffName,
                                                 bool permitted, Actions actions)
    : m_item(std::move(item))
    , m_currency(currency.isEmpty() ? QString::fromLatin1(kDefaultCurrency) : std::move(currency))
    , m_staffName(staffName.isEmpty() ? u"Staff"_s : std::move(staffName))
    , m_permitted(permitted)
    , m_actions(std::move(actions))
{
    m_priceText = formatAmount(currentPrice());
    if (m_item.priceOverrideReason())
        m_reasonText = *m_item.priceOverrideReason();
}

QString PriceOverrideController::unitSuffix() const
{
    if (!m_item.isUnitBased())
        return QString();
    return u"/"_s + m_item.effectivePriceUnitCode().value_or(u"each"_s);
}

double PriceOverrideController::currentPrice() const
{
    const Money price =
        m_item.isUnitBased() ? m_item.unitPrice().value_or(m_item.price()) : m_item.price();
    return price.toReal();
}

double PriceOverrideController::referencePrice() const
{
    return m_item.originalPrice() ? m_item.originalPrice()->toReal() : currentPrice();
}

QString PriceOverrideController::referencePriceText() const
{
    return formatMoney(referencePrice(), m_currency) + unitSuffix();
}

QString PriceOverrideController::currentPriceText() const
{
    return formatMoney(currentPrice(), m_currency) + unitSuffix();
}

QString PriceOverrideController::staffLine() const
{
    return u"Overriding as: "_s + m_staffName;
}

QString PriceOverrideController::priceLabel() const
{
    return m_item.isUnitBased() ? u"New Price (per unit)"_s : u"New Price"_s;
}

QString PriceOverrideController::pricePrefix() const
{
    return m_currency + u' ';
}

QString PriceOverrideController::refusalText()
{
    return u"You do not have permission to override prices. Please contact a manager."_s;
}

void PriceOverrideController::setPriceText(const QString &text)
{
    m_priceText = text;
    m_error.reset();
}

void PriceOverrideController::setReasonText(const QString &text)
{
    m_reasonText = text;
    m_error.reset();
}

void PriceOverrideController::chooseQuickReason(const PriceOverrideQuickReason &reason)
{
    m_reasonText = reason.reason;
}

std::optional<QString> PriceOverrideController::apply()
{
    if (m_closed || !m_permitted)
        return std::nullopt;
    const TypedDecimal typed = readTypedDecimal(m_priceText, typedMoneyRule());
    if (typed.refusal == TypedDecimalRefusal::tooLarge) {
        m_error = u"A price cannot be more than "_s + formatMoney(kMaxMoneyAmount, m_currency);
        return std::nullopt;
    }
    if (typed.refusal == TypedDecimalRefusal::tooManyDecimals) {
        m_error = typed.problem;
        return std::nullopt;
    }
    if (!typed.scaled) {
        m_error = u"Please enter a valid price"_s;
        return std::nullopt;
    }
    const Money price = Money::fromCents(*typed.scaled);
    const QString reason = m_reasonText.trimmed();
    if (reason.isEmpty()) {
        m_error = u"Please provide a reason for the price override"_s;
        return std::nullopt;
    }
    m_closed = true;
    if (m_actions.overridePrice)
        m_actions.overridePrice(m_item.id(), reason, price);
    return u"Price overridden to "_s + formatMoneyCents(price.cents(), m_currency) + unitSuffix() +
           u" by "_s + m_staffName;
}

std::optional<QString> PriceOverrideController::reset()
{
    if (m_closed || !canReset())
        return std::nullopt;
    m_closed = true;
    if (m_actions.resetPrice)
        m_actions.resetPrice(m_item.id());
    return u"Price reset to original"_s;
}

} // namespace kelvra
