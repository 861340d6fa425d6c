#include "data/api/endpoints/expenses_api.h"

#include "data/api/answer_body.h"
#include "data/api/api_client.h"
#include "data/api/http_providers.h"
#include "data/api/json_call.h"
#include "data/api/uncertain_outcome.h"
#include "foundation/constants/api_constants.h"
#include "foundation/state/ref.h"

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

const QString kExpensesPath = u"/api/v1/expenses"_s;
const QString kVendorsPath = u"/api/v1/vendors"_s;
const QString kExpenseVendorNamesPath = u"/api/v1/vendors/names"_s;
const QString kExpenseCategoriesPath = u"/api/v1/expense-categories"_s;
const QString kRecurringExpensesPath = u"/api/v1/recurring-expenses"_s;

void expenseAppendWhenGiven(ApiClient::QueryParameters &query, const QString &key,
                            const std::optional<QString> &value)
{
    if (value && !value->isEmpty())
        query.append({key, *value});
}

void expenseAppendFirstSettingsPage(ApiClient::QueryParameters &query)
{
    query.append({u"per_page"_s, QString::number(ExpensesApi::kSettingsPageSize)});
    query.append({u"page"_s, u"1"_s});
}

AnswerReader expenseBodyOf(QString path)
{
    return [path = std::move(path)](HttpResponse response) {
        return nonEmptyAnswerBody(std::move(response), path);
    };
}

// The calls whose answer must be a body (every one but the deletes and the vendor names).
QCoro::Task<Json> expenseGet(std::shared_ptr<ApiClient> client, const QString &path,
                             ApiClient::QueryParameters query = {})
{
    return getJson(std::move(client), path, expenseBodyOf(path), std::move(query));
}

QCoro::Task<Json> expensePost(std::shared_ptr<ApiClient> client, const QString &path,
                              RequestBody body, RequestOptions options = {})
{
    return postJson(std::move(client), path, std::move(body), expenseBodyOf(path),
                    std::move(options));
}

QCoro::Task<Json> expensePut(std::shared_ptr<ApiClient> client, const QString &path, Json body)
{
    return putJson(std::move(client), path, std::move(body), expenseBodyOf(path));
}

// The write's Idempotency-Key, none when empty.
RequestOptions expenseKeyed(const QString &idempotencyKey)
{
    RequestOptions options;
    if (!idempotencyKey.isEmpty())
        options.headers.insert(QByteArray(kIdempotencyKeyHeader).toLower(),
                               idempotencyKey.toUtf8());
    return options;
}

void expenseAppendSwitch(ApiClient::QueryParameters &query, bool activeOnly)
{
    if (activeOnly)
        query.append({u"active_only"_s, u"1"_s});
}

Json expenseBodyWith(const char *key, const std::optional<QString> &value)
{
    Json body = Json::object();
    if (value && !value->isEmpty())
        body[key] = json::fromQString(*value);
    return body;
}

} // namespace

ExpensesApi::ExpensesApi(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{}

// Each operation with an id builds its path inside its own coroutine, so a refused id fails
// the call and sends nothing.

QCoro::Task<Json> ExpensesApi::listExpenses(ExpenseQuery filter, int page)
{
    ApiClient::QueryParameters query;
    expenseAppendWhenGiven(query, u"status"_s, filter.status);
    expenseAppendWhenGiven(query, u"payment_status"_s, filter.paymentStatus);
    expenseAppendWhenGiven(query, u"from"_s, filter.from);
    expenseAppendWhenGiven(query, u"to"_s, filter.to);
    expenseAppendWhenGiven(query, u"search"_s, filter.search);
    query.append({u"per_page"_s, QString::number(kExpensePageSize)});
    query.append({u"page"_s, QString::number(page)});
    co_return co_await expenseGet(m_client, kExpensesPath, std::move(query));
}

QCoro::Task<Json> ExpensesApi::getExpense(QString id)
{
    co_return co_await expenseGet(m_client, ApiConstants::expense(id));
}

QCoro::Task<Json> ExpensesApi::createExpense(Json payload, QString idempotencyKey)
{
    co_return co_await expensePost(m_client, kExpensesPath, std::move(payload),
                                   expenseKeyed(idempotencyKey));
}

QCoro::Task<Json> ExpensesApi::updateExpense(QString id, Json payload)
{
    co_return co_await expensePut(m_client, ApiConstants::expense(id), std::move(payload));
}

QCoro::Task<> ExpensesApi::deleteExpense(QString id)
{
    co_await deleteJson(m_client, ApiConstants::expense(id));
}

QCoro::Task<Json> ExpensesApi::submitExpense(QString id)
{
    co_return co_await expensePost(m_client, ApiConstants::expenseSubmit(id), RequestBody());
}

QCoro::Task<Json> ExpensesApi::approveExpense(QString id, std::optional<QString> notes)
{
    co_return co_await expensePost(m_client, ApiConstants::expenseApprove(id),
                                   expenseBodyWith("notes", notes));
}

QCoro::Task<Json> ExpensesApi::rejectExpense(QString id, std::optional<QString> reason)
{
    co_return co_await expensePost(m_client, ApiConstants::expenseReject(id),
                                   expenseBodyWith("reason", reason));
}

QCoro::Task<Json> ExpensesApi::voidExpense(QString id, std::optional<QString> reason)
{
    co_return co_await expensePost(m_client, ApiConstants::expenseVoid(id),
                                   expenseBodyWith("reason", reason));
}

QCoro::Task<Json> ExpensesApi::recordExpensePayment(QString id, Json body, QString idempotencyKey)
{
    co_return co_await expensePost(m_client, ApiConstants::expensePayments(id), std::move(body),
                                   expenseKeyed(idempotencyKey));
}

QCoro::Task<Json> ExpensesApi::listExpensePayments(QString id)
{
    co_return co_await expenseGet(m_client, ApiConstants::expensePayments(id));
}

QCoro::Task<Json> ExpensesApi::listVendors(bool activeOnly, std::optional<QString> search)
{
    ApiClient::QueryParameters query;
    expenseAppendWhenGiven(query, u"search"_s, search);
    expenseAppendSwitch(query, activeOnly);
    expenseAppendFirstSettingsPage(query);
    co_return co_await expenseGet(m_client, kVendorsPath, std::move(query));
}

QCoro::Task<Json> ExpensesApi::listVendorNames()
{
    // Read leniently by the repository: any answer, a body or none.
    co_return co_await getJson(m_client, kExpenseVendorNamesPath);
}

QCoro::Task<Json> ExpensesApi::createVendor(Json body, QString idempotencyKey)
{
    co_return co_await expensePost(m_client, kVendorsPath, std::move(body),
                                   expenseKeyed(idempotencyKey));
}

QCoro::Task<Json> ExpensesApi::updateVendor(QString id, Json body)
{
    co_return co_await expensePut(m_client, ApiConstants::vendor(id), std::move(body));
}

QCoro::Task<> ExpensesApi::deleteVendor(QString id)
{
    co_await deleteJson(m_client, ApiConstants::vendor(id));
}

QCoro::Task<Json> ExpensesApi::listCategories(std::optional<QString> type)
{
    ApiClient::QueryParameters query;
    expenseAppendWhenGiven(query, u"type"_s, type);
    expenseAppendFirstSettingsPage(query);
    co_return co_await expenseGet(m_client, kExpenseCategoriesPath, std::move(query));
}

QCoro::Task<Json> ExpensesApi::createCategory(Json body, QString idempotencyKey)
{
    co_return co_await expensePost(m_client, kExpenseCategoriesPath, std::move(body),
                                   expenseKeyed(idempotencyKey));
}

QCoro::Task<Json> ExpensesApi::updateCategory(QString id, Json body)
{
    co_return co_await expensePut(m_client, ApiConstants::expenseCategory(id), std::move(body));
}

QCoro::Task<> ExpensesApi::deleteCategory(QString id)
{
    co_await deleteJson(m_client, ApiConstants::expenseCategory(id));
}

QCoro::Task<Json> ExpensesApi::listRecurring(bool activeOnly)
{
    ApiClient::QueryParameters query;
    expenseAppendSwitch(query, activeOnly);
    expenseAppendFirstSettingsPage(query);
    co_return co_await expenseGet(m_client, kRecurringExpensesPath, std::move(query));
}

QCoro::Task<Json> ExpensesApi::createRecurring(Json body, QString idempotencyKey)
{
    co_return co_await expensePost(m_client, kRecurringExpensesPath, std::move(body),
                                   expenseKeyed(idempotencyKey));
}

QCoro::Task<Json> ExpensesApi::updateRecurring(QString id, Json body)
{
    co_return co_await expensePut(m_client, ApiConstants::recurringExpense(id), std::move(body));
}

QCoro::Task<> ExpensesApi::deleteRecurring(QString id)
{
    co_await deleteJson(m_client, ApiConstants::recurringExpense(id));
}

const Provider<std::shared_ptr<ExpensesApi>> expensesApiProvider(
    [](Ref &ref) { return std::make_shared<ExpensesApi>(ref.watch(apiClientProvider)); },
    ProviderOptions{u"expensesApiProvider"_s});

} // namespace kelvra
