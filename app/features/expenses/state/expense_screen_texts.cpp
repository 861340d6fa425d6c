#include "features/expenses/state/expense_screen_texts.h"

#include "foundation/utils/format/formatting.h"

#include <QtCore/QLocale>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

const QString kExpenseMiddleDot = QString::fromUtf8(" \u00b7 ");

QLocale expenseTextsLocale()
{
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

// A bill without an expense date reads as dated when it was read, as the backend's default.
QDate expenseBillDay(const ExpenseModel &bill, const QDateTime &now)
{
    return bill.expenseDate() ? expenseLocalDay(*bill.expenseDate()) : now.toLocalTime().date();
}

ExpenseFilterPill expenseStatusPill(const QString &label, const QString &name, ExpenseStatus status)
{
    return {label, name, [status](const ExpensesFilter &filter) { return filter.status == status; },
            [status](const ExpensesFilter &filter) {
                ExpensesFilter::Changes changes;
                changes.status = status;
                return filter.copyWith(changes);
            }};
}

ExpenseFilterPill expensePaymentPill(const QString &label, const QString &name,
                                     ExpensePaymentStatus payment)
{
    return {label, name,
            [payment](const ExpensesFilter &filter) { return filter.paymentStatus == payment; },
            [payment](const ExpensesFilter &filter) {
                ExpensesFilter::Changes changes;
                changes.clearStatus = true;
                changes.paymentStatus = payment;
                return filter.copyWith(changes);
            }};
}

} // namespace

ExpenseTone expenseStatusTone(const std::optional<ExpenseStatus> &status)
{
    if (!status)
        return ExpenseTone::outline;
    switch (*status) {
    case ExpenseStatus::draft:
        return ExpenseTone::outline;
    case ExpenseStatus::pendingApproval:
        return ExpenseTone::accent;
    case ExpenseStatus::approved:
        return ExpenseTone::primary;
    case ExpenseStatus::partiallyPaid:
        return ExpenseTone::amber;
    case ExpenseStatus::paid:
        return ExpenseTone::green;
    case ExpenseStatus::voided:
        return ExpenseTone::error;
    }
    return ExpenseTone::outline;
}

ExpenseTone expensePaymentTone(ExpensePaymentStatus status)
{
    switch (status) {
    case ExpensePaymentStatus::unpaid:
        return ExpenseTone::error;
    case ExpensePaymentStatus::partial:
        return ExpenseTone::amber;
    case ExpensePaymentStatus::paid:
        return ExpenseTone::green;
    }
    return ExpenseTone::error;
}

QString expenseCurrencyOf(const ExpenseModel &bill)
{
    return bill.currencyOr(u"USD"_s).toUpper();
}

QString expenseMoneyText(qint64 cents, const ExpenseModel &bill)
{
    return formatSimpleCurrencyCents(cents, expenseCurrencyOf(bill));
}

QDate expenseLocalDay(const ExpenseDate &date)
{
    return date.dayOnly ? date.moment.date() : date.moment.toLocalTime().date();
}

QString expenseDayText(const ExpenseDate &date)
{
    return expenseDayText(expenseLocalDay(date));
}

QString expenseDayText(const QDate &day)
{
    return expenseTextsLocale().toString(day, u"MMM d, yyyy"_s);
}

QString expenseShortDayText(const QDate &day)
{
    return expenseTextsLocale().toString(day, u"MMM d"_s);
}

QString expenseTileSubtitle(const ExpenseModel &bill)
{
    if (bill.vendorName())
        return *bill.vendorName();
    if (bill.reference())
        return *bill.reference();
    return u"No vendor"_s;
}

QList<ExpensePill> expenseTilePills(const ExpenseModel &bill, const QDateTime &now)
{
    QList<ExpensePill> pills;
    pills.append({bill.statusLabel(), expenseStatusTone(bill.status())});
    if (!bill.hasStatus(ExpenseStatus::voided) && !bill.hasStatus(ExpenseStatus::draft))
        pills.append({label(bill.paymentStatus()), expensePaymentTone(bill.paymentStatus())});
    pills.append({expenseDayText(expenseBillDay(bill, now)), ExpenseTone::outline});
    if (bill.categoryName())
        pills.append({*bill.categoryName(), ExpenseTone::outline});
    if (bill.isOverdue(now)) {
        pills.append({u"Overdue "_s + expenseShortDayText(expenseLocalDay(*bill.dueDate())),
                      ExpenseTone::error});
    }
    if (bill.balanceDueCents() > 0 && !bill.hasStatus(ExpenseStatus::voided))
        pills.append(
            {u"Bal "_s + expenseMoneyText(bill.balanceDueCents(), bill), ExpenseTone::accent});
    return pills;
}

const QList<ExpenseFilterPill> &expenseFilterPills()
{
    static const QList<ExpenseFilterPill> pills{
        {u"All"_s, u"all"_s,
         [](const ExpensesFilter &filter) { return !filter.status && !filter.paymentStatus; },
         [](const ExpensesFilter &filter) {
             ExpensesFilter::Changes changes;
             changes.clearStatus = true;
             changes.clearPaymentStatus = true;
             return filter.copyWith(changes);
         }},
        expenseStatusPill(u"Drafts"_s, u"drafts"_s, ExpenseStatus::draft),
        expenseStatusPill(u"Pending approval"_s, u"pendingApproval"_s,
                          ExpenseStatus::pendingApproval),
        expenseStatusPill(u"Approved"_s, u"approved"_s, ExpenseStatus::approved),
        expensePaymentPill(u"Unpaid"_s, u"unpaid"_s, ExpensePaymentStatus::unpaid),
        expensePaymentPill(u"Partial"_s, u"partial"_s, ExpensePaymentStatus::partial),
        expenseStatusPill(u"Paid"_s, u"paid"_s, ExpenseStatus::paid),
        expenseStatusPill(u"Void"_s, u"void"_s, ExpenseStatus::voided),
    };
    return pills;
}

QString expenseDateRangeLabel(const ExpensesFilter &filter)
{
    if (!filter.from || !filter.to)
        return u"Date range"_s;
    return expenseShortDayText(filter.from->date()) + QString::fromUtf8(" \u2013 ") +
           expenseShortDayText(filter.to->date());
}

ExpensesFilter expenseFilterWithRange(const ExpensesFilter &filter,
                                      const std::optional<QDate> &from,
                                      const std::optional<QDate> &to)
{
    ExpensesFilter::Changes changes;
    if (from && to) {
        changes.from = QDateTime(*from, QTime(0, 0));
        changes.to = QDateTime(*to, QTime(0, 0));
    } else {
        changes.clearFrom = true;
        changes.clearTo = true;
    }
    return filter.copyWith(changes);
}

ExpensesFilter expenseFilterWithSearch(const ExpensesFilter &filter, const QString &typed)
{
    ExpensesFilter::Changes changes;
    const QString term = typed.trimmed();
    if (term.isEmpty())
        changes.clearSearch = true;
    else
        changes.search = term;
    return filter.copyWith(changes);
}

QDate expensePickerFirstDay(const QDate &today)
{
    return QDate(today.year() - 5, 1, 1);
}

QDate expensePickerLastDay(const QDate &today)
{
    return QDate(today.year() + 1, 1, 1);
}

QString expenseQuantityText(qint64 quantityMilli)
{
    if (quantityMilli % 1000 == 0)
        return QString::number(quantityMilli / 1000);
    // Hundredths, half away from zero.
    const qint64 hundredths = (quantityMilli + (quantityMilli < 0 ? -5 : 5)) / 10;
    return formatAmountCents(hundredths);
}

QString expenseItemSubline(const ExpenseItemModel &item, const ExpenseModel &bill)
{
    QString line = expenseQuantityText(item.quantityMilli()) + QString::fromUtf8(" \u00d7 ") +
                   expenseMoneyText(item.unitAmountCents(), bill);
    if (item.taxAmountCents() > 0)
        line += kExpenseMiddleDot + u"tax "_s + expenseMoneyText(item.taxAmountCents(), bill);
    return line;
}

QString expensePaymentSubtitle(const ExpensePaymentModel &payment)
{
    QString line = label(payment.paymentMethod());
    if (payment.paidOn())
        line += kExpenseMiddleDot + expenseDayText(*payment.paidOn());
    if (payment.reference())
        line += kExpenseMiddleDot + *payment.reference();
    if (payment.isReversed())
        line += kExpenseMiddleDot + u"reversed"_s;
    return line;
}

QList<ExpenseMetaLine> expenseMetaLines(const ExpenseModel &bill, const QDateTime &now)
{
    QList<ExpenseMetaLine> lines;
    if (bill.vendorName())
        lines.append({ExpenseMetaKind::vendor, *bill.vendorName()});
    if (bill.categoryName())
        lines.append({ExpenseMetaKind::category, *bill.categoryName()});
    lines.append({ExpenseMetaKind::expenseDate, u"Expense date"_s + kExpenseMiddleDot +
                                                    expenseDayText(expenseBillDay(bill, now))});
    if (bill.dueDate()) {
        lines.append({ExpenseMetaKind::dueDate,
                      u"Due"_s + kExpenseMiddleDot + expenseDayText(*bill.dueDate()),
                      bill.isOverdue(now)});
    }
    if (bill.locationName())
        lines.append({ExpenseMetaKind::location, *bill.locationName()});
    if (bill.reference() && !bill.reference()->isEmpty())
        lines.append(
            {ExpenseMetaKind::reference, u"Reference"_s + kExpenseMiddleDot + *bill.reference()});
    if (bill.creatorName())
        lines.append({ExpenseMetaKind::creator, u"Created by "_s + *bill.creatorName()});
    if (bill.approverName() && bill.approvedAt()) {
        lines.append({ExpenseMetaKind::approver, u"Approved by "_s + *bill.approverName() +
                                                     kExpenseMiddleDot +
                                                     expenseDayText(*bill.approvedAt())});
    }
    return lines;
}

} // namespace kelvra
