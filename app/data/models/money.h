#pragma once
// An amount of money: whole cents and the currency code. A real from a form, a record or a
// server becomes cents once, through toCents (half away from zero on the digits the double
// shows), and stays cents until a payload writer turns it back into a JSON number.
//
// Sums, differences and multiples saturate like addCents/subtractCents, so an amount past the
// shop's bounds stays out of range (isInRange tells) instead of wrapping. Amounts combine and
// order only in one currency: mixing two codes is a programming fault and throws
// MoneyCurrencyMismatch, never a silent sum. Equality is of cents and code, so two currencies
// are simply unequal. An empty code reads as the default one ("MVR").

#include "foundation/utils/format/formatting.h"

#include <QtCore/QHashFunctions>
#include <QtCore/QString>

#include <compare>
#include <stdexcept>

namespace kelvra {

class MoneyCurrencyMismatch : public std::logic_error {
public:
    MoneyCurrencyMismatch(const QString &left, const QString &right);
};

class Money {
public:
    // Zero in the default currency.
    Money() = default;

    static Money fromCents(qint64 cents, const QString &currency = QString());
    // Rounded as toCents rounds: 0.125 is 13 cents, 1.005 is 100 (the double sits below the
    // tie); not-a-number and infinities are zero.
    static Money fromReal(double amount, const QString &currency = QString());

    qint64 cents() const { return m_cents; }
    const QString &currency() const { return m_currency; }
    // For the JSON edge only: the payload writers' number. Arithmetic stays in cents.
    double toReal() const { return centsToDouble(m_cents); }

    bool isZero() const { return m_cents == 0; }
    bool isNegative() const { return m_cents < 0; }
    // Within ±kMaxMoneyCents.
    bool isInRange() const { return isCentsInRange(m_cents); }

    // "MVR 12.50", "MVR -5.00"; as formatMoneyCents.
    QString toText() const;
    // "12.50" without the code; as formatAmountCents.
    QString amountText() const;

    Money operator+(const Money &other) const;
    Money operator-(const Money &other) const;
    Money operator-() const;
    // A line's price times its quantity.
    Money operator*(qint64 quantity) const;
    Money &operator+=(const Money &other);
    Money &operator-=(const Money &other);

    bool operator==(const Money &other) const = default;
    // Throws MoneyCurrencyMismatch for two codes.
    std::strong_ordering operator<=>(const Money &other) const;

private:
    Money(qint64 cents, QString currency);
    void requireSameCurrency(const Money &other) const;

    qint64 m_cents = 0;
    QString m_currency = QString::fromLatin1(kDefaultCurrency);
};

inline Money operator*(qint64 quantity, const Money &money)
{
    return money * quantity;
}

inline size_t qHash(const Money &money, size_t seed = 0)
{
    return qHashMulti(seed, money.cents(), money.currency());
}

} // namespace kelvra
