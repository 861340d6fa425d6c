#include "data/api/restaurant/kitchen_api.h"

#include "data/api/api_client.h"
#include "data/api/http_providers.h"
#include "data/api/request_failure.h"
#include "data/api/restaurant/restaurant_api_endpoints.h"
#include "data/api/uncertain_outcome.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/ref.h"
#include "foundation/utils/async/thread_pool_run.h"

#include <QtCore/QLoggingCategory>
#include <QtCore/QUuid>

#include <exception>
#include <typeinfo>

namespace kelvra {
namespace {

Q_LOGGING_CATEGORY(lcKitchenApi, "kelvra.KitchenApi")

// The "data" list of a kitchen answer; anything else is not what this backend sends.
const Json &kitchenApiDataList(const Json &body, const char *what)
{
    if (!body.is_object())
        record::fail(QLatin1String(what), QStringLiteral("expected an object answer"));
    const Json &data = json::member(body, "data");
    if (!data.is_array())
        record::fail(QLatin1String(what) + QStringLiteral(".data"),
                     QStringLiteral("expected a list"));
    return data;
}

// The one kitchen path without an identifier that no shared builder spells.
const QString kKitchenAllDayPath = QStringLiteral("/api/v1/kitchen/all-day");

// The "data" object of a kitchen answer.
const Json &kitchenApiDataObject(const Json &body, const char *what)
{
    if (!body.is_object())
        record::fail(QLatin1String(what), QStringLiteral("expected an object answer"));
    const Json &data = json::member(body, "data");
    if (!data.is_object())
        record::fail(QLatin1String(what) + QStringLiteral(".data"),
                     QStringLiteral("expected an object"));
    return data;
}

// The body of an answer's text as the client decodes one: JSON when it says so and reads,
// otherwise the text itself; refused nesting fails as the client fails it.
Json kitchenApiAnswerOfText(const QByteArray &text, bool isJson)
{
    if (text.isEmpty())
        return nullptr;
    if (isJson) {
        if (text.trimmed().isEmpty())
            return nullptr;
        bool tooDeep = false;
        Json parsed = json::parse(text, tooDeep);
        if (tooDeep)
            throw FormatException(
                QStringLiteral(
                    "The server's answer is nested deeper than %1 levels and was not read.")
                    .arg(json::kMaxNesting));
        if (!parsed.is_discarded())
            return parsed;
    }
    return QString::fromUtf8(text).toStdString();
}

// The write went through but its answer is unreadable: as open as a lost answer.
bool kitchenActionStaysOpen(std::exception_ptr failure, bool answered)
{
    return answered || isUncertainOutcome(failure);
}

} // namespace

KitchenApi::KitchenApi(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{}

QCoro::Task<QList<KitchenTicketModel>> KitchenApi::getTickets()
{
    auto task = ticketsAt(RestaurantApiEndpoints::kitchenTickets());
    co_return co_await std::move(task);
}

QCoro::Task<QList<KitchenTicketModel>> KitchenApi::getTicketsByStation(QString stationId)
{
    // Built before the first await, so a refused id throws before anything is sent.
    QString path = RestaurantApiEndpoints::kitchenTicketsByStation(stationId);
    auto task = ticketsAt(std::move(path));
    co_return co_await std::move(task);
}

QCoro::Task<QList<KitchenStationModel>> KitchenApi::getStations()
{
    const auto client = m_client;
    // Made outside the co_await: GCC 12 destroys default-argument temporaries twice there.
    auto request = client->get(RestaurantApiEndpoints::kitchenStations());
    const HttpResponse response = co_await std::move(request);
    co_return _parseStations(response.body);
}

QCoro::Task<AllDayCount> KitchenApi::getAllDayCount(std::optional<QString> stationId)
{
    const auto client = m_client;
    ApiClient::QueryParameters query;
    if (stationId)
        query.append({QStringLiteral("station_id"), *stationId});
    auto request = client->get(kKitchenAllDayPath, std::move(query));
    const HttpResponse response = co_await std::move(request);
    co_return AllDayCount::fromJson(kitchenApiDataObject(response.body, "KitchenAllDay"));
}

QCoro::Task<KitchenTicketModel> KitchenApi::startTicket(QString ticketId)
{
    // Each path is built before the first await, so a refused id throws before anything.
    QString path = RestaurantApiEndpoints::kitchenTicketStart(ticketId);
    auto task = ticketAction(QStringLiteral("start/") + ticketId, std::move(path));
    co_return co_await std::move(task);
}

QCoro::Task<KitchenTicketModel> KitchenApi::markTicketReady(QString ticketId)
{
    QString path = RestaurantApiEndpoints::kitchenTicketReady(ticketId);
    auto task = ticketAction(QStringLiteral("ready/") + ticketId, std::move(path));
    co_return co_await std::move(task);
}

QCoro::Task<KitchenTicketModel> KitchenApi::bumpTicket(QString ticketId)
{
    QString path = RestaurantApiEndpoints::kitchenTicketBump(ticketId);
    auto task = ticketAction(QStringLiteral("bump/") + ticketId, std::move(path));
    co_return co_await std::move(task);
}

QCoro::Task<KitchenTicketModel> KitchenApi::recallTicket(QString ticketId)
{
    QString path = RestaurantApiEndpoints::kitchenTicketRecall(ticketId);
    auto task = ticketAction(QStringLiteral("recall/") + ticketId, std::move(path));
    co_return co_await std::move(task);
}

QCoro::Task<KitchenTicketModel> KitchenApi::requeueTicket(QString ticketId)
{
    QString path = RestaurantApiEndpoints::kitchenTicketRequeue(ticketId);
    auto task = ticketAction(QStringLiteral("requeue/") + ticketId, std::move(path));
    co_return co_await std::move(task);
}

QString KitchenApi::newActionKey()
{
    return QStringLiteral("kds_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QCoro::Task<KitchenTicketModel> KitchenApi::ticketAction(QString slot, QString path)
{
    const auto client = m_client;
    const auto openKeys = m_openKeys;
    QString key = openKeys->value(slot);
    if (key.isEmpty()) {
        key = newActionKey();
        openKeys->insert(slot, key);
    }
    RequestOptions options;
    options.headers.insert(kIdempotencyKeyHeader, key.toUtf8());
    bool answered = false;
    std::exception_ptr failure;
    std::optional<KitchenTicketModel> ticket;
    try {
        auto request = client->put(std::move(path), RequestBody(), std::move(options));
        const HttpResponse response = co_await std::move(request);
        answered = true;
        ticket = KitchenTicketModel::fromJson(kitchenApiDataObject(response.body, "KitchenTicket"));
    } catch (...) {
        failure = std::current_exception();
    }
    // Only the key this call sent is settled: a newer call may have made its own meanwhile.
    const bool open = failure && kitchenActionStaysOpen(failure, answered);
    if (!open && openKeys->value(slot) == key)
        openKeys->remove(slot);
    if (failure)
        std::rethrow_exception(failure);
    co_return std::move(*ticket);
}

QCoro::Task<QList<KitchenTicketModel>> KitchenApi::ticketsAt(QString path)
{
    const auto client = m_client;
    const auto reader = m_reader;
    // The answer's text is decoded and read in one pass on the pool: three hundred tickets
    // take tens of milliseconds, and a poll's answer is one trip to the pool, not two.
    RequestOptions options;
    options.extra[kResponseBytesFlag] = true;
    auto request = client->get(std::move(path), {}, std::move(options));
    HttpResponse response = co_await std::move(request);
    const QByteArray type = response.headers.value("content-type").toLower();
    const bool isJson = type.contains("application/json") || type.contains("+json");
    auto reading = runInThreadPool([reader, text = std::move(response.bytes), isJson]() mutable {
        QList<KitchenTicketModel> tickets = reader->read(kitchenApiAnswerOfText(text, isJson));
        text = QByteArray();
        return tickets;
    });
    co_return co_await std::move(reading);
}

QList<KitchenTicketModel> KitchenApi::_parseTickets(const Json &body)
{
    KitchenTicketReader reader;
    return reader.read(body);
}

QList<KitchenTicketModel> KitchenApi::_parseTickets(const Json &body, KitchenTicketReader &reader)
{
    return reader.read(body);
}

int KitchenTicketReader::lastReadCount() const
{
    const std::lock_guard lock(m_mutex);
    return m_lastRead;
}

QList<KitchenTicketModel> KitchenTicketReader::read(const Json &body)
{
    const std::lock_guard lock(m_mutex);
    QList<KitchenTicketModel> tickets;
    const Json &data = kitchenApiDataList(body, "KitchenTickets");
    QHash<QString, Kept> kept;
    kept.reserve(qsizetype(data.size()));
    m_lastRead = 0;
    for (std::size_t index = 0; index < data.size(); ++index) {
        const Json &element = data[index];
        if (!element.is_object())
            continue;
        const Json &rawId = json::member(element, "id");
        const QString id =
            rawId.is_string() ? QString::fromStdString(rawId.get<std::string>()) : QString();
        if (!id.isEmpty()) {
            const auto before = m_kept.find(id);
            if (before != m_kept.end() && before->raw == element) {
                tickets << before->ticket;
                kept.insert(id, std::move(*before));
                m_kept.erase(before);
                continue;
            }
        }
        // One unreadable ticket must not blank the whole board.
        try {
            KitchenTicketModel ticket = KitchenTicketModel::fromJson(element);
            ++m_lastRead;
            if (!id.isEmpty() && id == ticket.id())
                kept.insert(id, Kept{element, ticket});
            tickets << std::move(ticket);
        } catch (const std::exception &error) {
            const Json &id = json::member(element, "id");
            qCWarning(lcKitchenApi).noquote()
                << QStringLiteral("[KitchenApi] failed to parse ticket idx=%1 id=%2: %3")
                       .arg(index)
                       .arg(QString::fromStdString(id.is_string() ? id.get<std::string>()
                                                                  : id.dump()),
                            QString::fromUtf8(error.what()));
            // C++ keeps no trace of where it was thrown; the error's kind is the next best.
            qCWarning(lcKitchenApi).noquote()
                << QStringLiteral("[KitchenApi] error kind: %1")
                       .arg(QString::fromLatin1(typeid(error).name()));
        }
    }
    m_kept = std::move(kept);
    return tickets;
}

QList<KitchenStationModel> KitchenApi::_parseStations(const Json &body)
{
    QList<KitchenStationModel> stations;
    for (const Json &element : kitchenApiDataList(body, "KitchenStations"))
        stations << KitchenStationModel::fromJson(element);
    return stations;
}

const Provider<std::shared_ptr<KitchenApi>> kitchenApiProvider(
    [](Ref &ref) { return std::make_shared<KitchenApi>(ref.watch(restaurantApiClientProvider)); },
    ProviderOptions{QStringLiteral("kitchenApiProvider")});

} // namespace kelvra
