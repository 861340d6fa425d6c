#include "features/expenses/state/expense_setting_writes.h"

#include "features/expenses/state/expense_workflow.h"

#include <exception>

namespace kelvra {

QCoro::Task<ExpenseSettingOutcome> runExpenseSettingWrite(QCoro::Task<> write,
                                                          QString failurePrefix,
                                                          QString successText,
                                                          std::function<void()> readAgain)
{
    std::exception_ptr failure;
    try {
        co_await std::move(write);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        co_return ExpenseSettingOutcome{false, failurePrefix + expenseFailureText(failure)};
    if (readAgain)
        readAgain();
    co_return ExpenseSettingOutcome{true, successText};
}

} // namespace kelvra
