#pragma once
// What the bill screens show of a bill, worked out here so the screens only lay it out: the
// marks' meanings (the screens pick the theme's colour), money in the bill's currency, days in
// local time, the tile's pills, the list's filter pills and date range, and the detail's lines.

#include "data/models/expense_model.h"
#include "features/expenses/state/expenses_provider.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>
#include <optional>

namespace kelvra {

// What a mark means; a screen turns it into its theme's colour.
enum class ExpenseTone { outline, accent, primary, amber, green, error };

// A status this client does not know is drawn as plainly as a draft.
ExpenseTone expenseStatusTone(const std::optional<ExpenseStatus> &status);
ExpenseTone expensePaymentTone(ExpensePaymentStatus status);

// The bill's currency code upper-cased, "USD" when it has none.
QString expenseCurrencyOf(const ExpenseModel &bill);
// "$1,234.50" in the bill's currency.
QString expenseMoneyText(qint64 cents, const ExpenseModel &bill);

// The local day of a date the backend sent; a day alone is that day in every zone.
QDate expenseLocalDay(const ExpenseDate &date);
// "Jan 5, 2026".
QString expenseDayText(const ExpenseDate &date);
QString expenseDayText(const QDate &day);
// "Jan 5".
QString expenseShortDayText(const QDate &day);

struct ExpensePill {
    QString text;
    ExpenseTone tone = ExpenseTone::outline;
    bool operator==(const ExpensePill &) const = default;
};

// The tile's second line: the vendor, else the reference, else "No vendor".
QString expenseTileSubtitle(const ExpenseModel &bill);
// The tile's pills in order: status; payment (not for a void bill or a draft); the bill's
// day; its category; "Overdue " and the due day; "Bal " and the balance (not for a void bill).
QList<ExpensePill> expenseTilePills(const ExpenseModel &bill, const QDateTime &now);

// One pill of the list's filter row.
struct ExpenseFilterPill {
    QString label;
    QString name;
    std::function<bool(const ExpensesFilter &)> selected;
    // The filter a tap asks for; the pills that set both values do it in one change.
    std::function<ExpensesFilter(const ExpensesFilter &)> apply;
};
// "All", "Drafts", "Pending approval", "Approved", "Unpaid", "Partial", "Paid", "Void".
const QList<ExpenseFilterPill> &expenseFilterPills();

// "Date range" until both ends are set, then "Jan 5 – Feb 3".
QString expenseDateRangeLabel(const ExpensesFilter &filter);
// The range as the first and last day picked (local midnights); none unsets both ends.
ExpensesFilter expenseFilterWithRange(const ExpensesFilter &filter,
                                      const std::optional<QDate> &from,
                                      const std::optional<QDate> &to);
// The typed search trimmed; blank unsets it.
ExpensesFilter expenseFilterWithSearch(const ExpensesFilter &filter, const QString &typed);
// The days a date picker offers: 1 January five years back to 1 January next year.
QDate expensePickerFirstDay(const QDate &today);
QDate expensePickerLastDay(const QDate &today);

// A line's quantity: whole numbers without decimals ("2"), others with two ("1.50").
QString expenseQuantityText(qint64 quantityMilli);
// "2 × $5.00 · tax $0.50" (the tax only when above 0).
QString expenseItemSubline(const ExpenseItemModel &item, const ExpenseModel &bill);
// "Cash · Jan 5, 2026 · CHQ-1 · reversed", each part only when the payment has it.
QString expensePaymentSubtitle(const ExpensePaymentModel &payment);

// One information line of the bill's summary card.
enum class ExpenseMetaKind {
    vendor,
    category,
    expenseDate,
    dueDate,
    location,
    reference,
    creator,
    approver
};
struct ExpenseMetaLine {
    ExpenseMetaKind kind;
    QString text;
    bool warning = false;
    bool operator==(const ExpenseMetaLine &) const = default;
};
QList<ExpenseMetaLine> expenseMetaLines(const ExpenseModel &bill, const QDateTime &now);

} // namespace kelvra
