#pragma once
// The recurring schedule sheet's form and the schedule writes: the entries a sheet starts
// with, the amount as typed (a comma is the point), the currency (the store's as stored when
// none is chosen), the days sent as the days the fields show, one create key per sheet
// opening, and the save and delete that refresh the schedule list.

#include "data/models/expense_model.h"
#include "features/expenses/state/expense_editor_form.h"
#include "features/expenses/state/expense_setting_writes.h"

#include <QtCore/QDate>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <optional>
#include <variant>

namespace kelvra {

class ProviderContainer;

// "MVR 1,500.00 · Monthly · Vendor: Reef · Next: Jan 5, 2027 · paused", the parts it has; the
// amount in the schedule's currency, else the store's.
QString expenseRecurringSubtitle(const RecurringExpenseModel &schedule,
                                 const QString &storeCurrency);

class ExpenseRecurringForm {
public:
    ExpenseRecurringForm(std::optional<RecurringExpenseModel> schedule, QDate today);

    struct Entries {
        QString name;
        QString amount;
        RecurringExpenseFrequency frequency = RecurringExpenseFrequency::monthly;
        std::optional<QString> currencyCode;
        std::optional<QString> vendorId;
        std::optional<QString> categoryId;
        QDate startDate;
        std::optional<QDate> endDate;
        QString notes;
        bool isActive = true;
    };
    const Entries &start() const { return m_start; }
    const std::optional<QString> &id() const { return m_id; }
    const QString &createKey() const { return m_createKey; }

    // The chosen code upper-cased, else the store's.
    static QString shownCurrency(const Entries &entries, const QString &storeCurrency);
    // The body, or "Enter a valid amount" for an amount that is no number above 0.
    // `storeCurrency` is the store's code as stored ("USD" without one).
    std::variant<Json, QString> payload(const Entries &entries, const QString &storeCurrency) const;

private:
    std::optional<QString> m_id;
    Entries m_start;
    QString m_createKey;
};

QCoro::Task<ExpenseSettingOutcome> saveExpenseRecurring(ProviderContainer &container,
                                                        std::optional<QString> id, Json payload,
                                                        QString createKey);
QCoro::Task<ExpenseSettingOutcome> deleteExpenseRecurring(ProviderContainer &container, QString id);

} // namespace kelvra
