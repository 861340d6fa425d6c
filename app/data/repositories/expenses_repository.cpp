#include "data/repositories/expenses_repository.h"

#include "data/api/endpoints/expenses_api.h"
#include "data/models/record_format_exception.h"
#include "foundation/utils/format/formatting.h"
#include "foundation/utils/json.h"

#include <QtCore/QSet>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

// "data" must be an object and is read by the record.
template<class Record> Record expenseRecordOf(const Json &answer)
{
    const Json &data = json::member(answer, "data");
    if (!data.is_object())
        throw RecordFormatException(u"expense answer: \"data\" is no object"_s);
    return Record::fromJson(data);
}

// "data" null or missing is empty, else a list whose objects are read (other elements are
// skipped).
template<class Record> QList<Record> expenseListOf(const Json &answer)
{
    const Json &data = json::member(answer, "data");
    QList<Record> records;
    if (data.is_null())
        return records;
    if (!data.is_array())
        throw RecordFormatException(u"expense answer: \"data\" is no list"_s);
    for (const Json &element : data) {
        if (element.is_object())
            records << Record::fromJson(element);
    }
    return records;
}

template<class Record> PaginatedResult<Record> expensePageOf(const Json &answer)
{
    const Json &meta = json::member(answer, "meta");
    if (!meta.is_null() && !meta.is_object())
        throw RecordFormatException(u"expense answer: \"meta\" is no object"_s);
    return PaginatedResult<Record>(expenseListOf<Record>(answer), PaginatedMeta::fromJson(meta));
}

std::optional<QString> expenseOptionalWireDate(const std::optional<QDateTime> &moment)
{
    if (!moment)
        return std::nullopt;
    return kelvra::expenseWireDate(*moment);
}

} // namespace

QString expenseWireDate(const QDateTime &moment)
{
    return moment.date().toString(Qt::ISODate);
}

ExpensesRepository::ExpensesRepository(std::shared_ptr<ExpensesApi> api)
    : m_api(std::move(api))
{}

QCoro::Task<PaginatedResult<ExpenseModel>> ExpensesRepository::listExpenses(int page,
                                                                            ExpenseListQuery query)
{
    ExpensesApi::ExpenseQuery wire;
    if (query.status)
        wire.status = apiText(*query.status);
    if (query.paymentStatus)
        wire.paymentStatus = apiText(*query.paymentStatus);
    wire.from = expenseOptionalWireDate(query.from);
    wire.to = expenseOptionalWireDate(query.to);
    wire.search = query.search;
    auto api = m_api;
    auto call = api->listExpenses(std::move(wire), page);
    co_return expensePageOf<ExpenseModel>(co_await std::move(call));
}

QCoro::Task<ExpenseModel> ExpensesRepository::getExpense(QString id)
{
    auto api = m_api;
    auto call = api->getExpense(std::move(id));
    co_return expenseRecordOf<ExpenseModel>(co_await std::move(call));
}

QCoro::Task<ExpenseModel> ExpensesRepository::createExpense(Json payload)
{
    auto api = m_api;
    auto call = api->createExpense(std::move(payload));
    co_return expenseRecordOf<ExpenseModel>(co_await std::move(call));
}

QCoro::Task<ExpenseModel> ExpensesRepository::updateExpense(QString id, Json payload)
{
    auto api = m_api;
    auto call = api->updateExpense(std::move(id), std::move(payload));
    co_return expenseRecordOf<ExpenseModel>(co_await std::move(call));
}

QCoro::Task<> ExpensesRepository::deleteExpense(QString id)
{
    auto api = m_api;
    auto call = api->deleteExpense(std::move(id));
    co_await std::move(call);
}

QCoro::Task<ExpenseModel> ExpensesRepository::submitExpense(QString id)
{
    auto api = m_api;
    auto call = api->submitExpense(std::move(id));
    co_return expenseRecordOf<ExpenseModel>(co_await std::move(call));
}

QCoro::Task<ExpenseModel> ExpensesRepository::approveExpense(QString id,
                                                             std::optional<QString> notes)
{
    auto api = m_api;
    auto call = api->approveExpense(std::move(id), std::move(notes));
    co_return expenseRecordOf<ExpenseModel>(co_await std::move(call));
}

QCoro::Task<ExpenseModel> ExpensesRepository::rejectExpense(QString id,
                                                            std::optional<QString> reason)
{
    auto api = m_api;
    auto call = api->rejectExpense(std::move(id), std::move(reason));
    co_return expenseRecordOf<ExpenseModel>(co_await std::move(call));
}

QCoro::Task<ExpenseModel> ExpensesRepository::voidExpense(QString id, std::optional<QString> reason)
{
    auto api = m_api;
    auto call = api->voidExpense(std::move(id), std::move(reason));
    co_return expenseRecordOf<ExpenseModel>(co_await std::move(call));
}

QCoro::Task<ExpenseModel> ExpensesRepository::recordPayment(QString expenseId,
                                                            ExpensePaymentDraft payment,
                                                            QString idempotencyKey)
{
    Json body = Json::object();
    body["amount"] = centsToDouble(payment.amount.cents());
    body["payment_method"] = json::fromQString(apiText(payment.method));
    body["paid_on"] = json::fromQString(payment.paidOn.toString(Qt::ISODate));
    if (payment.reference && !payment.reference->isEmpty())
        body["reference"] = json::fromQString(*payment.reference);
    if (payment.notes && !payment.notes->isEmpty())
        body["notes"] = json::fromQString(*payment.notes);
    auto api = m_api;
    auto call =
        api->recordExpensePayment(std::move(expenseId), std::move(body), std::move(idempotencyKey));
    co_return expenseRecordOf<ExpenseModel>(co_await std::move(call));
}

QCoro::Task<QList<ExpensePaymentModel>> ExpensesRepository::listPayments(QString expenseId)
{
    auto api = m_api;
    auto call = api->listExpensePayments(std::move(expenseId));
    co_return expenseListOf<ExpensePaymentModel>(co_await std::move(call));
}

QCoro::Task<PaginatedResult<VendorModel>>
ExpensesRepository::listVendors(std::optional<bool> activeOnly, std::optional<QString> search)
{
    auto api = m_api;
    auto call = api->listVendors(activeOnly.value_or(false), std::move(search));
    co_return expensePageOf<VendorModel>(co_await std::move(call));
}

QCoro::Task<QStringList> ExpensesRepository::listVendorNames()
{
    auto api = m_api;
    auto call = api->listVendorNames();
    const Json answer = co_await std::move(call);
    const Json &data = json::member(answer, "data");
    const Json *list = &data;
    if (data.is_object())
        list = &json::member(data, "names");
    else if (!json::member(answer, "names").is_null())
        list = &json::member(answer, "names");
    QStringList names;
    if (!list->is_array())
        co_return names;
    QSet<QString> seen;
    for (const Json &item : *list) {
        const QString name = json::textOf(item).trimmed();
        if (name.isEmpty() || seen.contains(name))
            continue;
        seen.insert(name);
        names << name;
    }
    co_return names;
}

QCoro::Task<VendorModel> ExpensesRepository::createVendor(Json body)
{
    auto api = m_api;
    auto call = api->createVendor(std::move(body));
    co_return expenseRecordOf<VendorModel>(co_await std::move(call));
}

QCoro::Task<VendorModel> ExpensesRepository::updateVendor(QString id, Json body)
{
    auto api = m_api;
    auto call = api->updateVendor(std::move(id), std::move(body));
    co_return expenseRecordOf<VendorModel>(co_await std::move(call));
}

QCoro::Task<> ExpensesRepository::deleteVendor(QString id)
{
    auto api = m_api;
    auto call = api->deleteVendor(std::move(id));
    co_await std::move(call);
}

QCoro::Task<PaginatedResult<ExpenseCategoryModel>>
ExpensesRepository::listCategories(std::optional<ExpenseCategoryType> type)
{
    auto api = m_api;
    auto call = api->listCategories(type ? std::optional(apiText(*type)) : std::nullopt);
    co_return expensePageOf<ExpenseCategoryModel>(co_await std::move(call));
}

QCoro::Task<ExpenseCategoryModel> ExpensesRepository::createCategory(Json body)
{
    auto api = m_api;
    auto call = api->createCategory(std::move(body));
    co_return expenseRecordOf<ExpenseCategoryModel>(co_await std::move(call));
}

QCoro::Task<ExpenseCategoryModel> ExpensesRepository::updateCategory(QString id, Json body)
{
    auto api = m_api;
    auto call = api->updateCategory(std::move(id), std::move(body));
    co_return expenseRecordOf<ExpenseCategoryModel>(co_await std::move(call));
}

QCoro::Task<> ExpensesRepository::deleteCategory(QString id)
{
    auto api = m_api;
    auto call = api->deleteCategory(std::move(id));
    co_await std::move(call);
}

QCoro::Task<PaginatedResult<RecurringExpenseModel>>
ExpensesRepository::listRecurring(std::optional<bool> activeOnly)
{
    auto api = m_api;
    auto call = api->listRecurring(activeOnly.value_or(false));
    co_return expensePageOf<RecurringExpenseModel>(co_await std::move(call));
}

QCoro::Task<RecurringExpenseModel> ExpensesRepository::createRecurring(Json body)
{
    auto api = m_api;
    auto call = api->createRecurring(std::move(body));
    co_return expenseRecordOf<RecurringExpenseModel>(co_await std::move(call));
}

QCoro::Task<RecurringExpenseModel> ExpensesRepository::updateRecurring(QString id, Json body)
{
    auto api = m_api;
    auto call = api->updateRecurring(std::move(id), std::move(body));
    co_return expenseRecordOf<RecurringExpenseModel>(co_await std::move(call));
}

QCoro::Task<> ExpensesRepository::deleteRecurring(QString id)
{
    auto api = m_api;
    auto call = api->deleteRecurring(std::move(id));
    co_await std::move(call);
}

} // namespace kelvra
