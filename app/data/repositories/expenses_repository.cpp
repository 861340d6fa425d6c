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

// The call's answer read into the record (a page, nothing); the API is held by the call, so
// the repository may go while it runs.
template<class Record>
QCoro::Task<Record> expenseRecordCall(std::shared_ptr<ExpensesApi> api, QCoro::Task<Json> call)
{
    co_return expenseRecordOf<Record>(co_await std::move(call));
}

template<class Record>
QCoro::Task<PaginatedResult<Record>> expensePageCall(std::shared_ptr<ExpensesApi> api,
                                                     QCoro::Task<Json> call)
{
    co_return expensePageOf<Record>(co_await std::move(call));
}

template<class Record>
QCoro::Task<QList<Record>> expenseListCall(std::shared_ptr<ExpensesApi> api, QCoro::Task<Json> call)
{
    co_return expenseListOf<Record>(co_await std::move(call));
}

QCoro::Task<> expenseDoneCall(std::shared_ptr<ExpensesApi> api, QCoro::Task<> call)
{
    co_await std::move(call);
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
    return expensePageCall<ExpenseModel>(m_api, m_api->listExpenses(std::move(wire), page));
}

QCoro::Task<ExpenseModel> ExpensesRepository::getExpense(QString id)
{
    return expenseRecordCall<ExpenseModel>(m_api, m_api->getExpense(std::move(id)));
}

QCoro::Task<ExpenseModel> ExpensesRepository::createExpense(Json payload, QString idempotencyKey)
{
    return expenseRecordCall<ExpenseModel>(
        m_api, m_api->createExpense(std::move(payload), std::move(idempotencyKey)));
}

QCoro::Task<ExpenseModel> ExpensesRepository::updateExpense(QString id, Json payload)
{
    return expenseRecordCall<ExpenseModel>(m_api,
                                           m_api->updateExpense(std::move(id), std::move(payload)));
}

QCoro::Task<> ExpensesRepository::deleteExpense(QString id)
{
    return expenseDoneCall(m_api, m_api->deleteExpense(std::move(id)));
}

QCoro::Task<ExpenseModel> ExpensesRepository::submitExpense(QString id)
{
    return expenseRecordCall<ExpenseModel>(m_api, m_api->submitExpense(std::move(id)));
}

QCoro::Task<ExpenseModel> ExpensesRepository::approveExpense(QString id,
                                                             std::optional<QString> notes)
{
    return expenseRecordCall<ExpenseModel>(m_api,
                                           m_api->approveExpense(std::move(id), std::move(notes)));
}

QCoro::Task<ExpenseModel> ExpensesRepository::rejectExpense(QString id,
                                                            std::optional<QString> reason)
{
    return expenseRecordCall<ExpenseModel>(m_api,
                                           m_api->rejectExpense(std::move(id), std::move(reason)));
}

QCoro::Task<ExpenseModel> ExpensesRepository::voidExpense(QString id, std::optional<QString> reason)
{
    return expenseRecordCall<ExpenseModel>(m_api,
                                           m_api->voidExpense(std::move(id), std::move(reason)));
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
    return expenseRecordCall<ExpenseModel>(
        m_api, m_api->recordExpensePayment(std::move(expenseId), std::move(body),
                                           std::move(idempotencyKey)));
}

QCoro::Task<QList<ExpensePaymentModel>> ExpensesRepository::listPayments(QString expenseId)
{
    return expenseListCall<ExpensePaymentModel>(m_api,
                                                m_api->listExpensePayments(std::move(expenseId)));
}

QCoro::Task<PaginatedResult<VendorModel>>
ExpensesRepository::listVendors(std::optional<bool> activeOnly, std::optional<QString> search)
{
    return expensePageCall<VendorModel>(
        m_api, m_api->listVendors(activeOnly.value_or(false), std::move(search)));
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

QCoro::Task<VendorModel> ExpensesRepository::createVendor(Json body, QString idempotencyKey)
{
    return expenseRecordCall<VendorModel>(
        m_api, m_api->createVendor(std::move(body), std::move(idempotencyKey)));
}

QCoro::Task<VendorModel> ExpensesRepository::updateVendor(QString id, Json body)
{
    return expenseRecordCall<VendorModel>(m_api,
                                          m_api->updateVendor(std::move(id), std::move(body)));
}

QCoro::Task<> ExpensesRepository::deleteVendor(QString id)
{
    return expenseDoneCall(m_api, m_api->deleteVendor(std::move(id)));
}

QCoro::Task<PaginatedResult<ExpenseCategoryModel>>
ExpensesRepository::listCategories(std::optional<ExpenseCategoryType> type)
{
    return expensePageCall<ExpenseCategoryModel>(
        m_api, m_api->listCategories(type ? std::optional(apiText(*type)) : std::nullopt));
}

QCoro::Task<ExpenseCategoryModel> ExpensesRepository::createCategory(Json body,
                                                                     QString idempotencyKey)
{
    return expenseRecordCall<ExpenseCategoryModel>(
        m_api, m_api->createCategory(std::move(body), std::move(idempotencyKey)));
}

QCoro::Task<ExpenseCategoryModel> ExpensesRepository::updateCategory(QString id, Json body)
{
    return expenseRecordCall<ExpenseCategoryModel>(
        m_api, m_api->updateCategory(std::move(id), std::move(body)));
}

QCoro::Task<> ExpensesRepository::deleteCategory(QString id)
{
    return expenseDoneCall(m_api, m_api->deleteCategory(std::move(id)));
}

QCoro::Task<PaginatedResult<RecurringExpenseModel>>
ExpensesRepository::listRecurring(std::optional<bool> activeOnly)
{
    return expensePageCall<RecurringExpenseModel>(m_api,
                                                  m_api->listRecurring(activeOnly.value_or(false)));
}

QCoro::Task<RecurringExpenseModel> ExpensesRepository::createRecurring(Json body,
                                                                       QString idempotencyKey)
{
    return expenseRecordCall<RecurringExpenseModel>(
        m_api, m_api->createRecurring(std::move(body), std::move(idempotencyKey)));
}

QCoro::Task<RecurringExpenseModel> ExpensesRepository::updateRecurring(QString id, Json body)
{
    return expenseRecordCall<RecurringExpenseModel>(
        m_api, m_api->updateRecurring(std::move(id), std::move(body)));
}

QCoro::Task<> ExpensesRepository::deleteRecurring(QString id)
{
    return expenseDoneCall(m_api, m_api->deleteRecurring(std::move(id)));
}

} // namespace kelvra
