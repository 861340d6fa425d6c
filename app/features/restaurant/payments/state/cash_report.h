#pragma once
// How the cash drawer pages write amounts, dates and labels, and which reconciliation figures
// they show. The drawer's figures are the server's; these only lay them out.

#include "data/models/restaurant/cash_drawer_model.h"
#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>

namespace kelvra {

// "MVR 1,234.50": the currency, a blank and the amount, thousands grouped.
QString cashMoneyCents(const QString &currency, qint64 cents);

// The first 19 characters of a server's local time ("2024-05-01T18:30:00+05:00", a "T" or a
// blank between day and time) as "1 May 2024, 18:30"; the zone suffix is not applied, so the
// restaurant's wall-clock time shows on any terminal. Shorter or unreadable: "—".
QString cashDate(const Json &value);
// The same of a stamp's text.
QString cashDate(const QString &text);

// The label of a reconciliation key or of a movement type; an unknown one with its
// underscores as blanks ("petty_cash" reads "petty cash").
QString cashLabel(const QString &key);

// The reconciliation keys in their order of display.
const QList<QString> &cashReconciliationKeys();

struct CashReconciliationRow {
    QString key;
    QString label;
    // cashMoneyCents of the figure.
    QString amount;
    bool operator==(const CashReconciliationRow &) const = default;
};

// The figures of `figures` shown on screen, in key order: a key without a value (or null) is
// left out, and so is a zero figure other than the starting float, the expected and counted
// cash and the variance.
QList<CashReconciliationRow> cashReconciliationRows(const CashDrawerFigures &figures,
                                                    const QString &currency);

} // namespace kelvra
