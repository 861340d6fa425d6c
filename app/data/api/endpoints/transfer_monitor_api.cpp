#include "data/api/endpoints/transfer_monitor_api.h"

#include "data/api/api_client.h"
#include "data/api/json_call.h"
#include "data/api/uncertain_outcome.h"
#include "foundation/constants/api_constants.h"
#include "foundation/constants/invalid_path_argument.h"
#include "foundation/errors/exceptions.h"

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

const QString kTransferMonitorSettingsPath = u"/api/v1/transfer-monitor/settings"_s;
const QString kTransferMonitorDevicesPath = u"/api/v1/transfer-monitor/devices"_s;
const QString kTransferMonitorTransfersPath = u"/api/v1/transfer-monitor/transfers"_s;
const QString kTransferMonitorCheckoutPath = u"/api/v1/transfer-monitor/checkout-candidates"_s;

// An absent identifier reads as "null" in some answers; neither it nor an empty one names a
// transfer, so nothing is sent for it.
const QString &transferMonitorId(const QString &id, const char *name)
{
    if (id == u"null"_s)
        throw InvalidPathArgument(
            u"Cannot build the path: %1 is missing."_s.arg(QLatin1String(name)),
            u"invalid_path_argument"_s);
    return id;
}

// A list answer's JSON text, for the repository to parse and read in one walk off the GUI
// thread. Refused as the JSON calls refuse an answer without a body; an answer that is not
// JSON is handed on as a JSON text of its own text, which is what those calls read it as.
QCoro::Task<QByteArray> transferMonitorListText(std::shared_ptr<ApiClient> client, QString path,
                                                ApiClient::QueryParameters query)
{
    RequestOptions options;
    options.extra[kResponseBytesFlag] = true;
    auto request = client->get(path, std::move(query), std::move(options));
    const HttpResponse response = co_await std::move(request);
    const QByteArray type = response.headers.value("content-type").toLower();
    const bool isJson = type.contains("application/json") || type.contains("+json");
    if (response.bytes.isEmpty() || (isJson && response.bytes.trimmed().isEmpty()))
        throw ApiException(u"Empty answer from "_s + path);
    if (isJson)
        co_return response.bytes;
    co_return json::dump(Json(QString::fromUtf8(response.bytes).toStdString()));
}

} // namespace

TransferMonitorApi::TransferMonitorApi(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{}

QCoro::Task<Json> TransferMonitorApi::getSettings()
{
    auto call = getJson(m_client, kTransferMonitorSettingsPath,
                        nonEmptyAnswer(kTransferMonitorSettingsPath));
    co_return co_await std::move(call);
}

QCoro::Task<Json> TransferMonitorApi::updateSettings(TransferMonitorSettings settings)
{
    auto call = putJson(m_client, kTransferMonitorSettingsPath, settings.toJson(),
                        nonEmptyAnswer(kTransferMonitorSettingsPath));
    co_return co_await std::move(call);
}

QCoro::Task<Json> TransferMonitorApi::listDevices()
{
    auto call =
        getJson(m_client, kTransferMonitorDevicesPath, nonEmptyAnswer(kTransferMonitorDevicesPath));
    co_return co_await std::move(call);
}

QCoro::Task<Json> TransferMonitorApi::pairDevice(QString name, std::optional<QString> platform,
                                                 QString idempotencyKey)
{
    Json body{{"name", name.toStdString()}};
    if (platform)
        body["platform"] = platform->toStdString();
    auto call = postJson(m_client, kTransferMonitorDevicesPath, std::move(body),
                         nonEmptyAnswer(kTransferMonitorDevicesPath),
                         idempotentWriteOptions(idempotencyKey));
    co_return co_await std::move(call);
}

QCoro::Task<void> TransferMonitorApi::revokeDevice(QString deviceId)
{
    const QString path =
        ApiConstants::transferMonitorDevice(transferMonitorId(deviceId, "deviceId"));
    auto call = deleteJson(m_client, path, {}, answerOrEmptyObject);
    co_await std::move(call);
}

QCoro::Task<QByteArray> TransferMonitorApi::listTransfers(std::optional<QString> status)
{
    ApiClient::QueryParameters query;
    if (status)
        query.append({u"status"_s, *status});
    auto call = transferMonitorListText(m_client, kTransferMonitorTransfersPath, std::move(query));
    co_return co_await std::move(call);
}

QCoro::Task<Json> TransferMonitorApi::candidates(QString transferId)
{
    const QString path =
        ApiConstants::transferMonitorCandidates(transferMonitorId(transferId, "transferId"));
    auto call = getJson(m_client, path, nonEmptyAnswer(path));
    co_return co_await std::move(call);
}

QCoro::Task<Json> TransferMonitorApi::match(QString transferId, QString orderId, bool recordPayment,
                                            QString idempotencyKey)
{
    const QString path =
        ApiConstants::transferMonitorMatch(transferMonitorId(transferId, "transferId"));
    if (orderId.isEmpty() || orderId == u"null"_s)
        throw InvalidPathArgument(u"Cannot match the transfer: the order is missing."_s,
                                  u"invalid_path_argument"_s);
    Json body{{"order_id", orderId.toStdString()}};
    if (!recordPayment)
        body["record_payment"] = false;
    auto call = postJson(m_client, path, std::move(body), nonEmptyAnswer(path),
                         idempotentWriteOptions(idempotencyKey));
    co_return co_await std::move(call);
}

QCoro::Task<Json> TransferMonitorApi::ignore(QString transferId)
{
    const QString path =
        ApiConstants::transferMonitorIgnore(transferMonitorId(transferId, "transferId"));
    auto call = postJson(m_client, path, {}, nonEmptyAnswer(path));
    co_return co_await std::move(call);
}

QCoro::Task<Json> TransferMonitorApi::acknowledge(QString transferId)
{
    const QString path =
        ApiConstants::transferMonitorAcknowledge(transferMonitorId(transferId, "transferId"));
    auto call = postJson(m_client, path, {}, nonEmptyAnswer(path));
    co_return co_await std::move(call);
}

QCoro::Task<QByteArray> TransferMonitorApi::checkoutCandidates(Money amount)
{
    ApiClient::QueryParameters query;
    query.append({u"amount"_s, amount.amountText()});
    query.append({u"currency"_s, amount.currency()});
    auto call = transferMonitorListText(m_client, kTransferMonitorCheckoutPath, std::move(query));
    co_return co_await std::move(call);
}

} // namespace kelvra
