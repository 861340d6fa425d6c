#include "data/repositories/insurance_repository.h"

#include "data/api/api_client.h"
#include "data/api/endpoints/admin_settings_api.h"
#include "data/api/endpoints/admin_settings_api_provider.h"
#include "data/api/http_providers.h"
#include "data/models/record_format_exception.h"
#include "foundation/constants/api_constants.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

const QString kInsurancePayersPath = u"/api/v1/insurance/payers"_s;

Json insuranceMapOf(const Json &value)
{
    return value.is_object() ? value : Json::object();
}

Json insuranceDataOf(const Json &body)
{
    return insuranceMapOf(json::member(body, "data"));
}

// The list member of "data": absent or null is empty, another non-list fails; only objects
// are kept, in the server's order.
QList<Json> insuranceListOf(const Json &body, const char *key)
{
    const Json data = insuranceDataOf(body);
    const Json &list = json::member(data, key);
    QList<Json> out;
    if (list.is_null())
        return out;
    if (!list.is_array())
        throw RecordFormatException(
            u"Insurance answer: \"%1\" is not a list"_s.arg(QString::fromLatin1(key)));
    for (const Json &element : list) {
        if (element.is_object())
            out << element;
    }
    return out;
}

// The member `key` of "data" as a map: absent or no object is empty.
Json insuranceDataMemberOf(const Json &body, const char *key)
{
    return insuranceMapOf(json::member(insuranceDataOf(body), key));
}

std::optional<CustomerInsurancePolicyRecord> insuranceSavedPolicyOf(const Json &body)
{
    const Json policy = insuranceDataMemberOf(body, "policy");
    if (json::member(policy, "id").is_null())
        return std::nullopt;
    return CustomerInsurancePolicyRecord::fromJson(policy);
}

RequestOptions insuranceOptions(const InsuranceRepository::Token &elevatedToken,
                                const QString &idempotencyKey = {})
{
    RequestOptions options;
    if (elevatedToken && !elevatedToken->isEmpty())
        options.headers.insert("authorization", "Bearer " + elevatedToken->toUtf8());
    if (!idempotencyKey.isEmpty())
        options.headers.insert("idempotency-key", idempotencyKey.toUtf8());
    return options;
}

QString insuranceFlagText(bool flag)
{
    return flag ? u"true"_s : u"false"_s;
}

} // namespace

InsuranceRepository::InsuranceRepository(std::shared_ptr<ApiClient> client,
                                         std::shared_ptr<AdminSettingsApi> settingsApi)
    : m_client(std::move(client))
    , m_settingsApi(std::move(settingsApi))
{}

QString InsuranceRepository::dateText(const QDate &date)
{
    return u"%1-%2-%3"_s.arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

QCoro::Task<InsuranceSettings> InsuranceRepository::getSettings()
{
    auto api = m_settingsApi;
    auto request = api->getDocument(AdminSettingsDocument::pos);
    const Json body = co_await std::move(request);
    co_return InsuranceSettings::fromJson(insuranceDataOf(body));
}

QCoro::Task<InsuranceSettings> InsuranceRepository::updateEnabled(bool enabled, Token elevatedToken)
{
    auto api = m_settingsApi;
    auto request = api->updateDocument(AdminSettingsDocument::pos,
                                       Json{{"insurance_enabled", enabled}}, elevatedToken);
    const Json body = co_await std::move(request);
    co_return InsuranceSettings::fromJson(insuranceDataOf(body));
}

QCoro::Task<QList<InsurancePayer>> InsuranceRepository::getPayers(bool includeInactive)
{
    auto client = m_client;
    auto request = client->get(kInsurancePayersPath,
                               {{u"include_inactive"_s, insuranceFlagText(includeInactive)}});
    HttpResponse response = co_await std::move(request);
    co_return InsurancePayer::listFrom(insuranceListOf(response.body, "payers"));
}

QCoro::Task<InsurancePayer> InsuranceRepository::createPayer(QString name, Token elevatedToken,
                                                             QString idempotencyKey)
{
    auto client = m_client;
    auto request = client->post(kInsurancePayersPath, Json{{"name", name.toStdString()}},
                                insuranceOptions(elevatedToken, idempotencyKey));
    HttpResponse response = co_await std::move(request);
    co_return InsurancePayer::fromJson(insuranceDataMemberOf(response.body, "payer"));
}

QCoro::Task<InsurancePayer> InsuranceRepository::updatePayer(QString payerId, Token elevatedToken,
                                                             std::optional<QString> name,
                                                             std::optional<bool> isActive)
{
    const QString path = ApiConstants::insurancePayer(payerId);
    Json body = Json::object();
    if (name)
        body["name"] = name->toStdString();
    if (isActive)
        body["is_active"] = *isActive;
    auto client = m_client;
    auto request = client->put(path, std::move(body), insuranceOptions(elevatedToken));
    HttpResponse response = co_await std::move(request);
    co_return InsurancePayer::fromJson(insuranceDataMemberOf(response.body, "payer"));
}

QCoro::Task<QList<CustomerInsurancePolicyRecord>>
InsuranceRepository::getCustomerPolicies(QString customerId, std::optional<bool> includeInactive)
{
    const QString path = ApiConstants::customerInsurancePolicies(customerId);
    auto client = m_client;
    auto request = client->get(
        path, {{u"include_inactive"_s, insuranceFlagText(includeInactive.value_or(false))}});
    HttpResponse response = co_await std::move(request);
    co_return CustomerInsurancePolicyRecord::listFromJson(
        insuranceListOf(response.body, "policies"));
}

QCoro::Task<std::optional<CustomerInsurancePolicyRecord>>
InsuranceRepository::createCustomerPolicy(QString customerId, Json policy, Token elevatedToken,
                                          QString idempotencyKey)
{
    const QString path = ApiConstants::customerInsurancePolicies(customerId);
    auto client = m_client;
    auto request =
        client->post(path, std::move(policy), insuranceOptions(elevatedToken, idempotencyKey));
    HttpResponse response = co_await std::move(request);
    co_return insuranceSavedPolicyOf(response.body);
}

QCoro::Task<std::optional<CustomerInsurancePolicyRecord>>
InsuranceRepository::updateCustomerPolicy(QString customerId, QString policyId, Json policy,
                                          Token elevatedToken)
{
    const QString path = ApiConstants::customerInsurancePolicy(customerId, policyId);
    auto client = m_client;
    auto request = client->put(path, std::move(policy), insuranceOptions(elevatedToken));
    HttpResponse response = co_await std::move(request);
    co_return insuranceSavedPolicyOf(response.body);
}

QCoro::Task<Json> InsuranceRepository::getReport(QDate from, QDate to)
{
    auto client = m_client;
    auto request = client->get(u"/api/v1/reports/insurance"_s,
                               {{u"from"_s, dateText(from)}, {u"to"_s, dateText(to)}});
    HttpResponse response = co_await std::move(request);
    co_return insuranceDataOf(response.body);
}

QCoro::Task<Json> InsuranceRepository::recordPayment(QString claimId, QString reference,
                                                     Money amount, QString idempotencyKey)
{
    const QString path = ApiConstants::insuranceClaimPayments(claimId);
    Json body = Json::object();
    body["amount"] = amount.toReal();
    const QString trimmed = reference.trimmed();
    if (!trimmed.isEmpty())
        body["reference"] = trimmed.toStdString();
    auto client = m_client;
    auto request =
        client->post(path, std::move(body), insuranceOptions(std::nullopt, idempotencyKey));
    HttpResponse response = co_await std::move(request);
    co_return insuranceDataOf(response.body);
}

const Provider<std::shared_ptr<InsuranceRepository>> insuranceRepositoryProvider(
    [](Ref &ref) {
        return std::make_shared<InsuranceRepository>(ref.read(apiClientProvider),
                                                     ref.read(adminSettingsApiProvider));
    },
    ProviderOptions{u"insuranceRepositoryProvider"_s});

const FutureProvider<InsuranceSettings> insuranceSettingsProvider(
    [](Ref &ref) -> QCoro::Task<InsuranceSettings> {
        auto repository = ref.read(insuranceRepositoryProvider);
        auto request = repository->getSettings();
        co_return co_await std::move(request);
    },
    ProviderOptions{u"insuranceSettingsProvider"_s, true, {QString::fromLatin1(kStoreScopedTag)}});

const Family<bool, FutureProvider<QList<InsurancePayer>>> insurancePayersProvider(
    [](Ref &ref, bool includeInactive) -> QCoro::Task<QList<InsurancePayer>> {
        auto repository = ref.read(insuranceRepositoryProvider);
        auto request = repository->getPayers(includeInactive);
        co_return co_await std::move(request);
    },
    ProviderOptions{u"insurancePayersProvider"_s, true, {QString::fromLatin1(kStoreScopedTag)}});

const Family<QString, FutureProvider<QList<CustomerInsurancePolicyRecord>>>
    customerInsurancePoliciesProvider(
        [](Ref &ref, QString customerId) -> QCoro::Task<QList<CustomerInsurancePolicyRecord>> {
            auto repository = ref.read(insuranceRepositoryProvider);
            auto request = repository->getCustomerPolicies(customerId);
            co_return co_await std::move(request);
        },
        ProviderOptions{
            u"customerInsurancePoliciesProvider"_s, true, {QString::fromLatin1(kStoreScopedTag)}});

const Family<QString, FutureProvider<QList<CustomerInsurancePolicyRecord>>>
    customerInsurancePoliciesAdminProvider(
        [](Ref &ref, QString customerId) -> QCoro::Task<QList<CustomerInsurancePolicyRecord>> {
            auto repository = ref.read(insuranceRepositoryProvider);
            auto request = repository->getCustomerPolicies(customerId, true);
            co_return co_await std::move(request);
        },
        ProviderOptions{u"customerInsurancePoliciesAdminProvider"_s,
                        true,
                        {QString::fromLatin1(kStoreScopedTag)}});

} // namespace kelvra
