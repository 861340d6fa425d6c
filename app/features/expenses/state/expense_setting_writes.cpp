#include "features/expenses/state/expense_setting_writes.h"

#include "data/repositories/expenses_repository.h"
#include "features/expenses/state/expense_workflow.h"
#include "foundation/state/provider_container.h"
#include "session/entries/expenses_repository_provider.h"

#include <exception>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

struct ExpenseSettingResult {
    std::exception_ptr failure;
};

QCoro::Task<ExpenseSettingResult> expenseSettingAttempt(QCoro::Task<> write)
{
    try {
        co_await std::move(write);
    } catch (...) {
        co_return ExpenseSettingResult{std::current_exception()};
    }
    co_return ExpenseSettingResult{};
}

ExpenseSettingOutcome expenseSettingOutcome(std::exception_ptr failure,
                                            const QString &failurePrefix,
                                            const QString &successText,
                                            const std::function<void()> &readAgain)
{
    if (failure)
        return ExpenseSettingOutcome{false, failurePrefix + expenseFailureText(failure),
                                     refusalFieldMessages(failure)};
    if (readAgain)
        readAgain();
    return ExpenseSettingOutcome{true, successText, {}};
}

} // namespace

void expenseRequireText(QList<FieldMessage> &problems, const QString &field, const QString &text)
{
    if (text.trimmed().isEmpty())
        problems.append({field, u"Required"_s});
}

QCoro::Task<ExpenseSettingOutcome> runExpenseSettingWrite(QCoro::Task<> write,
                                                          QString failurePrefix,
                                                          QString successText,
                                                          std::function<void()> readAgain)
{
    const ExpenseSettingResult result = co_await expenseSettingAttempt(std::move(write));
    co_return expenseSettingOutcome(result.failure, failurePrefix, successText, readAgain);
}

QCoro::Task<ExpenseSettingOutcome> runExpenseSettingSave(ProviderContainer &container,
                                                         ExpenseSettingSend send,
                                                         std::optional<QString> id, Json body,
                                                         std::shared_ptr<EditorWriteKey> key,
                                                         std::function<void()> readAgain)
{
    const std::shared_ptr<ExpensesRepository> repository =
        container.read(expensesRepositoryProvider);
    const bool creating = !id;
    const QString sentKey = creating ? key->sending(body) : QString();
    const ExpenseSettingResult result =
        co_await expenseSettingAttempt(send(repository, std::move(id), body, sentKey));
    if (creating)
        key->answered(body, result.failure);
    co_return expenseSettingOutcome(result.failure, u"Save failed: "_s, QString(), readAgain);
}

} // namespace kelvra
