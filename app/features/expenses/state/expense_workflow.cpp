#include "features/expenses/state/expense_workflow.h"

#include "data/api/failure_sentence.h"
#include "data/api/uncertain_outcome.h"
#include "features/expenses/state/expense_screen_texts.h"
#include "features/expenses/state/expenses_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/format/formatting.h"
#include "foundation/utils/format/parsing.h"
#include "session/entries/expenses_repository_provider.h"

#include <exception>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

QString expenseStepDoneText(ExpenseStep step)
{
    switch (step) {
    case ExpenseStep::submit:
        return u"Submitted for approval"_s;
    case ExpenseStep::approve:
        return u"Expense approved"_s;
    case ExpenseStep::reject:
        return u"Expense rejected"_s;
    case ExpenseStep::voidBill:
        return u"Expense voided"_s;
    }
    return {};
}

QCoro::Task<ExpenseModel> expenseStepCall(ExpensesRepository &repository, const QString &id,
                                          ExpenseStep step, const std::optional<QString> &text)
{
    switch (step) {
    case ExpenseStep::submit:
        return repository.submitExpense(id);
    case ExpenseStep::approve:
        return repository.approveExpense(id, text);
    case ExpenseStep::reject:
        return repository.rejectExpense(id, text);
    case ExpenseStep::voidBill:
        break;
    }
    return repository.voidExpense(id, text);
}

std::optional<QString> expenseTrimmedOrNone(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

} // namespace

QString expenseFailureText(std::exception_ptr failure)
{
    return failureSentence(std::move(failure));
}

ExpensePermissions expensePermissions(ProviderContainer &container)
{
    return {expensePermission(container, u"expenses:write"_s),
            expensePermission(container, u"expenses:approve"_s),
            expensePermission(container, u"expenses:pay"_s),
            expensePermission(container, u"expenses:void"_s)};
}

ExpenseOfferedActions expenseOfferedActions(const ExpenseModel &bill,
                                            const ExpensePermissions &permissions)
{
    ExpenseOfferedActions offered;
    if (!bill.status())
        return offered;
    const ExpenseStatus status = *bill.status();
    const bool draft = status == ExpenseStatus::draft;
    const bool pending = status == ExpenseStatus::pendingApproval;
    offered.edit = permissions.write && (draft || pending);
    offered.submit = permissions.write && draft;
    offered.approve = permissions.approve && pending;
    offered.reject = permissions.approve && pending;
    offered.recordPayment = permissions.pay && (status == ExpenseStatus::approved ||
                                                status == ExpenseStatus::partiallyPaid);
    offered.voidBill = permissions.voidBill && status != ExpenseStatus::voided;
    offered.deleteDraft = permissions.write && draft;
    return offered;
}

QCoro::Task<ExpenseStepOutcome> runExpenseStep(ProviderContainer &container, QString id,
                                               ExpenseStep step, std::optional<QString> text)
{
    const std::shared_ptr<ExpensesRepository> repository =
        container.read(expensesRepositoryProvider);
    std::exception_ptr failure;
    try {
        auto calling = expenseStepCall(*repository, id, step, text);
        co_await std::move(calling);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        co_return ExpenseStepOutcome{false, u"Failed: "_s + expenseFailureText(failure)};
    refreshAfterExpenseWrite(container, id);
    co_return ExpenseStepOutcome{true, expenseStepDoneText(step)};
}

QCoro::Task<ExpenseStepOutcome> deleteDraftExpense(ProviderContainer &container, QString id)
{
    const std::shared_ptr<ExpensesRepository> repository =
        container.read(expensesRepositoryProvider);
    std::exception_ptr failure;
    try {
        auto deleting = repository->deleteExpense(id);
        co_await std::move(deleting);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        co_return ExpenseStepOutcome{false, u"Delete failed: "_s + expenseFailureText(failure)};
    // The bill is gone: only the list is read again.
    refreshAfterExpenseWrite(container, QString());
    co_return ExpenseStepOutcome{true, u"Expense deleted"_s};
}

ExpensePaymentForm::ExpensePaymentForm(ExpenseModel bill, QDate today)
    : m_bill(std::move(bill))
    , m_today(today)
    , m_key(std::make_shared<RetryKey<ExpensePaymentDraft>>())
{}

QString ExpensePaymentForm::startingAmount() const
{
    return formatAmountCents(m_bill.balanceDueCents());
}

std::variant<ExpensePaymentDraft, QString> ExpensePaymentForm::read(const Entries &entries) const
{
    // Read to the cent as typed: a longer figure or a comma is refused, never cut or taken as 0.
    const TypedDecimal typed = readTypedDecimal(entries.amount, typedMoneyRule());
    if (!typed.scaled)
        return typed.problem;
    const std::optional<qint64> cents = typed.scaled;
    if (*cents <= 0)
        return u"Enter a valid amount"_s;
    // Whole cents: up to the balance passes, a cent more does not.
    if (*cents > m_bill.balanceDueCents()) {
        return u"Amount exceeds balance due ("_s + formatAmountCents(m_bill.balanceDueCents()) +
               u")"_s;
    }
    return ExpensePaymentDraft{Money::fromCents(*cents, expenseCurrencyOf(m_bill)), entries.method,
                               entries.paidOn, expenseTrimmedOrNone(entries.reference),
                               expenseTrimmedOrNone(entries.notes)};
}

QCoro::Task<ExpenseStepOutcome>
recordExpensePayment(ProviderContainer &container, QString id, ExpensePaymentDraft payment,
                     std::shared_ptr<RetryKey<ExpensePaymentDraft>> key)
{
    const std::shared_ptr<ExpensesRepository> repository =
        container.read(expensesRepositoryProvider);
    const QString sentKey = key->sending(payment);
    std::exception_ptr failure;
    try {
        auto recording = repository->recordPayment(id, payment, sentKey);
        co_await std::move(recording);
    } catch (...) {
        failure = std::current_exception();
    }
    // After a definite refusal an edited payment is a new write; a retry keeps the key.
    if (failure && !keepsWriteKey(failure))
        key->refused(payment);
    if (failure)
        co_return ExpenseStepOutcome{false, u"Failed: "_s + expenseFailureText(failure)};
    refreshAfterExpenseWrite(container, id);
    co_return ExpenseStepOutcome{true, QString()};
}

} // namespace kelvra
