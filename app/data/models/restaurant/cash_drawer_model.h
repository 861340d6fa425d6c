#pragma once
// The restaurant cash drawer's one typed record: the bills and coins of its currency. The
// drawer's other answers (configuration, session, summary, movements) are kept as the JSON
// objects the server sends, and only the keys in use are read from them.

#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>

namespace kelvra {

class DenominationPreset {
public:
    DenominationPreset(QString currency, QList<double> bills, QList<double> coins);

    // Three capital letters.
    const QString &currency() const { return m_currency; }
    const QList<double> &bills() const { return m_bills; }
    const QList<double> &coins() const { return m_coins; }
    // Bills and coins together, the largest value first.
    QList<double> all() const;

    // The "data" of the denominations answer. Values may be numbers or numeric texts.
    // FormatException "Missing drawer currency." (not three capital letters), "Missing
    // denominations." (bills or coins not a list) or "Invalid denomination." (a value that does
    // not read as a number above 0).
    static DenominationPreset fromJson(const Json &json);

    bool operator==(const DenominationPreset &) const = default;

private:
    QString m_currency;
    QList<double> m_bills;
    QList<double> m_coins;
};

// A denomination as a key of the counts sent: a whole value without decimals ("500"), any
// other in its shortest decimal form ("0.5", "0.25").
QString cashDrawerDenominationKey(double value);

// The counts sent as "opening_denominations" or "closing_denominations": every value of
// `values` under its key, zero counts included, in the order given. `counts` runs beside
// `values`; a missing count is 0.
Json cashDrawerCountsJson(const QList<double> &values, const QList<int> &counts);

// The counted cash in cents: each value times its count, summed in cents.
qint64 cashDrawerCountedCents(const QList<double> &values, const QList<int> &counts);

} // namespace kelvra
