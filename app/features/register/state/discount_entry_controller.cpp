#include "features/register/state/discount_entry_controller.h"

#include "data/repositories/discount_repository.h"
#include "features/cart/state/cart_provider.h"
#include "features/cart/state/discount_preview_provider.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/format/formatting.h"
#include "foundation/utils/format/parsing.h"
#include "session/session_context.h"

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

// An answered amount; anything unreadable is 0 (an amount past the money range is refused
// later, by the cart, with its own message).
double discountEntryNumber(const QString &text)
{
    return parseDecimal(text.trimmed(), ParseOptions{.maxDecimals = -1}).value_or(0.0);
}

QString discountEntryCurrency(const AuthState &auth)
{
    const std::optional<StoreModel> &store = auth.selectedStore();
    if (store && store->currency() && !store->currency()->isEmpty())
        return *store->currency();
    return QString::fromLatin1(kDefaultCurrency);
}

} // namespace

bool isManualDiscountCode(const QString &code)
{
    return code.startsWith(QLatin1String(kManualDiscountPrefix));
}

QString manualDiscountCodeText(DiscountEntryType type, double value, const QString &currency,
                               const QString &reason)
{
    QString text = QString::fromLatin1(kManualDiscountPrefix);
    if (type == DiscountEntryType::percentage) {
        // Whole percent, a half going up: 12.5 gives 13.
        text += QString::number((toCents(value) + 50) / 100) + u'%';
    } else {
        text += currency + formatAmount(value);
    }
    const QString trimmed = reason.trimmed();
    if (!trimmed.isEmpty())
        text += u" ("_s + trimmed + u')';
    return text;
}

DiscountBadgeFacts discountBadgeFacts(const CartState &cart,
                                      const EffectiveDiscountSummary &summary,
                                      const QString &currency)
{
    DiscountBadgeFacts facts;
    const qint64 totalCents = addCents(summary.manualDiscountCents, summary.automaticDiscountCents);
    const QString code = cart.discountCode().value_or(QString());
    if (totalCents <= 0 || code.isEmpty())
        return facts;
    facts.active = true;
    facts.manual = isManualDiscountCode(code);
    facts.code = code;
    facts.amountText = u"-"_s + formatMoneyCents(totalCents, currency);
    return facts;
}

DiscountEntryController::DiscountEntryController(ProviderContainer &container)
    : m_container(container)
{
    const AuthState auth = container.read(sessionContextProvider);
    m_currency = discountEntryCurrency(auth);
    m_staffName =
        auth.staff() && !auth.staff()->name().isEmpty() ? auth.staff()->name() : u"Staff"_s;
    const QString code = cart().discountCode().value_or(QString());
    if (!isManualDiscountCode(code))
        m_codeText = code;
    m_cartWatch =
        container.listen(cartProvider, [this](const CartState *, const CartState &) { changed(); });
    m_skipWatch = container.listen(skipAutomaticDiscountsProvider,
                                   [this](const bool *, const bool &) { changed(); });
}

DiscountEntryController::~DiscountEntryController()
{
    close();
}

CartState DiscountEntryController::cart() const
{
    return m_container.read(cartProvider);
}

void DiscountEntryController::changed()
{
    if (!m_closed && m_onChanged)
        m_onChanged();
}

void DiscountEntryController::finish(Finished finished)
{
    close();
    if (m_onFinished)
        m_onFinished(finished);
}

void DiscountEntryController::close()
{
    if (m_closed)
        return;
    m_closed = true;
    m_tasks.end();
    m_cartWatch = Subscription();
    m_skipWatch = Subscription();
}

bool DiscountEntryController::hasActiveDiscount() const
{
    return cart().discountCode().has_value();
}

QString DiscountEntryController::activeCodeText() const
{
    return cart().discountCode().value_or(QString());
}

QString DiscountEntryController::activeAmountText() const
{
    return u"-"_s + formatMoneyCents(cart().discountAmountCents(), m_currency);
}

bool DiscountEntryController::skipAutomatic() const
{
    return m_container.read(skipAutomaticDiscountsProvider);
}

void DiscountEntryController::setSkipAutomatic(bool skip)
{
    if (m_closed)
        return;
    m_container.notifier(skipAutomaticDiscountsProvider)->set(skip);
}

QString DiscountEntryController::codeLabel() const
{
    return hasActiveDiscount() ? u"Replace with new code"_s : u"Enter code"_s;
}

void DiscountEntryController::setCodeText(const QString &text)
{
    m_codeText = text;
    if (m_validation || m_codeError) {
        m_validation.reset();
        m_codeError.reset();
        changed();
    }
}

std::optional<QString> DiscountEntryController::discountTypeText() const
{
    if (!codeValid() || !m_validation->discount())
        return std::nullopt;
    return m_validation->discount()->isPercentage() ? u"Percentage"_s : u"Fixed Amount"_s;
}

std::optional<QString> DiscountEntryController::valueText() const
{
    if (!codeValid() || !m_validation->discount())
        return std::nullopt;
    const DiscountModel &discount = *m_validation->discount();
    if (discount.isPercentage())
        return discount.displayValue();
    // An amount in the store's own currency, never the model's "$".
    if (const auto amount =
            parseDecimal(discount.value().trimmed(), ParseOptions{.maxDecimals = -1}))
        return formatMoney(*amount, m_currency);
    return m_currency + u' ' + discount.value();
}

QString DiscountEntryController::youSaveText() const
{
    const QString amount =
        m_validation ? m_validation->discountAmount().value_or(u"0.00"_s) : u"0.00"_s;
    return m_currency + u' ' + amount;
}

QCoro::Task<> DiscountEntryController::validateCode()
{
    if (m_closed)
        co_return;
    const QString code = m_codeText.trimmed().toUpper();
    if (code.isEmpty()) {
        m_codeError = u"Please enter a discount code"_s;
        changed();
        co_return;
    }
    m_validating = true;
    m_codeError.reset();
    m_validation.reset();
    changed();
    const TaskScope::Token open = m_tasks.token();
    const double subtotal = cart().subtotal().toReal();
    std::optional<ValidateDiscountResponse> answer;
    QString failure;
    try {
        const auto repository = m_container.read(discountRepositoryProvider);
        answer = co_await repository->validateCode(code, subtotal);
    } catch (...) {
        failure = userMessage(std::current_exception());
    }
    if (!open || m_closed)
        co_return;
    m_validating = false;
    if (answer) {
        m_validation = answer;
        if (!answer->valid())
            m_codeError = answer->reason().value_or(QString());
    } else {
        m_codeError = u"Failed to validate code: "_s + failure;
    }
    changed();
}

void DiscountEntryController::applyCode()
{
    if (m_closed || !codeValid())
        return;
    const QString code = m_codeText.trimmed().toUpper();
    const double amount = discountEntryNumber(m_validation->discountAmount().value_or(u"0"_s));
    const auto cart = m_container.notifier(cartProvider);
    if (!cart->applyOrderDiscount(code, Money::fromReal(amount))) {
        m_codeError = cart->refusal();
        changed();
        return;
    }
    finish({u"Discount \""_s + code + u"\" applied!"_s, true});
}

QString DiscountEntryController::staffLine() const
{
    return u"Applying as: "_s + m_staffName;
}

void DiscountEntryController::setType(DiscountEntryType type)
{
    m_type = type;
    m_manualError.reset();
    changed();
}

QString DiscountEntryController::amountLabel() const
{
    return m_type == DiscountEntryType::percentage ? u"Percentage Off"_s : u"Amount Off"_s;
}

QString DiscountEntryController::amountHint() const
{
    return m_type == DiscountEntryType::percentage ? u"e.g., 10"_s : u"e.g., 50.00"_s;
}

void DiscountEntryController::setAmountText(const QString &text)
{
    m_amountText = text;
    m_manualError.reset();
    changed();
}

std::optional<QString> DiscountEntryController::previewText() const
{
    if (m_amountText.isEmpty())
        return std::nullopt;
    // As typed, to the cent; a figure the shared reader refuses previews nothing off.
    const double value =
        typedDecimalToReal(readTypedDecimal(m_amountText, typedMoneyRule()).scaled.value_or(0), 2);
    if (toCents(value) <= 0)
        return u"-"_s + m_currency + u" 0.00"_s;
    const double amount = m_type == DiscountEntryType::percentage
                              ? cart().subtotal().toReal() * value / 100.0
                              : value;
    return u"-"_s + formatMoney(amount, m_currency);
}

QCoro::Task<> DiscountEntryController::applyManual()
{
    if (m_closed || m_applying)
        co_return;
    // To the cent, or the hundredth of a percent, as typed.
    const TypedDecimal typed = readTypedDecimal(m_amountText, typedMoneyRule());
    if (!typed.scaled || *typed.scaled <= 0) {
        m_manualError = typed.refusal == TypedDecimalRefusal::tooManyDecimals
                            ? typed.problem
                            : u"Please enter a valid amount"_s;
        changed();
        co_return;
    }
    const std::optional<double> value = typedDecimalToReal(*typed.scaled, 2);
    const bool percentage = m_type == DiscountEntryType::percentage;
    // Limits in cents (hundredths of a percent): 100 and the subtotal itself pass.
    if (percentage && toCents(*value) > 100 * 100) {
        m_manualError = u"Percentage cannot exceed 100%"_s;
        changed();
        co_return;
    }
    const CartState now = cart();
    if (!percentage && toCents(*value) > now.subtotalCents()) {
        m_manualError = u"Discount cannot exceed subtotal"_s;
        changed();
        co_return;
    }
    m_applying = true;
    m_manualError.reset();
    changed();
    const TaskScope::Token open = m_tasks.token();
    const QString trimmedReason = m_reasonText.trimmed();
    const std::optional<QString> reason =
        trimmedReason.isEmpty() ? std::nullopt : std::optional<QString>(trimmedReason);
    std::optional<ValidateDiscountResponse> answer;
    QString failure;
    try {
        const auto repository = m_container.read(discountRepositoryProvider);
        answer = co_await repository->validateCustomDiscount(
            reason, percentage ? u"percentage"_s : u"fixed_amount"_s, now.subtotal().toReal(),
            *value);
    } catch (...) {
        failure = userMessage(std::current_exception());
    }
    if (!open || m_closed)
        co_return;
    if (!answer) {
        m_applying = false;
        m_manualError = u"Failed to apply discount: "_s + failure;
        changed();
        co_return;
    }
    if (!answer->valid()) {
        m_applying = false;
        m_manualError = answer->reason().value_or(u"Failed to apply custom discount"_s);
        changed();
        co_return;
    }
    // The server's amount, not the entered value, reduces the sale.
    const double amount = discountEntryNumber(answer->discountAmount().value_or(u"0"_s));
    const QString codeText = manualDiscountCodeText(m_type, *value, m_currency, trimmedReason);
    const auto cart = m_container.notifier(cartProvider);
    if (!cart->applyManualDiscount(codeText, reason, Money::fromReal(amount))) {
        m_applying = false;
        m_manualError = cart->refusal();
        changed();
        co_return;
    }
    finish({u"Manual discount of "_s + formatMoney(amount, m_currency) + u" applied by "_s +
                m_staffName,
            true});
}

void DiscountEntryController::removeDiscount()
{
    if (m_closed)
        return;
    m_container.notifier(cartProvider)->removeOrderDiscount();
    finish({u"Discount removed"_s, false});
}

} // namespace kelvra
