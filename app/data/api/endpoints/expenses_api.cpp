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
    auto call = getJson(m_client, kExpensesPath, expenseBodyOf(kExpensesPath), std::move(query));
    co_return co_await std::move(call);
}

QCoro::Task<Json> ExpensesApi::getExpense(QString id)
{
    const QString path = ApiConstants::expense(id);
    auto call = getJson(m_client, path, expenseBodyOf(path));
    co_return co_await std::move(call);
}

QCoro::Task<Json> ExpensesApi::createExpense(Json payload)
{
    auto call = postJson(m_client, kExpensesPath, std::move(payload), expenseBodyOf(kExpensesPath));
    co_return co_await std::move(call);
}

QCoro::Task<Json> ExpensesApi::updateExpense(QString id, Json payload)
{
    const QString path = ApiConstants::expense(id);
    auto call = putJson(m_client, path, std::move(payload), expenseBodyOf(path));
    co_return co_await std::move(call);
}

QCoro::Task<> ExpensesApi::deleteExpense(QString id)
{
    const QString path = ApiConstants::expense(id);
    auto call = deleteJson(m_client, path);
    co_await std::move(call);
}

QCoro::Task<Json> ExpensesApi::submitExpense(QString id)
{
    const QString path = ApiConstants::expenseSubmit(id);
    auto call = postJson(m_client, path, RequestBody(), expenseBodyOf(path));
    co_return co_await std::move(call);
}

QCoro::Task<Json> ExpensesApi::approveExpense(QString id, std::optional<QString> notes)
{
    const QString path = ApiConstants::expenseApprove(id);
    auto call = postJson(m_client, path, expenseBodyWith("notes", notes), expenseBodyOf(path));
    co_return co_await std::move(call);
}

QCoro::Task<Json> ExpensesApi::rejectExpense(QString id, std::optional<QString> reason)
{
    const QString path = ApiConstants::expenseReject(id);
    auto call = postJson(m_client, path, expenseBodyWith("reason", reason), expenseBodyOf(path));
    co_return co_await std::move(call);
}

QCoro::Task<Json> ExpensesApi::voidExpense(QString id, std::optional<QString> reason)
{
    const QString path = ApiConstants::expenseVoid(id);
    auto call = postJson(m_client, path, expenseBodyWith("reason", reason), expenseBodyOf(path));
    co_return co_await std::move(call);
}

QCoro::Task<Json> ExpensesApi::recordExpensePayment(QString id, Json body, QString idempotencyKey)
{
    const QString path = ApiConstants::expensePayments(id);
    RequestOptions options;
    if (!idempotencyKey.isEmpty())
        options.headers.insert(QByteArray(kIdempotencyKeyHeader).toLower(),
                               idempotencyKey.toUtf8());
    auto call = postJson(m_client, path, std::move(body), expenseBodyOf(path), std::move(options));
    co_return co_await std::move(call);
}

QCoro::Task<Json> ExpensesApi::listExpensePayments(QString id)
{
    const QString path = ApiConstants::expensePayments(id);
    auto call = getJson(m_client, path, expenseBodyOf(path));
    co_return co_await std::move(call);
}

QCoro::Task<Json> ExpensesApi::listVendors(bool activeOnly, std::optional<QString> search)
{
    ApiClient::QueryParameters query;
    expenseAppendWhenGiven(query, u"search"_s, search);
    if (activeOnly)
        query.append({u"active_only"_s, u"1"_s});
    expenseAppendFirstSettingsPage(query);
    auto call = getJson(m_client, kVendorsPath, expenseBodyOf(kVendorsPath), std::move(query));
    co_return co_await std::move(call);
}

QCoro::Task<Json> ExpensesApi::listVendorNames()
{
    auto call = getJson(m_client, kExpenseVendorNamesPath);
    co_return co_await std::move(call);
}

QCoro::Task<Json> ExpensesApi::createVendor(Json body)
{
    auto call = postJson(m_client, kVendorsPath, std::move(body), expenseBodyOf(kVendorsPath));
    co_return co_await std::move(call);
}

QCoro::Task<Json> ExpensesApi::updateVendor(QString id, Json body)
{
    const QString path = ApiConstants::vendor(id);
    auto call = putJson(m_client, path, std::move(body), expenseBodyOf(path));
    co_return co_await std::move(call);
}

QCoro::Task<> ExpensesApi::deleteVendor(QString id)
{
    const QString path = ApiConstants::vendor(id);
    auto call = deleteJson(m_client, path);
    co_await std::move(call);
}

QCoro::Task<Json> ExpensesApi::listCategories(std::optional<QString> type)
{
    ApiClient::QueryParameters query;
    expenseAppendWhenGiven(query, u"type"_s, type);
    expenseAppendFirstSettingsPage(query);
    auto call = getJson(m_client, kExpenseCategoriesPath, expenseBodyOf(kExpenseCategoriesPath),
                        std::move(query));
    co_return co_await std::move(call);
}

QCoro::Task<Json> ExpensesApi::createCategory(Json body)
{
    auto call = postJson(m_client, kExpenseCategoriesPath, std::move(body),
                         expenseBodyOf(kExpenseCategoriesPath));
    co_return co_await std::move(call);
}

QCoro::Task<Json> ExpensesApi::updateCategory(QString id, Json body)
{
    const QString path = ApiConstants::expenseCategory(id);
    auto call = putJson(m_client, path, std::move(body), expenseBodyOf(path));
    co_return co_await std::move(call);
}

QCoro::Task<> ExpensesApi::deleteCategory(QString id)
{
    const QString path = ApiConstants::expenseCategory(id);
    auto call = deleteJson(m_client, path);
    co_await std::move(call);
}

QCoro::Task<Json> ExpensesApi::listRecurring(bool activeOnly)
{
    ApiClient::QueryParameters query;
    if (activeOnly)
        query.append({u"active_only"_s, u"1"_s});
    expenseAppendFirstSettingsPage(query);
    auto call = getJson(m_client, kRecurringExpensesPath, expenseBodyOf(kRecurringExpensesPath),
                        std::move(query));
    co_return co_await std::move(call);
}

QCoro::Task<Json> ExpensesApi::createRecurring(Json body)
{
    auto call = postJson(m_client, kRecurringExpensesPath, std::move(body),
                         expenseBodyOf(kRecurringExpensesPath));
    co_return co_await std::move(call);
}

QCoro::Task<Json> ExpensesApi::updateRecurring(QString id, Json body)
{
    const QString path = ApiConstants::recurringExpense(id);
    auto call = putJson(m_client, path, std::move(body), expenseBodyOf(path));
    co_return co_await std::move(call);
}

QCoro::Task<> ExpensesApi::deleteRecurring(QString id)
{
    const QString path = ApiConstants::recurringExpense(id);
    auto call = deleteJson(m_client, path);
    co_await std::move(call);
}

const Provider<std::shared_ptr<ExpensesApi>> expensesApiProvider(
    [](Ref &ref) { return std::make_shared<ExpensesApi>(ref.watch(apiClientProvider)); },
    ProviderOptions{u"expensesApiProvider"_s});

} // namespace kelvra
