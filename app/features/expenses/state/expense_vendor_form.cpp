#include "features/expenses/state/expense_vendor_form.h"

#include "data/repositories/expenses_repository.h"
#include "features/expenses/state/expenses_provider.h"
#include "foundation/state/provider_container.h"
#include "session/entries/expenses_repository_provider.h"

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

void expenseVendorsReadAgain(ProviderContainer &container)
{
    if (container.exists(vendorsListProvider))
        container.notifier(vendorsListProvider)->startFirstLoad();
    container.invalidate(allVendorsProvider);
}

void expenseVendorPut(Json &body, const char *key, const QString &text)
{
    if (!text.trimmed().isEmpty())
        body[key] = json::fromQString(text.trimmed());
}

QCoro::Task<> expenseVendorSend(std::shared_ptr<ExpensesRepository> repository,
                                std::optional<QString> id, Json body, QString key)
{
    if (id)
        co_await repository->updateVendor(*id, std::move(body));
    else
        co_await repository->createVendor(std::move(body), std::move(key));
}

} // namespace

QString expenseVendorInitial(const VendorModel &vendor)
{
    const QString label = vendor.displayLabel();
    return label.isEmpty() ? u"?"_s : label.left(1).toUpper();
}

QString expenseVendorSubtitle(const VendorModel &vendor)
{
    QStringList parts;
    if (vendor.email())
        parts << *vendor.email();
    if (vendor.phone())
        parts << *vendor.phone();
    if (!vendor.isActive())
        parts << u"inactive"_s;
    return parts.join(QString::fromUtf8(" \u00b7 "));
}

ExpenseVendorForm::ExpenseVendorForm(std::optional<VendorModel> vendor)
    : m_key(std::make_shared<EditorWriteKey>())
{
    if (!vendor)
        return;
    m_id = vendor->id();
    m_start.name = vendor->name();
    m_start.displayName = vendor->displayName().value_or(QString());
    m_start.email = vendor->email().value_or(QString());
    m_start.phone = vendor->phone().value_or(QString());
    m_start.taxNumber = vendor->taxNumber().value_or(QString());
    m_start.notes = vendor->notes().value_or(QString());
    m_start.isActive = vendor->isActive();
}

QList<FieldMessage> ExpenseVendorForm::check(const Entries &entries)
{
    QList<FieldMessage> problems;
    expenseRequireText(problems, u"name"_s, entries.name);
    return problems;
}

Json ExpenseVendorForm::payload(const Entries &entries) const
{
    Json body = Json::object();
    body["name"] = json::fromQString(entries.name.trimmed());
    expenseVendorPut(body, "display_name", entries.displayName);
    expenseVendorPut(body, "email", entries.email);
    expenseVendorPut(body, "phone", entries.phone);
    expenseVendorPut(body, "tax_number", entries.taxNumber);
    expenseVendorPut(body, "notes", entries.notes);
    body["is_active"] = entries.isActive;
    return body;
}

QCoro::Task<ExpenseSettingOutcome> saveExpenseVendor(ProviderContainer &container,
                                                     std::optional<QString> id, Json payload,
                                                     std::shared_ptr<EditorWriteKey> key)
{
    return runExpenseSettingSave(container, expenseVendorSend, std::move(id), std::move(payload),
                                 std::move(key),
                                 [&container] { expenseVendorsReadAgain(container); });
}

QCoro::Task<ExpenseSettingOutcome> deleteExpenseVendor(ProviderContainer &container, QString id)
{
    const std::shared_ptr<ExpensesRepository> repository =
        container.read(expensesRepositoryProvider);
    co_return co_await runExpenseSettingWrite(repository->deleteVendor(id), u"Delete failed: "_s,
                                              u"Vendor deleted"_s,
                                              [&container] { expenseVendorsReadAgain(container); });
}

} // namespace kelvra
