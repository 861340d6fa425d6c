#pragma once
// The recurring schedule sheet's form and the schedule writes: the entries a sheet starts
// with, what a save refuses (a blank name, an amount that does not read to the cent or is not
// above 0), the amount as typed (a comma is the point), the currency (the store's as stored
// when none is chosen), the days sent as the days the fields show, the key of the sheet's
// create, and the save and delete that refresh the schedule list.

#include "data/models/expense_model.h"
#include "features/expenses/state/expense_editor_form.h"
#include "features/expenses/state/expense_setting_writes.h"
#include "foundation/utils/format/parsing.h"

#include <QtCore/QDate>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>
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
    const std::shared_ptr<EditorWriteKey> &writeKey() const { return m_key; }

    // The chosen code upper-cased, else the store's.
    static QString shownCurrency(const Entries &entries, const QString &storeCurrency);
    // The amount in cents, or why not: the money reader's sentence ("Use at most 2 decimals."),
    // "Enter a valid amount" for 0.
    static TypedDecimal readAmount(const QString &typed);
    // Why a save is refused, by the field the server names: "name" blank, "amount" unread.
    static QList<FieldMessage> check(const Entries &entries);
    // The body, or the amount's refusal. `storeCurrency` is the store's code as stored ("USD"
    // without one).
    std::variant<Json, QString> payload(const Entries &entries, const QString &storeCurrency) const;

private:
    std::optional<QString> m_id;
    Entries m_start;
    std::shared_ptr<EditorWriteKey> m_key;
};

QCoro::Task<ExpenseSettingOutcome> saveExpenseRecurring(ProviderContainer &container,
                                                        std::optional<QString> id, Json payload,
                                                        std::shared_ptr<EditorWriteKey> key);
QCoro::Task<ExpenseSettingOutcome> deleteExpenseRecurring(ProviderContainer &container, QString id);

} // namespace kelvra
