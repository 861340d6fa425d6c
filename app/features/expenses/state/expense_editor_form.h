#pragma once
// The bill editor's form: what it holds for a new bill or an edited one (seeded once from the
// bill), the lines as typed, the currency choices, the subtotal of the lines before tax, the
// checks a save makes and the payload it sends. Dates are the calendar days the fields show.
// A new bill's create carries the key made when the editor opened on every try, until the
// server answers it for certain.

#include "data/api/editor_write.h"
#include "data/models/expense_model.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>
#include <optional>

namespace kelvra {

class ProviderContainer;

// One line as typed. Quantity and unit amount are read exactly, to six decimals, with a comma
// as the decimal point ("1,5" is 1.5); an empty field is 0. Text that reads as no number, a
// negative figure or more decimals is refused with a message under its field, never sent as
// something else.
struct ExpenseEditorLine {
    QString description;
    QString quantity = QStringLiteral("1");
    QString unitAmount;
    // A line read from the bill keeps its own; lines added here have none.
    std::optional<QString> categoryId;

    static ExpenseEditorLine fromItem(const ExpenseItemModel &item);

    // Millionths of a unit; none while the field's text is refused.
    std::optional<qint64> quantityMicros() const;
    std::optional<qint64> unitAmountMicros() const;
    // Why the field's text is refused ("Enter a number."); none when it reads.
    std::optional<QString> quantityError() const;
    std::optional<QString> unitAmountError() const;
    bool hasRefusedAmount() const { return quantityError() || unitAmountError(); }
    // Quantity times unit amount, exact, shown to the nearest cent; 0 while a field is refused.
    qint64 lineTotalCents() const;
    bool operator==(const ExpenseEditorLine &) const = default;
};

struct ExpenseCurrencyChoice {
    QString code;
    QString label; // "MVR (store default)"
    bool operator==(const ExpenseCurrencyChoice &) const = default;
};

// The currency choices of the expense editors: `current`, the store's, then "MVR", "USD",
// "EUR", "INR", "LKR", "CNY", repeats dropped; the store's marked " (store default)".
QList<ExpenseCurrencyChoice> expenseCurrencyChoices(const QString &current,
                                                    const QString &storeCurrency);

class ExpenseEditorForm {
public:
    // A new bill dated `today`, with one blank line and a fresh create key.
    explicit ExpenseEditorForm(QDate today);

    // Copies the bill in; only the first call counts.
    void seed(const ExpenseModel &bill);
    bool isSeeded() const { return m_seeded; }

    std::optional<QString> vendorId;
    std::optional<QString> categoryId;
    std::optional<QString> locationId;
    std::optional<QString> currencyCode;
    QDate expenseDate;
    std::optional<QDate> dueDate;
    std::optional<ExpensePaymentMethod> paymentMethod;
    QString reference;
    QString notes;
    QList<ExpenseEditorLine> lines;

    // The held code upper-cased, else the store's.
    QString effectiveCurrency(const QString &storeCurrency) const;
    // The effective currency, the store's, then "MVR", "USD", "EUR", "INR", "LKR", "CNY",
    // repeats dropped; the store's marked " (store default)".
    QList<ExpenseCurrencyChoice> currencyChoices(const QString &storeCurrency) const;
    // The lines' exact totals added, then shown to the nearest cent.
    qint64 subtotalCents() const;

    // The lines whose description is blank (each shows "Required").
    QList<int> linesWithoutDescription() const;
    // The lines with a refused quantity or unit amount (each shows why under the field).
    QList<int> linesWithRefusedAmounts() const;
    // "Add at least one item with a description and amount." when no line has both.
    std::optional<QString> refusal() const;
    // The body of a create (with "submit":true when asked) or of an update: each figure as
    // typed. Only once no line has a refused amount.
    Json payload(bool submit) const;

    // The key of this editor's create: the same for every try of one bill.
    const QString &createKey() const { return m_createKey->key(); }
    const std::shared_ptr<EditorWriteKey> &writeKey() const { return m_createKey; }

private:
    bool m_seeded = false;
    std::shared_ptr<EditorWriteKey> m_createKey;
};

struct ExpenseSaveOutcome {
    // The saved bill's id; none when nothing was saved.
    std::optional<QString> id;
    // Empty when everything asked went through; "Save failed: " and the failure's sentence
    // when nothing was saved; "Changes saved, but the submit failed: " and the sentence when
    // an update went through and its submit did not.
    QString message;
    // When nothing was saved: why, and a refusal's messages by field.
    std::exception_ptr failure;
    QList<FieldMessage> fieldMessages;
};

// Creates the bill (`id` none; "submit" in the payload when asked) under the form's key, or
// updates bill `id` and then submits it when asked. Once the bill is saved the list refreshes
// and the bill is read again.
QCoro::Task<ExpenseSaveOutcome> saveExpense(ProviderContainer &container, std::optional<QString> id,
                                            Json payload, bool submit, QString createKey);

} // namespace kelvra
