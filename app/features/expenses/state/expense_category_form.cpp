#include "features/expenses/state/expense_category_form.h"

#include "data/repositories/expenses_repository.h"
#include "features/expenses/state/expenses_provider.h"
#include "foundation/state/provider_container.h"
#include "session/entries/expenses_repository_provider.h"

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

void expenseCategoriesReadAgain(ProviderContainer &container)
{
    if (container.exists(expenseCategoriesListProvider))
        container.notifier(expenseCategoriesListProvider)->startFirstLoad();
    container.invalidate(allExpenseCategoriesProvider);
}

QCoro::Task<> expenseCategorySend(std::shared_ptr<ExpensesRepository> repository,
                                  std::optional<QString> id, Json body, QString key)
{
    if (id)
        co_await repository->updateCategory(*id, std::move(body));
    else
        co_await repository->createCategory(std::move(body), std::move(key));
}

} // namespace

QString expenseCategorySubtitle(const ExpenseCategoryModel &category)
{
    QStringList parts{label(category.type())};
    if (category.code() && !category.code()->isEmpty())
        parts << *category.code();
    if (!category.isActive())
        parts << u"inactive"_s;
    return parts.join(QString::fromUtf8(" \u00b7 "));
}

ExpenseCategoryForm::ExpenseCategoryForm(std::optional<ExpenseCategoryModel> category)
    : m_key(std::make_shared<EditorWriteKey>())
{
    if (!category)
        return;
    m_id = category->id();
    m_start.name = category->name();
    m_start.code = category->code().value_or(QString());
    m_start.description = category->description().value_or(QString());
    m_start.type = category->type();
    m_start.isActive = category->isActive();
}

QList<FieldMessage> ExpenseCategoryForm::check(const Entries &entries)
{
    QList<FieldMessage> problems;
    expenseRequireText(problems, u"name"_s, entries.name);
    return problems;
}

Json ExpenseCategoryForm::payload(const Entries &entries) const
{
    Json body = Json::object();
    body["name"] = json::fromQString(entries.name.trimmed());
    body["type"] = json::fromQString(apiText(entries.type));
    if (!entries.code.trimmed().isEmpty())
        body["code"] = json::fromQString(entries.code.trimmed());
    if (!entries.description.trimmed().isEmpty())
        body["description"] = json::fromQString(entries.description.trimmed());
    body["is_active"] = entries.isActive;
    return body;
}

QCoro::Task<ExpenseSettingOutcome> saveExpenseCategory(ProviderContainer &container,
                                                       std::optional<QString> id, Json payload,
                                                       std::shared_ptr<EditorWriteKey> key)
{
    return runExpenseSettingSave(container, expenseCategorySend, std::move(id), std::move(payload),
                                 std::move(key),
                                 [&container] { expenseCategoriesReadAgain(container); });
}

QCoro::Task<ExpenseSettingOutcome> deleteExpenseCategory(ProviderContainer &container, QString id)
{
    const std::shared_ptr<ExpensesRepository> repository =
        container.read(expensesRepositoryProvider);
    co_return co_await runExpenseSettingWrite(
        repository->deleteCategory(id), u"Delete failed: "_s, u"Category deleted"_s,
        [&container] { expenseCategoriesReadAgain(container); });
}

} // namespace kelvra
