#include "services/restaurant_offline/restaurant_offline_sales.h"

#include "data/api/api_client.h"
#include "data/api/interceptors/request_log.h"
#include "data/api/request_failure.h"
#include "data/api/request_options.h"
#include "data/local/cache_keys.h"
#include "data/local/daos/cache_dao.h"
#include "data/local/database/app_database.h"
#include "foundation/utils/async/thread_pool_run.h"
#include "foundation/utils/clock.h"

#include <QtCore/QSet>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

const QString kRestaurantOfflineConfigPath = u"/api/v1/offline-sales/config"_s;

// Words of a member name that mark a credential. The prepared context stays on the device for
// a day and outlives sign-out, so no token the server may have put into the answer is kept.
const QSet<QString> &restaurantOfflineSecretWords()
{
    static const QSet<QString> words{u"token"_s,    u"tokens"_s,        u"secret"_s,
                                     u"password"_s, u"authorization"_s, u"bearer"_s,
                                     u"pin"_s,      u"credential"_s,    u"credentials"_s};
    return words;
}

bool isRestaurantOfflineSecretKey(const QString &key)
{
    const QStringList words = RequestLog::keyWords(key);
    return std::any_of(words.begin(), words.end(), [](const QString &word) {
        return restaurantOfflineSecretWords().contains(word);
    });
}

// `value` without the members whose names mark a credential, at any depth.
Json restaurantOfflineWithoutSecrets(const Json &value)
{
    if (value.is_object()) {
        Json out = Json::object();
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (!isRestaurantOfflineSecretKey(QString::fromStdString(it.key())))
                out[it.key()] = restaurantOfflineWithoutSecrets(it.value());
        }
        return out;
    }
    if (value.is_array()) {
        Json out = Json::array();
        for (const Json &element : value)
            out.push_back(restaurantOfflineWithoutSecrets(element));
        return out;
    }
    return value;
}

bool isRestaurantOfflineText(const Json &value, const QString &expected)
{
    return value.is_string() && json::textOf(value) == expected;
}

// A stored text member: none for null or a missing member, else its text form.
std::optional<QString> restaurantOfflineOptionalText(const Json &value)
{
    if (value.is_null())
        return std::nullopt;
    return json::textOf(value);
}

} // namespace

RestaurantOfflineSales::RestaurantOfflineSales(RestaurantOfflineSalesSetup setup, Clock &clock)
    : m_setup(std::move(setup))
    , m_clock(clock)
{}

RestaurantOfflineSales::~RestaurantOfflineSales() = default;

QString RestaurantOfflineSales::contextKey() const
{
    return cache_keys::restaurantOfflineContext(m_setup.restaurantId, m_setup.staffScope);
}

QString RestaurantOfflineSales::recordPrefix() const
{
    return cache_keys::restaurantOfflineSalePrefix + m_setup.restaurantId + u'_';
}

QString RestaurantOfflineSales::recordKey(const QString &orderId) const
{
    return cache_keys::restaurantOfflineSale(m_setup.restaurantId, orderId);
}

void RestaurantOfflineSales::guard() const
{
    if (m_setup.restaurantId.isEmpty() || m_setup.staffScope.isEmpty() || !m_setup.scopeCheck ||
        !m_setup.scopeCheck())
        throw RestaurantOfflineStateError(u"Select the original restaurant and staff session."_s);
}

QDateTime RestaurantOfflineSales::now() const
{
    return m_clock.now();
}

void RestaurantOfflineSales::bumpRevision() const
{
    if (m_setup.revisionBump)
        m_setup.revisionBump();
}

QCoro::Task<RequestOptions> RestaurantOfflineSales::options(std::optional<QString> terminalId)
{
    const std::shared_ptr<RestaurantOfflineSales> self = shared_from_this();
    std::optional<QString> token;
    if (m_setup.tokenSource) {
        auto asking = m_setup.tokenSource();
        token = co_await std::move(asking);
    }
    guard();
    if (!token || token->isEmpty())
        throw RestaurantOfflineStateError(u"Sign in online before synchronizing offline cash."_s);
    RequestOptions options;
    options.headers.insert("X-Restaurant-Id", m_setup.restaurantId.toUtf8());
    options.headers.insert("Authorization", "Bearer " + token->toUtf8());
    if (terminalId)
        options.headers.insert("X-Cash-Terminal-Id", terminalId->toUtf8());
    co_return options;
}

QCoro::Task<Json> RestaurantOfflineSales::prepare(std::optional<QString> terminalId)
{
    const std::shared_ptr<RestaurantOfflineSales> self = shared_from_this();
    guard();
    const int generation = m_preparationGeneration.load();
    auto building = options(terminalId);
    RequestOptions requestOptions = co_await std::move(building);
    ApiClient::QueryParameters query;
    if (terminalId)
        query.append({u"terminal_id"_s, *terminalId});
    auto fetching = m_setup.client->get(kRestaurantOfflineConfigPath, std::move(query),
                                        std::move(requestOptions));
    const HttpResponse response = co_await std::move(fetching);
    guard();

    const Json &data = json::member(response.body, "data");
    if (!data.is_object() ||
        !isRestaurantOfflineText(json::member(data, "restaurant_id"), m_setup.restaurantId) ||
        !json::member(data, "pricing").is_object() || !json::member(data, "currency").is_string() ||
        !json::member(data, "items").is_array())
        throw FormatException(u"Invalid offline preparation response."_s);

    if (json::member(data, "offline_capture_allowed") != Json(true) ||
        !json::member(data, "session_id").is_string()) {
        if (m_preparationGeneration.load() == generation) {
            auto invalidating = invalidatePreparation();
            co_await std::move(invalidating);
        }
        throw RestaurantOfflineStateError(
            u"Open the assigned cash drawer session to enable offline cash."_s);
    }

    const QString changed = u"Offline setup changed while refreshing. Refresh again."_s;
    if (m_preparationGeneration.load() != generation)
        throw RestaurantOfflineStateError(changed);
    std::optional<QString> currentTerminal;
    if (m_setup.terminalSource) {
        auto reading = m_setup.terminalSource();
        currentTerminal = co_await std::move(reading);
    }
    if (currentTerminal != terminalId)
        throw RestaurantOfflineStateError(changed);
    guard();

    Json context = restaurantOfflineWithoutSecrets(data);
    context["restaurant_id"] = m_setup.restaurantId.toStdString();
    context["staff_id"] = m_setup.staffScope.toStdString();
    context["terminal_id"] = json::fromOptionalQString(terminalId);
    context["prepared_at"] = now().toUTC().toString(Qt::ISODateWithMs).toStdString();

    const QString key = contextKey();
    const QString text = QString::fromUtf8(json::dump(context));
    const QDateTime stamped = now();
    // The scope is checked as the write is handed to the worker: whatever a later session
    // change or invalidation does to the database is queued behind it. The generation is read
    // again on the worker, so an invalidation that overtook the hand-over stops the write.
    guard();
    auto writing = m_setup.database->transaction(
        [this, generation, key, text, stamped, changed](SqliteConnection &connection) {
            if (m_preparationGeneration.load() != generation)
                throw RestaurantOfflineStateError(changed);
            CacheDao::set(connection, key, text, std::nullopt, stamped);
        });
    co_await std::move(writing);
    bumpRevision();
    co_return context;
}

QCoro::Task<std::optional<Json>> RestaurantOfflineSales::preparedContext()
{
    const std::shared_ptr<RestaurantOfflineSales> self = shared_from_this();
    guard();
    auto reading = m_setup.database->cacheDao().get(contextKey());
    const std::optional<QString> text = co_await std::move(reading);
    if (!text)
        co_return std::nullopt;
    Json context = json::parse(*text);
    if (context.is_discarded() || !context.is_object())
        throw FormatException(u"Invalid stored offline preparation."_s);
    co_return context;
}

QCoro::Task<Json> RestaurantOfflineSales::requirePreparedContext(std::optional<QString> currency,
                                                                 std::optional<QString> sessionId)
{
    const std::shared_ptr<RestaurantOfflineSales> self = shared_from_this();
    auto reading = preparedContext();
    const std::optional<Json> stored = co_await std::move(reading);
    if (!stored)
        throw RestaurantOfflineStateError(
            u"Connect online and open the assigned cash drawer to enable offline cash."_s);
    const Json &context = *stored;

    const QDateTime preparedAt = QDateTime::fromString(
        json::textOf(json::member(context, "prepared_at")), Qt::ISODateWithMs);
    const qint64 age = preparedAt.isValid() ? preparedAt.msecsTo(now()) : -1;
    if (age < 0 || age >= kPreparationLifetimeSeconds * 1000)
        throw RestaurantOfflineStateError(u"Offline data has expired. Reconnect to refresh it."_s);

    const Json &sessionMember = json::member(context, "session_id");
    if (json::member(context, "offline_capture_allowed") != Json(true) ||
        !sessionMember.is_string() ||
        (currency && !isRestaurantOfflineText(json::member(context, "currency"), *currency)) ||
        (sessionId && json::textOf(sessionMember) != *sessionId))
        throw RestaurantOfflineStateError(
            u"Currency or cash drawer changed. Reconnect to refresh offline data."_s);

    std::optional<QString> currentTerminal;
    if (m_setup.terminalSource) {
        auto asking = m_setup.terminalSource();
        currentTerminal = co_await std::move(asking);
    }
    if (currentTerminal != restaurantOfflineOptionalText(json::member(context, "terminal_id")))
        throw RestaurantOfflineStateError(
            u"Terminal assignment changed. Reconnect to refresh offline data."_s);
    guard();
    co_return Json(context);
}

QCoro::Task<> RestaurantOfflineSales::invalidatePreparation()
{
    const std::shared_ptr<RestaurantOfflineSales> self = shared_from_this();
    guard();
    ++m_preparationGeneration;
    auto removing = m_setup.database->cacheDao().remove(contextKey());
    co_await std::move(removing);
    bumpRevision();
}

QCoro::Task<QList<Json>> RestaurantOfflineSales::jobs()
{
    const std::shared_ptr<RestaurantOfflineSales> self = shared_from_this();
    guard();
    const std::shared_ptr<AppDatabase> database = m_setup.database;
    auto reading = database->cacheDao().entriesWithPrefix(recordPrefix());
    QMap<QString, QString> entries = co_await std::move(reading);
    // A year's journal is megabytes of JSON (each record keeps its context): it is decoded on
    // the pool, and a record whose stored text has not changed since the last read is reused.
    const std::shared_ptr<RestaurantOfflineJournalMemo> memo = m_journalMemo;
    auto decoding = runInThreadPool([memo, entries = std::move(entries)]() {
        const std::lock_guard<std::mutex> lock(memo->mutex);
        QHash<QString, RestaurantOfflineJournalMemo::Entry> decoded;
        decoded.reserve(entries.size());
        bool changed = entries.size() != memo->entries.size();
        for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
            const auto known = memo->entries.find(it.key());
            if (known != memo->entries.end() && known->text == it.value()) {
                // The old memo is replaced below: its entry moves rather than copies.
                decoded.insert(it.key(), std::move(*known));
                continue;
            }
            changed = true;
            Json record = Json::parse(it.value().toStdString());
            if (!record.is_object() || !record.contains("created_at") ||
                !record["created_at"].is_string())
                throw FormatException(u"Invalid offline sale record."_s);
            decoded.insert(it.key(), {it.value(), std::move(record)});
        }
        memo->entries = std::move(decoded);
        if (!changed && !memo->answers.isEmpty())
            return memo->answers.constLast();

        // ISO-8601 texts in UTC compare as text; a stable sort keeps equal stamps in key order.
        QStringList order = entries.keys();
        const auto stampOf = [memo](const QString &key) -> const std::string & {
            return memo->entries.find(key)->record["created_at"].get_ref<const std::string &>();
        };
        std::stable_sort(
            order.begin(), order.end(),
            [&stampOf](const QString &a, const QString &b) { return stampOf(a) > stampOf(b); });
        QList<Json> records;
        records.reserve(order.size());
        for (const QString &key : order)
            records.append(memo->entries.find(key)->record);
        memo->answers.append(std::move(records));
        while (memo->answers.size() > 2)
            memo->answers.removeFirst();
        return memo->answers.constLast();
    });
    co_return co_await std::move(decoding);
}

QString restaurantOfflineFailureMessage(std::exception_ptr failure)
{
    if (!failure)
        return {};
    try {
        std::rethrow_exception(failure);
    } catch (const RequestFailure &request) {
        if (request.response()) {
            const Json &message = json::member(request.response()->body, "message");
            if (message.is_string())
                return json::textOf(message);
        }
        if (const std::optional<QString> said = requestFailureMessage(request))
            return *said;
        return describe(failure);
    } catch (const AppException &error) {
        // The state errors' sentences (and the error family's) as they are shown.
        return error.message();
    } catch (const FormatException &error) {
        return error.message();
    } catch (...) {
        return describe(failure);
    }
}

} // namespace kelvra
