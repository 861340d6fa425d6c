#include "services/pos_receipt_service.h"

#include "data/api/api_client.h"
#include "data/local/daos/sync_queue_dao.h"
#include "data/local/database/app_database.h"
#include "data/local/sync_queue_constants.h"
#include "foundation/constants/api_constants.h"
#include "foundation/constants/path_segment.h"
#include "foundation/errors/exceptions.h"
#include "foundation/utils/clock.h"

#include <QtCore/QLoggingCategory>
#include <QtCore/QRegularExpression>

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

Q_LOGGING_CATEGORY(lcPosReceipt, "kelvra.pos_receipt")

constexpr const char *kPosReceiptChannel = "channel";
constexpr const char *kPosReceiptRecipient = "recipient";
constexpr const char *kPosReceiptRequestKey = "request_key";
constexpr const char *kPosReceiptDeliveryId = "delivery_id";
constexpr const char *kPosReceiptDeliveryStatus = "delivery_status";
constexpr const char *kPosReceiptLastError = "last_error";

[[noreturn]] void posReceiptBadState(const QString &message)
{
    throw std::logic_error((u"Bad state: "_s + message).toStdString());
}

Json posReceiptDecode(const QString &payload)
{
    Json decoded = json::parse(payload);
    return decoded.is_object() ? decoded : Json();
}

bool posReceiptTextIs(const Json &payload, const char *key, const QString &expected)
{
    const Json &value = json::member(payload, key);
    return value.is_string() && QString::fromStdString(value.get<std::string>()) == expected;
}

// The text of a member that is a non-empty text; none otherwise.
std::optional<QString> posReceiptText(const Json &payload, const char *key)
{
    const Json &value = json::member(payload, key);
    if (!value.is_string())
        return std::nullopt;
    QString text = QString::fromStdString(value.get<std::string>());
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

bool posReceiptOwnedBy(const PosReceiptContext &context, const Json &payload)
{
    return payload.is_object() &&
           posReceiptTextIs(payload, sync_queue::memberStoreId, context.storeId) &&
           posReceiptTextIs(payload, sync_queue::memberActor, context.actor);
}

// The e-receipt rows of a request key, oldest first.
std::vector<SyncQueueData> posReceiptRows(std::vector<SyncQueueData> rows, const QString &type)
{
    std::erase_if(rows, [&](const SyncQueueData &row) { return row.entityType() != type; });
    std::sort(rows.begin(), rows.end(),
              [](const SyncQueueData &a, const SyncQueueData &b) { return a.id() < b.id(); });
    return rows;
}

// Finds the request's row or writes it; runs on the database worker inside the transaction.
std::int64_t posReceiptFindOrEnqueue(SqliteConnection &connection, const PosReceiptContext &context,
                                     const QString &channel, bool offline, const QString &orderId,
                                     const QString &recipient, const QString &requestKey)
{
    const auto existing = posReceiptRows(SyncQueueDao::getByEntityLocalId(connection, requestKey),
                                         sync_queue::entityPosReceipt);
    if (existing.size() > 1)
        posReceiptBadState(u"More than one receipt request is saved under this key."_s);
    if (existing.size() == 1) {
        const Json payload = posReceiptDecode(existing.front().payload());
        const char *orderKey = offline ? sync_queue::memberLocalOrderId : sync_queue::memberOrderId;
        if (!posReceiptOwnedBy(context, payload) ||
            !posReceiptTextIs(payload, kPosReceiptChannel, channel) ||
            !posReceiptTextIs(payload, kPosReceiptRecipient, recipient) ||
            !posReceiptTextIs(payload, orderKey, orderId))
            posReceiptBadState(
                u"This request already belongs to a different receipt destination."_s);
        return existing.front().id();
    }

    Json serverOrderId = nullptr;
    Json localOrderId = nullptr;
    if (offline) {
        const auto orders = posReceiptRows(SyncQueueDao::getByEntityLocalId(connection, orderId),
                                           sync_queue::entityOrder);
        for (const SyncQueueData &order : orders) {
            const Json payload = posReceiptDecode(order.payload());
            if (!posReceiptOwnedBy(context, payload))
                posReceiptBadState(u"This offline order belongs to another register context."_s);
            const Json &server = json::member(payload, sync_queue::memberServerOrderId);
            serverOrderId =
                server.is_string() && !server.get<std::string>().empty() ? server : Json(nullptr);
        }
        localOrderId = orderId.toStdString();
    } else {
        serverOrderId = orderId.toStdString();
    }

    Json record = Json::object();
    record[sync_queue::memberStoreId] = context.storeId.toStdString();
    record[sync_queue::memberActor] = context.actor.toStdString();
    record[sync_queue::memberOrderId] = serverOrderId;
    record[sync_queue::memberLocalOrderId] = localOrderId;
    record[kPosReceiptChannel] = channel.toStdString();
    record[kPosReceiptRecipient] = recipient.toStdString();
    record[kPosReceiptRequestKey] = requestKey.toStdString();
    return SyncQueueDao::enqueue(connection, sync_queue::entityPosReceipt, requestKey,
                                 sync_queue::operationSend, QString::fromUtf8(json::dump(record)),
                                 sync_queue::priorityDefault);
}

QString posReceiptPayloadText(const Json &payload)
{
    return QString::fromUtf8(json::dump(payload));
}

} // namespace

// ---- PosReceiptResult ----

PosReceiptResult::PosReceiptResult(QString status, std::optional<QString> id,
                                   std::optional<QString> lastError)
    : m_status(std::move(status))
    , m_id(std::move(id))
    , m_lastError(std::move(lastError))
{}

PosReceiptResult PosReceiptResult::fromJson(const Json &json)
{
    const auto invalid = [] { throw FormatException(u"Invalid receipt delivery response."_s); };
    if (!json.is_object())
        invalid();
    const Json &status = json::member(json, "status");
    const Json &id = json::member(json, "id");
    const Json &lastError = json::member(json, "last_error");
    if (!status.is_string() || !id.is_string() || !(lastError.is_string() || lastError.is_null()))
        invalid();
    const QString statusText = QString::fromStdString(status.get<std::string>());
    if (statusText != statusQueued && statusText != statusSent && statusText != statusFailed)
        invalid();
    std::optional<QString> error;
    if (lastError.is_string())
        error = QString::fromStdString(lastError.get<std::string>());
    return PosReceiptResult(statusText, QString::fromStdString(id.get<std::string>()),
                            std::move(error));
}

Json PosReceiptResult::toJson() const
{
    Json out = Json::object();
    out["status"] = m_status.toStdString();
    out["id"] = json::fromOptionalQString(m_id);
    out["last_error"] = json::fromOptionalQString(m_lastError);
    return out;
}

// ---- PosReceiptService ----

PosReceiptService::PosReceiptService(std::shared_ptr<AppDatabase> database,
                                     std::shared_ptr<ApiClient> client, PosReceiptContext context,
                                     ContextCheck isContextCurrent)
    : m_database(std::move(database))
    , m_client(std::move(client))
    , m_context(std::move(context))
    , m_isContextCurrent(std::move(isContextCurrent))
{}

bool PosReceiptService::isContextCurrent() const
{
    return m_isContextCurrent && m_isContextCurrent();
}

bool PosReceiptService::validRecipient(const QString &channel, const QString &recipient)
{
    static const QRegularExpression sms(u"^\\+[1-9][0-9]{7,14}$"_s);
    static const QRegularExpression mail(u"^[^\\s@]+@[^\\s@]+\\.[^\\s@]+$"_s);
    const QString trimmed = recipient.trimmed();
    if (channel == u"sms"_s)
        return sms.match(trimmed).hasMatch();
    if (channel == u"mail"_s)
        return mail.match(trimmed).hasMatch();
    return false;
}

bool PosReceiptService::owns(const Json &payload) const
{
    return isContextCurrent() && ownedByThisContext(payload);
}

bool PosReceiptService::ownedByThisContext(const Json &payload) const
{
    return posReceiptOwnedBy(m_context, payload);
}

QCoro::Task<PosReceiptResult> PosReceiptService::submit(SyncQueueData row)
{
    auto self = shared_from_this();
    Json payload = posReceiptDecode(row.payload());
    if (!owns(payload))
        posReceiptBadState(u"This receipt belongs to another register context."_s);
    const std::optional<QString> orderId = posReceiptText(payload, sync_queue::memberOrderId);
    if (!orderId)
        posReceiptBadState(u"Receipt is waiting for the offline order to synchronize."_s);

    Json body = Json::object();
    body[kPosReceiptChannel] = json::member(payload, kPosReceiptChannel);
    body[kPosReceiptRecipient] = json::member(payload, kPosReceiptRecipient);
    body[kPosReceiptRequestKey] = json::member(payload, kPosReceiptRequestKey);
    // Named tasks throughout: GCC 12 mishandles temporaries built inside a co_await.
    // The request key also as the write's Idempotency-Key, as every outbox write carries its
    // entity local id: a repeated delivery is answered, not sent twice.
    RequestOptions options;
    options.headers.insert(
        "idempotency-key",
        posReceiptText(payload, kPosReceiptRequestKey).value_or(row.entityLocalId()).toUtf8());
    auto posting = self->m_client->post(ApiConstants::order(*orderId) + u"/pos-receipts"_s,
                                        RequestBody(body), options);
    const HttpResponse answer = co_await std::move(posting);
    const Json &data = json::member(answer.body, "data");
    if (!data.is_object())
        throw FormatException(u"Missing receipt delivery response."_s);
    PosReceiptResult result = PosReceiptResult::fromJson(data);

    payload[kPosReceiptDeliveryId] = json::fromOptionalQString(result.id());
    payload[kPosReceiptDeliveryStatus] = result.status().toStdString();
    const QString text = posReceiptPayloadText(payload);
    const std::int64_t id = row.id();
    const QDateTime now = self->m_database->clock().now();
    auto completing = self->m_database->transaction([id, text, now](SqliteConnection &c) {
        SyncQueueDao::updatePayload(c, id, text);
        SyncQueueDao::markCompleted(c, id, now);
    });
    co_await std::move(completing);
    co_return result;
}

QCoro::Task<PosReceiptResult> PosReceiptService::request(QString channel, bool offline, bool online,
                                                         QString orderId, QString recipient,
                                                         QString requestKey)
{
    auto self = shared_from_this();
    if (!isContextCurrent() || m_context.storeId.isEmpty())
        posReceiptBadState(u"The register account or store has changed."_s);
    if (!validRecipient(channel, recipient))
        throw std::invalid_argument("Invalid argument: Enter a valid receipt destination.");
    const QString trimmed = recipient.trimmed();

    auto finding = m_database->transaction([context = m_context, channel, offline, orderId, trimmed,
                                            requestKey](SqliteConnection &c) {
        return posReceiptFindOrEnqueue(c, context, channel, offline, orderId, trimmed, requestKey);
    });
    const std::int64_t rowId = co_await std::move(finding);

    SyncQueueDao &queue = self->m_database->syncQueueDao();
    auto reading = queue.getById(rowId);
    const std::optional<SyncQueueData> row = co_await std::move(reading);
    if (!row)
        posReceiptBadState(u"The saved receipt request is missing."_s);
    Json payload = posReceiptDecode(row->payload());
    const std::optional<QString> serverOrderId = posReceiptText(payload, sync_queue::memberOrderId);
    const std::optional<QString> deliveryId = posReceiptText(payload, kPosReceiptDeliveryId);

    if (online && serverOrderId) {
        if (!deliveryId) {
            std::exception_ptr failure;
            std::optional<PosReceiptResult> submitted;
            try {
                auto submitting = self->submit(*row);
                submitted.emplace(co_await std::move(submitting));
            } catch (...) {
                failure = std::current_exception();
            }
            if (submitted)
                co_return *submitted;
            // Counted as an attempt: the replay tries the row again while attempts remain.
            try {
                auto marking = queue.markFailed(rowId, userMessage(failure));
                co_await std::move(marking);
            } catch (...) {
                qCWarning(lcPosReceipt).noquote()
                    << "Receipt request" << rowId
                    << "could not be marked failed:" << describe(std::current_exception());
            }
            std::rethrow_exception(failure);
        }
        // Already accepted by the server: a failed status check leaves the completed row as
        // it is, so the replay never posts an accepted receipt a second time.
        auto checking = self->checkStatus(*serverOrderId, *deliveryId);
        PosReceiptResult status = co_await std::move(checking);
        payload[kPosReceiptDeliveryStatus] = status.status().toStdString();
        payload[kPosReceiptLastError] = json::fromOptionalQString(status.lastError());
        auto updating = queue.updatePayload(rowId, posReceiptPayloadText(payload));
        co_await std::move(updating);
        co_return status;
    }
    if (deliveryId) {
        const std::optional<QString> lastError = posReceiptText(payload, kPosReceiptLastError);
        co_return PosReceiptResult(
            posReceiptText(payload, kPosReceiptDeliveryStatus).value_or(QString()), deliveryId,
            lastError);
    }
    co_return PosReceiptResult(PosReceiptResult::statusLocalQueued);
}

QCoro::Task<PosReceiptResult> PosReceiptService::checkStatus(QString orderId, QString deliveryId)
{
    auto self = shared_from_this();
    if (!isContextCurrent())
        posReceiptBadState(u"The register context has changed."_s);
    const QString path = ApiConstants::order(orderId) + u"/pos-receipts/"_s +
                         pathSegment(deliveryId, "deliveryId"_L1);
    auto getting = self->m_client->get(path);
    const HttpResponse answer = co_await std::move(getting);
    const Json &data = json::member(answer.body, "data");
    if (!data.is_object())
        throw FormatException(u"Missing receipt delivery status."_s);
    co_return PosReceiptResult::fromJson(data);
}

QCoro::Task<std::optional<Json>> PosReceiptService::savedRequest(QString requestKey)
{
    auto self = shared_from_this();
    auto reading = self->m_database->syncQueueDao().getByEntityLocalId(requestKey);
    const auto rows = posReceiptRows(co_await std::move(reading), sync_queue::entityPosReceipt);
    if (rows.empty())
        co_return std::nullopt;
    if (rows.size() > 1)
        posReceiptBadState(u"More than one receipt request is saved under this key."_s);
    Json payload = posReceiptDecode(rows.front().payload());
    if (!self->owns(payload))
        posReceiptBadState(u"This receipt belongs to another register context."_s);
    co_return payload;
}

} // namespace kelvra
