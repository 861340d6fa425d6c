#include "features/expenses/state/expense_editor_form.h"

#include "data/api/uncertain_outcome.h"
#include "data/repositories/expenses_repository.h"
#include "features/expenses/state/expense_screen_texts.h"
#include "features/expenses/state/expense_workflow.h"
#include "features/expenses/state/expenses_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/format/formatting.h"
#include "foundation/utils/format/parsing.h"
#include "session/entries/expenses_repository_provider.h"

#include <cmath>
#include <exception>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

QString expenseEditorDecimalText(const QString &typed)
{
    QString text = typed.trimmed();
    text.replace(u',', u'.');
    return text;
}

// The day as the field shows it, sent as it is ("2024-03-05").
Json expenseEditorDay(const QDate &day)
{
    return json::fromQString(day.toString(Qt::ISODate));
}

void expenseEditorPutText(Json &body, const char *key, const std::optional<QString> &value)
{
    if (value)
        body[key] = json::fromQString(*value);
}

} // namespace

ExpenseEditorLine ExpenseEditorLine::fromItem(const ExpenseItemModel &item)
{
    ExpenseEditorLine line;
    line.description = item.description();
    const qint64 milli = item.quantityMilli();
    line.quantity = milli % 1000 == 0 ? QString::number(milli / 1000)
                                      : QString::number(double(milli) / 1000.0, 'g', 15);
    line.unitAmount =
        item.unitAmountCents() == 0 ? QString() : formatAmountCents(item.unitAmountCents());
    line.categoryId = item.categoryId();
    return line;
}

qint64 ExpenseEditorLine::quantityMilli() const
{
    const std::optional<double> value =
        parseDecimal(expenseEditorDecimalText(quantity), {.maxDecimals = 3});
    if (!value || *value > double(kMaxLineQuantity))
        return 0;
    return qint64(std::llround(*value * 1000.0));
}

qint64 ExpenseEditorLine::unitAmountCents() const
{
    const std::optional<qint64> cents = parseMoneyToCents(expenseEditorDecimalText(unitAmount));
    return cents && isCentsInRange(*cents) ? *cents : 0;
}

qint64 ExpenseEditorLine::lineTotalCents() const
{
    // Both are bounded, but their product is not in 64 bits: multiplied wide, then saturated.
    const __int128 thousandths = __int128(quantityMilli()) * unitAmountCents();
    const __int128 cents = (thousandths + (thousandths < 0 ? -500 : 500)) / 1000;
    if (cents > kMaxMoneyCents)
        return kMaxMoneyCents;
    return qint64(cents);
}

ExpenseEditorForm::ExpenseEditorForm(QDate today)
    : expenseDate(today)
    , lines{ExpenseEditorLine{}}
    , m_createKey(newIdempotencyKey())
{}

void ExpenseEditorForm::seed(const ExpenseModel &bill)
{
    if (m_seeded)
        return;
    m_seeded = true;
    vendorId = bill.vendorId();
    categoryId = bill.categoryId();
    locationId = bill.locationId();
    currencyCode = bill.currencyCode();
    if (bill.expenseDate())
        expenseDate = expenseLocalDay(*bill.expenseDate());
    dueDate.reset();
    if (bill.dueDate())
        dueDate = expenseLocalDay(*bill.dueDate());
    paymentMethod = bill.paymentMethod();
    reference = bill.reference().value_or(QString());
    notes = bill.notes().value_or(QString());
    lines.clear();
    for (const ExpenseItemModel &item : bill.items())
        lines.append(ExpenseEditorLine::fromItem(item));
    if (lines.isEmpty())
        lines.append(ExpenseEditorLine{});
}

QString ExpenseEditorForm::effectiveCurrency(const QString &storeCurrency) const
{
    return currencyCode && !currencyCode->isEmpty() ? currencyCode->toUpper() : storeCurrency;
}

QList<ExpenseCurrencyChoice> ExpenseEditorForm::currencyChoices(const QString &storeCurrency) const
{
    return expenseCurrencyChoices(effectiveCurrency(storeCurrency), storeCurrency);
}

QList<ExpenseCurrencyChoice> expenseCurrencyChoices(const QString &current,
                                                    const QString &storeCurrency)
{
    QStringList codes{current, storeCurrency};
    codes << u"MVR"_s << u"USD"_s << u"EUR"_s << u"INR"_s << u"LKR"_s << u"CNY"_s;
    codes.removeDuplicates();
    QList<ExpenseCurrencyChoice> choices;
    for (const QString &code : codes)
        choices.append({code, code == storeCurrency ? code + u" (store default)"_s : code});
    return choices;
}

qint64 ExpenseEditorForm::subtotalCents() const
{
    qint64 sum = 0;
    for (const ExpenseEditorLine &line : lines)
        sum = addCents(sum, line.lineTotalCents());
    return sum;
}

QList<int> ExpenseEditorForm::linesWithoutDescription() const
{
    QList<int> blank;
    for (int i = 0; i < lines.size(); ++i) {
        if (lines.at(i).description.trimmed().isEmpty())
            blank.append(i);
    }
    return blank;
}

std::optional<QString> ExpenseEditorForm::refusal() const
{
    for (const ExpenseEditorLine &line : lines) {
        if (!line.description.trimmed().isEmpty() && line.unitAmountCents() > 0)
            return std::nullopt;
    }
    return u"Add at least one item with a description and amount."_s;
}

Json ExpenseEditorForm::payload(bool submit) const
{
    Json body = Json::object();
    expenseEditorPutText(body, "vendor_id", vendorId);
    expenseEditorPutText(body, "category_id", categoryId);
    expenseEditorPutText(body, "location_id", locationId);
    if (currencyCode && !currencyCode->isEmpty())
        body["currency_code"] = json::fromQString(*currencyCode);
    body["expense_date"] = expenseEditorDay(expenseDate);
    if (dueDate)
        body["due_date"] = expenseEditorDay(*dueDate);
    if (!reference.trimmed().isEmpty())
        body["reference"] = json::fromQString(reference.trimmed());
    if (!notes.trimmed().isEmpty())
        body["notes"] = json::fromQString(notes.trimmed());
    if (paymentMethod)
        body["payment_method"] = json::fromQString(apiText(*paymentMethod));
    Json items = Json::array();
    for (const ExpenseEditorLine &line : lines) {
        Json item = Json::object();
        item["description"] = json::fromQString(line.description.trimmed());
        item["quantity"] = double(line.quantityMilli()) / 1000.0;
        item["unit_amount"] = centsToDouble(line.unitAmountCents());
        expenseEditorPutText(item, "category_id", line.categoryId);
        items.push_back(std::move(item));
    }
    body["items"] = std::move(items);
    if (submit)
        body["submit"] = true;
    return body;
}

QCoro::Task<ExpenseSaveOutcome> saveExpense(ProviderContainer &container, std::optional<QString> id,
                                            Json payload, bool submit, QString createKey)
{
    const std::shared_ptr<ExpensesRepository> repository =
        container.read(expensesRepositoryProvider);
    std::optional<QString> savedId;
    std::exception_ptr failure;
    try {
        if (id) {
            auto updating = repository->updateExpense(*id, std::move(payload));
            const ExpenseModel saved = co_await std::move(updating);
            savedId = saved.id();
            if (submit) {
                auto submitting = repository->submitExpense(saved.id());
                co_await std::move(submitting);
            }
        } else {
            auto creating = repository->createExpense(std::move(payload), createKey);
            savedId = (co_await std::move(creating)).id();
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        if (!savedId)
            co_return ExpenseSaveOutcome{std::nullopt,
                                         u"Save failed: "_s + expenseFailureText(failure)};
        // The update went through before its submit failed: the bill changed all the same,
        // and saying "Save failed" would have the user type it again.
        refreshAfterExpenseWrite(container, *savedId);
        co_return ExpenseSaveOutcome{savedId, u"Changes saved, but the submit failed: "_s +
                                                  expenseFailureText(failure)};
    }
    refreshAfterExpenseWrite(container, *savedId);
    co_return ExpenseSaveOutcome{savedId, QString()};
}

} // namespace kelvra
