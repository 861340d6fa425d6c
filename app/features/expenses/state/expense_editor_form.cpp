#include "features/expenses/state/expense_editor_form.h"

#include "data/api/uncertain_outcome.h"
#include "data/models/micros_field.h"
#include "data/repositories/expenses_repository.h"
#include "features/expenses/state/expense_screen_texts.h"
#include "features/expenses/state/expense_workflow.h"
#include "features/expenses/state/expenses_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/format/formatting.h"
#include "foundation/utils/format/parsing.h"
#include "session/entries/expenses_repository_provider.h"

#include <exception>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

TypedDecimal expenseEditorRead(const QString &typed, qint64 maxWhole)
{
    return readTypedDecimal(
        typed, {.decimals = 6, .commaAsPoint = true, .blankIsZero = true, .maxWhole = maxWhole});
}

TypedDecimal expenseEditorQuantity(const QString &typed)
{
    return expenseEditorRead(typed, kMaxLineQuantity);
}

TypedDecimal expenseEditorUnitAmount(const QString &typed)
{
    return expenseEditorRead(typed, qint64(kMaxMoneyAmount));
}

std::optional<QString> expenseEditorProblem(const TypedDecimal &read)
{
    return read.scaled ? std::nullopt : std::optional<QString>(read.problem);
}

// Millionths times millionths: 10^12 per unit, 10^10 per cent.
constexpr __int128 kExpenseEditorPerCent = 10'000'000'000;

qint64 expenseEditorCentsOf(__int128 product)
{
    const __int128 half = kExpenseEditorPerCent / 2;
    const __int128 cents = (product + (product < 0 ? -half : half)) / kExpenseEditorPerCent;
    if (cents > kMaxMoneyCents)
        return kMaxMoneyCents;
    if (cents < -kMaxMoneyCents)
        return -kMaxMoneyCents;
    return qint64(cents);
}

__int128 expenseEditorProduct(const ExpenseEditorLine &line)
{
    const std::optional<qint64> quantity = line.quantityMicros();
    const std::optional<qint64> unit = line.unitAmountMicros();
    return quantity && unit ? __int128(*quantity) * *unit : 0;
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
    // Every decimal the bill holds, so saving it again sends what it held.
    line.quantity = formatScaledDecimal(item.quantityMicros(), 6);
    line.unitAmount = item.unitAmountMicros() == 0
                          ? QString()
                          : formatScaledDecimal(item.unitAmountMicros(), 6, 2);
    line.categoryId = item.categoryId();
    return line;
}

std::optional<qint64> ExpenseEditorLine::quantityMicros() const
{
    return expenseEditorQuantity(quantity).scaled;
}

std::optional<qint64> ExpenseEditorLine::unitAmountMicros() const
{
    return expenseEditorUnitAmount(unitAmount).scaled;
}

std::optional<QString> ExpenseEditorLine::quantityError() const
{
    return expenseEditorProblem(expenseEditorQuantity(quantity));
}

std::optional<QString> ExpenseEditorLine::unitAmountError() const
{
    return expenseEditorProblem(expenseEditorUnitAmount(unitAmount));
}

qint64 ExpenseEditorLine::lineTotalCents() const
{
    return expenseEditorCentsOf(expenseEditorProduct(*this));
}

ExpenseEditorForm::ExpenseEditorForm(QDate today)
    : expenseDate(today)
    , lines{ExpenseEditorLine{}}
    , m_createKey(std::make_shared<EditorWriteKey>())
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
    // Bounded lines, so the exact sum stays far inside 128 bits.
    __int128 sum = 0;
    for (const ExpenseEditorLine &line : lines)
        sum += expenseEditorProduct(line);
    return expenseEditorCentsOf(sum);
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

QList<int> ExpenseEditorForm::linesWithRefusedAmounts() const
{
    QList<int> refused;
    for (int i = 0; i < lines.size(); ++i) {
        if (lines.at(i).hasRefusedAmount())
            refused.append(i);
    }
    return refused;
}

std::optional<QString> ExpenseEditorForm::refusal() const
{
    for (const ExpenseEditorLine &line : lines) {
        if (!line.description.trimmed().isEmpty() && line.unitAmountMicros().value_or(0) > 0)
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
        item["quantity"] = field::microsToReal(line.quantityMicros().value_or(0));
        item["unit_amount"] = field::microsToReal(line.unitAmountMicros().value_or(0));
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
                                         u"Save failed: "_s + expenseFailureText(failure), failure,
                                         refusalFieldMessages(failure)};
        // The update went through before its submit failed: the bill changed all the same,
        // and saying "Save failed" would have the user type it again.
        refreshAfterExpenseWrite(container, *savedId);
        co_return ExpenseSaveOutcome{savedId,
                                     u"Changes saved, but the submit failed: "_s +
                                         expenseFailureText(failure),
                                     nullptr,
                                     {}};
    }
    refreshAfterExpenseWrite(container, *savedId);
    co_return ExpenseSaveOutcome{savedId, QString(), nullptr, {}};
}

} // namespace kelvra
