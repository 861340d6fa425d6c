#include "features/register/state/gift_card_entry_controller.h"

#include "foundation/errors/exceptions.h"
#include "foundation/utils/format/formatting.h"
#include "foundation/utils/format/parsing.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

bool isTenderDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

QString tenderCurrencyOr(QString currency)
{
    return currency.isEmpty() ? QString::fromLatin1(kDefaultCurrency) : currency;
}

} // namespace

QString giftCardCodeKeptPart(const QString &text)
{
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text) {
        if (isTenderDigit(c) || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'-')
            kept.append(c);
    }
    return kept;
}

QString tenderAmountKeptPart(const QString &text)
{
    qsizetype end = 0;
    while (end < text.size() && isTenderDigit(text.at(end)))
        ++end;
    if (end < text.size() && text.at(end) == u'.') {
        ++end;
        for (int decimals = 0; decimals < 2 && end < text.size() && isTenderDigit(text.at(end));
             ++decimals)
            ++end;
    }
    return text.left(end);
}

// --- TenderAmountEntry ---------------------------------------------------------------------

TenderAmountEntry::TenderAmountEntry(QString currency, double amountToCover, QString coversFullText)
    : m_currency(tenderCurrencyOr(std::move(currency)))
    , m_amountToCover(amountToCover)
    , m_coversFullText(std::move(coversFullText))
{}

QString TenderAmountEntry::orderTotalText() const
{
    return formatMoney(m_amountToCover, m_currency);
}

TypedDecimal TenderAmountEntry::typedAmount() const
{
    return readTypedDecimal(m_amountText, typedMoneyRule());
}

QString TenderAmountEntry::proposal(const Money &balance) const
{
    return formatAmountCents(std::min(balance.cents(), toCents(m_amountToCover)));
}

QString TenderAmountEntry::fullAmountLabel(bool valid, const Money &balance) const
{
    return valid && balance.cents() >= toCents(m_amountToCover) ? u"Full Amount"_s
                                                                : u"Use Balance"_s;
}

void TenderAmountEntry::useFullAmount(bool valid, const Money &balance)
{
    m_amountText = valid ? proposal(balance) : formatAmountCents(0);
}

bool TenderAmountEntry::offersOrderTotal(const Money &balance) const
{
    return balance.cents() > toCents(m_amountToCover);
}

void TenderAmountEntry::useOrderTotal()
{
    m_amountText = formatAmount(m_amountToCover);
}

std::optional<QString> TenderAmountEntry::helperText(const Money &balance) const
{
    const qint64 amount = typedAmount().scaled.value_or(0);
    if (amount <= 0 || amount > balance.cents())
        return std::nullopt;
    const qint64 rest = toCents(m_amountToCover) - amount;
    if (rest <= 0)
        return m_coversFullText;
    return u"Remaining to pay: "_s + formatMoneyCents(rest, m_currency);
}

TenderAmountEntry::Checked TenderAmountEntry::check(const Money &balance,
                                                    const QString &balanceWord) const
{
    const TypedDecimal typed = typedAmount();
    if (typed.refusal == TypedDecimalRefusal::tooManyDecimals)
        return {std::nullopt, typed.problem};
    const qint64 cents = typed.scaled.value_or(0);
    if (cents <= 0)
        return {std::nullopt, u"Please enter a valid amount"_s};
    if (cents > balance.cents())
        return {std::nullopt, u"Amount exceeds "_s + balanceWord + u" balance ("_s +
                                  formatMoneyCents(balance.cents(), m_currency) + u')'};
    if (cents > toCents(m_amountToCover))
        return {std::nullopt, u"Amount exceeds order total ("_s + orderTotalText() + u')'};
    return {Money::fromCents(cents, m_currency), QString()};
}

// --- GiftCardEntryController -----------------------------------------------------------------

GiftCardEntryController::GiftCardEntryController(std::shared_ptr<GiftCardRepository> repository,
                                                 QString currency,
                                                 std::optional<AppliedGiftCard> applied,
                                                 double amountToCover)
    : m_repository(std::move(repository))
    , m_amount(std::move(currency), amountToCover, u"Gift card covers full order"_s)
    , m_canRemove(applied.has_value())
{
    if (applied) {
        // Trusted as it was applied: no new lookup.
        m_codeText = applied->code;
        m_amount.setAmountText(applied->amount.amountText());
        m_validation = GiftCardValidation(true, applied->code, applied->balance, applied->currency,
                                          std::nullopt);
        m_codeLocked = true;
    }
}

GiftCardEntryController::~GiftCardEntryController()
{
    close();
}

QString GiftCardEntryController::balanceLine() const
{
    if (!m_validation)
        return QString();
    return u"Available Balance: "_s +
           formatMoneyCents(m_validation->balance.cents(), m_validation->currency);
}

QCoro::Task<> GiftCardEntryController::validate()
{
    if (m_closed || m_codeLocked)
        co_return;
    const QString code = m_codeText.trimmed();
    if (code.isEmpty()) {
        m_error = u"Please enter a gift card code"_s;
        changed();
        co_return;
    }
    m_validating = true;
    m_error.reset();
    m_validation.reset();
    changed();
    const TaskScope::Token open = m_tasks.token();
    std::optional<GiftCardValidation> answer;
    QString failure;
    try {
        answer = co_await m_repository->validateGiftCard(code);
    } catch (...) {
        failure = userMessage(std::current_exception());
    }
    if (!open || m_closed)
        co_return;
    m_validating = false;
    if (!answer) {
        m_error = failure;
    } else {
        m_validation = answer;
        if (answer->valid) {
            m_codeLocked = true;
            m_amount.setAmountText(m_amount.proposal(answer->balance));
        } else {
            m_error = answer->message.value_or(u"Invalid gift card"_s);
        }
    }
    changed();
}

void GiftCardEntryController::changeCode()
{
    if (m_closed)
        return;
    m_codeLocked = false;
    m_validation.reset();
    m_error.reset();
    changed();
}

void GiftCardEntryController::useFullAmount()
{
    m_amount.useFullAmount(valid(), balance());
    changed();
}

void GiftCardEntryController::useOrderTotal()
{
    m_amount.useOrderTotal();
    changed();
}

std::optional<QString> GiftCardEntryController::helperText() const
{
    if (!m_validation)
        return std::nullopt;
    return m_amount.helperText(m_validation->balance);
}

bool GiftCardEntryController::apply()
{
    if (m_closed || !valid())
        return false;
    const TenderAmountEntry::Checked checked = m_amount.check(balance(), u"gift card"_s);
    if (!checked.amount) {
        m_error = checked.error;
        changed();
        return false;
    }
    settle(GiftCardDialogResult::applied(
        AppliedGiftCard::fromValidation(*m_validation, *checked.amount)));
    return true;
}

void GiftCardEntryController::remove()
{
    if (m_canRemove)
        settle(GiftCardDialogResult::removed());
}

// --- StoreCreditEntryController --------------------------------------------------------------

StoreCreditEntryController::StoreCreditEntryController(
    std::shared_ptr<StoreCreditRepository> repository, QString currency, CustomerModel customer,
    std::optional<AppliedStoreCredit> applied, double amountToCover)
    : m_repository(std::move(repository))
    , m_amount(std::move(currency), amountToCover, u"Store credit covers full order"_s)
    , m_customer(std::move(customer))
    , m_canRemove(applied.has_value())
{
    if (applied) {
        m_amount.setAmountText(applied->amount.amountText());
        m_validation = StoreCreditValidation(true, applied->customerId, applied->balance,
                                             applied->currency, std::nullopt);
        m_creditAvailable = true;
    }
}

StoreCreditEntryController::~StoreCreditEntryController()
{
    close();
}

QString StoreCreditEntryController::balanceLine() const
{
    if (!m_validation)
        return QString();
    return u"Balance: "_s + formatMoneyCents(m_validation->balance.cents(), m_validation->currency);
}

QCoro::Task<> StoreCreditEntryController::lookup()
{
    if (m_closed)
        co_return;
    m_loading = true;
    m_message.reset();
    m_validation.reset();
    changed();
    const TaskScope::Token open = m_tasks.token();
    std::optional<StoreCreditValidation> answer;
    QString failure;
    try {
        answer = co_await m_repository->validateStoreCredit(m_customer.id());
    } catch (...) {
        failure = userMessage(std::current_exception());
    }
    if (!open || m_closed)
        co_return;
    m_loading = false;
    if (!answer) {
        m_message = failure;
    } else {
        m_validation = answer;
        if (answer->available && answer->balance.cents() > 0) {
            m_creditAvailable = true;
            m_amount.setAmountText(m_amount.proposal(answer->balance));
        } else if (answer->balance.cents() > 0) {
            m_message = answer->message.value_or(u"Unable to verify store credit"_s);
        } else {
            m_message = u"Customer has no store credit balance"_s;
        }
    }
    changed();
}

void StoreCreditEntryController::useFullAmount()
{
    m_amount.useFullAmount(valid(), balance());
    changed();
}

void StoreCreditEntryController::useOrderTotal()
{
    m_amount.useOrderTotal();
    changed();
}

std::optional<QString> StoreCreditEntryController::helperText() const
{
    if (!m_validation)
        return std::nullopt;
    return m_amount.helperText(m_validation->balance);
}

bool StoreCreditEntryController::apply()
{
    if (m_closed || !valid())
        return false;
    const TenderAmountEntry::Checked checked = m_amount.check(balance(), u"store credit"_s);
    if (!checked.amount) {
        m_message = checked.error;
        changed();
        return false;
    }
    settle(StoreCreditDialogResult::applied(
        AppliedStoreCredit::fromValidation(*m_validation, customerName(), *checked.amount)));
    return true;
}

void StoreCreditEntryController::remove()
{
    if (m_canRemove)
        settle(StoreCreditDialogResult::removed());
}

} // namespace kelvra
