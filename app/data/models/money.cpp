#include "data/models/money.h"

#include <limits>

namespace kelvra {

MoneyCurrencyMismatch::MoneyCurrencyMismatch(const QString &left, const QString &right)
    : std::logic_error((QStringLiteral("Money of two currencies combined: ") + left +
                        QStringLiteral(" and ") + right)
                           .toStdString())
{}

Money::Money(qint64 cents, QString currency)
    : m_cents(cents)
    , m_currency(currency.isEmpty() ? QString::fromLatin1(kDefaultCurrency) : std::move(currency))
{}

Money Money::fromCents(qint64 cents, const QString &currency)
{
    return Money(cents, currency);
}

Money Money::fromReal(double amount, const QString &currency)
{
    return Money(toCents(amount), currency);
}

QString Money::toText() const
{
    return formatMoneyCents(m_cents, m_currency);
}

QString Money::amountText() const
{
    return formatAmountCents(m_cents);
}

void Money::requireSameCurrency(const Money &other) const
{
    if (m_currency != other.m_currency)
        throw MoneyCurrencyMismatch(m_currency, other.m_currency);
}

Money Money::operator+(const Money &other) const
{
    requireSameCurrency(other);
    return Money(addCents(m_cents, other.m_cents), m_currency);
}

Money Money::operator-(const Money &other) const
{
    requireSameCurrency(other);
    return Money(subtractCents(m_cents, other.m_cents), m_currency);
}

Money Money::operator-() const
{
    return Money(subtractCents(0, m_cents), m_currency);
}

Money Money::operator*(qint64 quantity) const
{
    qint64 product = 0;
    if (__builtin_mul_overflow(m_cents, quantity, &product))
        product = (m_cents < 0) != (quantity < 0) ? std::numeric_limits<qint64>::min()
                                                  : std::numeric_limits<qint64>::max();
    return Money(product, m_currency);
}

Money &Money::operator+=(const Money &other)
{
    return *this = *this + other;
}

Money &Money::operator-=(const Money &other)
{
    return *this = *this - other;
}

std::strong_ordering Money::operator<=>(const Money &other) const
{
    requireSameCurrency(other);
    return m_cents <=> other.m_cents;
}

} // namespace kelvra
