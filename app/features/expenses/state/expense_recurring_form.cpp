#include "features/expenses/state/expense_recurring_form.h"

#include "data/repositories/expenses_repository.h"
#include "features/expenses/state/expense_screen_texts.h"
#include "features/expenses/state/expenses_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/format/formatting.h"
#include "foundation/utils/format/parsing.h"
#include "session/entries/expenses_repository_provider.h"

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

void expenseRecurringReadAgain(ProviderContainer &container)
{
    if (container.exists(recurringExpensesListProvider))
        container.notifier(recurringExpensesListProvider)->startFirstLoad();
}

QCoro::Task<> expenseRecurringSend(std::shared_ptr<ExpensesRepository> repository,
                                   std::optional<QString> id, Json body, QString key)
{
    if (id)
        co_await repository->updateRecurring(*id, std::move(body));
    else
        co_await repository->createRecurring(std::move(body), std::move(key));
}

} // namespace

QString expenseRecurringSubtitle(const RecurringExpenseModel &schedule,
                                 const QString &storeCurrency)
{
    const QString currency =
        schedule.currencyCode().isEmpty() ? storeCurrency : schedule.currencyCode();
    const QString dot = QString::fromUtf8(" \u00b7 ");
    QStringList parts{formatSimpleCurrencyCents(schedule.amountCents(), currency.toUpper()) + dot +
                      label(schedule.frequency())};
    if (schedule.vendorName())
        parts << u"Vendor: "_s + *schedule.vendorName();
    if (schedule.nextRunAt())
        parts << u"Next: "_s + expenseDayText(*schedule.nextRunAt());
    if (!schedule.isActive())
        parts << u"paused"_s;
    return parts.join(dot);
}

ExpenseRecurringForm::ExpenseRecurringForm(std::optional<RecurringExpenseModel> schedule,
                                           QDate today)
    : m_key(std::make_shared<EditorWriteKey>())
{
    m_start.startDate = today;
    if (!schedule)
        return;
    m_id = schedule->id();
    m_start.name = schedule->name();
    m_start.amount = formatAmountCents(schedule->amountCents());
    m_start.frequency = schedule->frequency();
    m_start.currencyCode = schedule->currencyCode();
    m_start.vendorId = schedule->vendorId();
    m_start.categoryId = schedule->categoryId();
    if (schedule->startDate())
        m_start.startDate = expenseLocalDay(*schedule->startDate());
    if (schedule->endDate())
        m_start.endDate = expenseLocalDay(*schedule->endDate());
    m_start.notes = schedule->notes().value_or(QString());
    m_start.isActive = schedule->isActive();
}

QString ExpenseRecurringForm::shownCurrency(const Entries &entries, const QString &storeCurrency)
{
    return entries.currencyCode && !entries.currencyCode->isEmpty()
               ? entries.currencyCode->toUpper()
               : storeCurrency.toUpper();
}

TypedDecimal ExpenseRecurringForm::readAmount(const QString &typed)
{
    TypedDecimalRule rule = typedMoneyRule();
    rule.commaAsPoint = true;
    TypedDecimal amount = readTypedDecimal(typed, rule);
    if (amount.scaled && *amount.scaled <= 0)
        return TypedDecimal{std::nullopt, u"Enter a valid amount"_s, TypedDecimalRefusal::none};
    return amount;
}

QList<FieldMessage> ExpenseRecurringForm::check(const Entries &entries)
{
    QList<FieldMessage> problems;
    expenseRequireText(problems, u"name"_s, entries.name);
    if (const QString problem = readAmount(entries.amount).problem; !problem.isEmpty())
        problems.append({u"amount"_s, problem});
    return problems;
}

std::variant<Json, QString> ExpenseRecurringForm::payload(const Entries &entries,
                                                          const QString &storeCurrency) const
{
    const TypedDecimal amount = readAmount(entries.amount);
    if (!amount.scaled)
        return amount.problem;
    Json body = Json::object();
    body["name"] = json::fromQString(entries.name.trimmed());
    body["amount"] = typedDecimalToReal(*amount.scaled, 2);
    body["currency_code"] = json::fromQString(
        entries.currencyCode && !entries.currencyCode->isEmpty() ? *entries.currencyCode
                                                                 : storeCurrency);
    body["frequency"] = json::fromQString(apiText(entries.frequency));
    body["start_date"] = json::fromQString(entries.startDate.toString(Qt::ISODate));
    if (entries.endDate)
        body["end_date"] = json::fromQString(entries.endDate->toString(Qt::ISODate));
    if (entries.vendorId)
        body["vendor_id"] = json::fromQString(*entries.vendorId);
    if (entries.categoryId)
        body["category_id"] = json::fromQString(*entries.categoryId);
    if (!entries.notes.trimmed().isEmpty())
        body["notes"] = json::fromQString(entries.notes.trimmed());
    body["is_active"] = entries.isActive;
    return body;
}

QCoro::Task<ExpenseSettingOutcome> saveExpenseRecurring(ProviderContainer &container,
                                                        std::optional<QString> id, Json payload,
                                                        std::shared_ptr<EditorWriteKey> key)
{
    return runExpenseSettingSave(container, expenseRecurringSend, std::move(id), std::move(payload),
                                 std::move(key),
                                 [&container] { expenseRecurringReadAgain(container); });
}

QCoro::Task<ExpenseSettingOutcome> deleteExpenseRecurring(ProviderContainer &container, QString id)
{
    const std::shared_ptr<ExpensesRepository> repository =
        container.read(expensesRepositoryProvider);
    co_return co_await runExpenseSettingWrite(
        repository->deleteRecurring(id), u"Delete failed: "_s, u"Schedule deleted"_s,
        [&container] { expenseRecurringReadAgain(container); });
}

} // namespace kelvra
