#include "data/repositories/customer_repository.h"

#include "data/api/failure_sentence.h"
#include "data/api/uncertain_outcome.h"
#include "data/local/cache_keys.h"
#include "data/local/daos/cache_dao.h"
#include "data/local/daos/sync_queue_dao.h"
#include "data/local/database/app_database.h"
#include "data/local/sync_queue_constants.h"
#include "data/models/record_format_exception.h"
#include "foundation/errors/exceptions.h"
#include "foundation/utils/clock.h"

#include <QtCore/QLoggingCategory>
#include <QtCore/QUuid>

#include <algorithm>
#include <stdexcept>

namespace kelvra {

Q_LOGGING_CATEGORY(lcCustomerRepository, "kelvra.CustomerRepository")

namespace {

const QString kCustomerOfflineIdPrefix = QString::fromLatin1(CustomerModel::kOfflineIdPrefix);

// A plain failure, whose text form is the sentence itself.
[[noreturn]] void customerFail(const QString &sentence)
{
    throw std::runtime_error(sentence.toStdString());
}

// How a failure reads after one of the fixed prefixes: a request failure by its message (the
// mapped sentence, the server's own when it sent one), anything else by its sentence.
QString customerFailureText(std::exception_ptr failure)
{
    return failureSentence(std::move(failure), {.request = RequestSentence::ownOrWhat});
}

// A write whose key is kept: its answer never came, cannot be read, or put it off (429).
bool customerWriteKeepsKey(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const RecordFormatException &) {
        return true;
    } catch (const CustomerWriteUncertainException &) {
        return true;
    } catch (...) {
        return keepsWriteKey(failure);
    }
}

[[noreturn]] void customerWriteFail(const QString &sentence, bool keepsKey)
{
    if (keepsKey)
        throw CustomerWriteUncertainException(sentence.toStdString());
    customerFail(sentence);
}

// The body's "message" when it is a text, else the failure's own message, else its text.
QString customerServerMessage(const RequestFailure &failure)
{
    if (failure.response() && failure.response()->body.is_object()) {
        const Json &message = json::member(failure.response()->body, "message");
        if (message.is_string())
            return json::textOf(message);
    }
    if (failure.message() && !failure.message()->isEmpty())
        return *failure.message();
    return QString::fromUtf8(failure.what());
}

// "data" when present and not null (then it must be an object), else the whole body.
const Json &customerUnwrap(const Json &body)
{
    const Json &data = json::member(body, "data");
    if (data.is_null())
        return body;
    if (!data.is_object())
        throw RecordFormatException(QStringLiteral("Customer answer: \"data\" is not an object"));
    return data;
}

std::optional<QString> duplicateCustomerMessage(const RequestFailure &failure)
{
    if (!failure.response() || !failure.response()->body.is_object())
        return std::nullopt;
    const Json &body = failure.response()->body;
    const Json &data = json::member(body, "data");
    const Json &inner = data.is_object() ? data : body;
    const auto names = [](const Json &object) {
        return !json::member(object, "existing_customer").is_null() ||
               !json::member(object, "duplicate_field").is_null();
    };
    const bool duplicate = names(inner) || names(body) ||
                           json::member(body, "error") == "duplicate" ||
                           json::member(body, "code") == "duplicate";
    if (!duplicate)
        return std::nullopt;
    const Json &message = json::member(body, "message");
    return message.is_string() ? json::textOf(message) : QStringLiteral("Customer already exists");
}

std::optional<QString> forbiddenFieldsMessage(const RequestFailure &failure)
{
    if (failure.status() != 403 || !failure.response()->body.is_object())
        return std::nullopt;
    const Json &message = json::member(failure.response()->body, "message");
    return message.is_string() ? json::textOf(message)
                               : QStringLiteral("You do not have permission to set these fields.");
}

// The server never answered: the create may or may not have reached it.
// Fields only the server keeps: a customer made on the device would lose them. Empty tags
// and no exemption are what a new customer has anyway.
bool customerHasProtectedFields(const NewCustomer &customer)
{
    return (customer.tags && !customer.tags->isEmpty()) || customer.taxExempt.value_or(false) ||
           customer.creditLimit.has_value();
}

bool customerCreateGotNoAnswer(const RequestFailure &failure)
{
    return !failure.response() && failure.kind() != FailureKind::Cancelled;
}

std::optional<QString> customerAddressLine(const std::optional<QString> &line)
{
    if (!line)
        return std::nullopt;
    const QString trimmed = line->trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

// The address object made from a free-text line: none when the line is blank.
std::optional<Json> customerAddressObject(const NewCustomer &customer)
{
    const std::optional<QString> line = customerAddressLine(customer.address);
    if (!line)
        return std::nullopt;
    Json address = Json::object();
    address["address1"] = line->toStdString();
    for (const auto &[key, value] :
         {std::pair{"first_name", &customer.firstName}, std::pair{"last_name", &customer.lastName},
          std::pair{"phone", &customer.phone}}) {
        if (value->has_value() && !(*value)->isEmpty())
            address[key] = (*value)->toStdString();
    }
    address["is_default"] = true;
    return address;
}

QList<CustomerModel> customersFromList(const Json &value, const char *where)
{
    QList<CustomerModel> out;
    if (value.is_null())
        return out;
    if (!value.is_array())
        throw RecordFormatException(QStringLiteral("%1: not a list").arg(QLatin1String(where)));
    for (const Json &element : value)
        out << CustomerModel::fromJson(element);
    return out;
}

// A present value must be a JSON integer.
std::optional<std::int64_t> customerMetaInteger(const Json &meta, std::string_view key)
{
    const Json &value = json::member(meta, key);
    if (value.is_null())
        return std::nullopt;
    if (!value.is_number_integer())
        throw RecordFormatException(QStringLiteral("Customer list: meta is not an integer"));
    return value.get<std::int64_t>();
}

// The search answer's hits: data (object) -> customers (list of objects).
const Json &customerSearchHits(const Json &body)
{
    static const Json none = Json::array();
    const Json &data = json::member(body, "data");
    if (!data.is_null() && !data.is_object())
        throw RecordFormatException(QStringLiteral("Customer search: \"data\" is not an object"));
    const Json &hits = json::member(data, "customers");
    if (hits.is_null())
        return none;
    if (!hits.is_array())
        throw RecordFormatException(QStringLiteral("Customer search: not a list"));
    for (const Json &hit : hits) {
        if (!hit.is_object())
            throw RecordFormatException(QStringLiteral("Customer search: a hit is no object"));
    }
    return hits;
}

} // namespace

CustomerSearchResult CustomerSearchResult::fromJson(const Json &hit)
{
    const Json &tier = json::member(hit, "loyalty_tier_name");
    return CustomerSearchResult{CustomerModel::fromJson(hit),
                                tier.is_string() ? std::optional<QString>(json::textOf(tier))
                                                 : std::nullopt};
}

CustomerRepository::CustomerRepository(std::shared_ptr<CustomersApi> api,
                                       std::shared_ptr<AppDatabase> database, OnlineCheck isOnline,
                                       Clock &clock)
    : m_api(std::move(api))
    , m_database(std::move(database))
    , m_isOnline(std::move(isOnline))
    , m_clock(clock)
{}

QString CustomerRepository::newCustomerRequestId()
{
    return kCustomerOfflineIdPrefix + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QString CustomerRepository::newRepaymentKey()
{
    return QStringLiteral("rpmt_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

bool CustomerRepository::isOnline() const
{
    return m_isOnline && m_isOnline();
}

void CustomerRepository::remember(const CustomerModel &customer, std::uint64_t generation)
{
    if (generation == m_generation)
        m_memory.insert(customer.id(), customer);
}

CustomerRepository::CachedCustomer CustomerRepository::cachedFrom(const CustomerModel &customer)
{
    return CachedCustomer{customer,
                          (customer.firstName().value_or(QString()) + QLatin1Char(' ') +
                           customer.lastName().value_or(QString()))
                              .toLower(),
                          customer.email().value_or(QString()).toLower()};
}

// ---- the "customers" entry -----------------------------------------------------------------

QCoro::Task<CustomerRepository::CachedCustomers> CustomerRepository::readCachedCustomers()
{
    // Copies: QCoro's co_return moves from a non-const lvalue, which would empty the member.
    if (m_cached)
        co_return CachedCustomers(m_cached);
    auto self = shared_from_this();
    const std::uint64_t generation = m_generation;
    auto load = loadCachedCustomers();
    CachedCustomers loaded = co_await std::move(load);
    // A write or a clear meanwhile knows better than what was read before it.
    if (generation == m_generation && !m_cached)
        m_cached = loaded;
    co_return m_cached ? CachedCustomers(m_cached) : loaded;
}

QCoro::Task<CustomerRepository::CachedCustomers> CustomerRepository::loadCachedCustomers()
{
    auto database = m_database;
    auto empty = std::make_shared<const QList<CachedCustomer>>();
    std::optional<QString> text;
    try {
        auto read = database->cacheDao().get(cache_keys::customers);
        text = co_await std::move(read);
    } catch (...) {
        qCWarning(lcCustomerRepository).noquote()
            << QStringLiteral("[CustomerRepository] Cache read failed: ") +
                   describe(std::current_exception());
        co_return empty;
    }
    if (!text)
        co_return empty;
    try {
        const Json parsed = json::parse(*text);
        if (!parsed.is_array())
            co_return empty;
        QList<CachedCustomer> customers;
        customers.reserve(qsizetype(parsed.size()));
        for (const Json &element : parsed)
            customers << cachedFrom(CustomerModel::fromJson(element));
        co_return std::make_shared<const QList<CachedCustomer>>(std::move(customers));
    } catch (...) {
        // One unreadable customer makes the whole entry read as empty.
        co_return empty;
    }
}

QCoro::Task<> CustomerRepository::writeCachedCustomers(QList<CachedCustomer> customers)
{
    const std::uint64_t generation = m_generation;
    Json array = Json::array();
    for (const CachedCustomer &cached : customers)
        array.push_back(cached.customer.toJson());
    auto database = m_database;
    auto write =
        database->cacheDao().set(cache_keys::customers, QString::fromUtf8(json::dump(array)));
    co_await std::move(write);
    if (generation == m_generation)
        m_cached = std::make_shared<const QList<CachedCustomer>>(std::move(customers));
}

QCoro::Task<> CustomerRepository::mergeIntoCache(QList<CustomerModel> customers,
                                                 std::uint64_t generation)
{
    auto self = shared_from_this();
    // One read-merge-write at a time: a page-1 listing finishing meanwhile cannot drop an
    // offline creation, nor the other way round.
    auto merge = m_cacheWrites.run([self, customers, generation]() -> QCoro::Task<> {
        if (generation != self->m_generation)
            co_return;
        try {
            auto read = self->readCachedCustomers();
            const CachedCustomers current = co_await std::move(read);
            if (generation != self->m_generation)
                co_return;
            QList<CachedCustomer> merged = *current;
            QHash<QString, qsizetype> positions;
            positions.reserve(merged.size());
            for (qsizetype i = 0; i < merged.size(); ++i)
                positions.insert(merged[i].customer.id(), i);
            for (const CustomerModel &customer : customers) {
                const auto at = positions.constFind(customer.id());
                if (at != positions.constEnd()) {
                    merged[*at] = cachedFrom(customer);
                } else {
                    positions.insert(customer.id(), merged.size());
                    merged << cachedFrom(customer);
                }
            }
            auto write = self->writeCachedCustomers(std::move(merged));
            co_await std::move(write);
        } catch (...) {
            qCWarning(lcCustomerRepository).noquote()
                << QStringLiteral("[CustomerRepository] Cache merge failed: ") +
                       describe(std::current_exception());
        }
    });
    co_await std::move(merge);
}

QCoro::Task<> CustomerRepository::replaceOfflineId(QString localId, QString serverId)
{
    if (localId.isEmpty() || serverId.isEmpty() || localId == serverId)
        co_return;
    auto self = shared_from_this();
    const std::uint64_t generation = m_generation;
    const auto held = m_memory.constFind(localId);
    if (held != m_memory.constEnd()) {
        const CustomerModel renamed = held->copyWith({.id = serverId});
        m_memory.remove(localId);
        if (!m_memory.contains(serverId))
            m_memory.insert(serverId, renamed);
    }
    auto rename = m_cacheWrites.run([self, localId, serverId, generation]() -> QCoro::Task<> {
        if (generation != self->m_generation)
            co_return;
        try {
            auto read = self->readCachedCustomers();
            const CachedCustomers current = co_await std::move(read);
            if (generation != self->m_generation)
                co_return;
            const bool known =
                std::any_of(current->begin(), current->end(),
                            [&](const CachedCustomer &c) { return c.customer.id() == localId; });
            if (!known)
                co_return;
            const bool serverHeld =
                std::any_of(current->begin(), current->end(),
                            [&](const CachedCustomer &c) { return c.customer.id() == serverId; });
            QList<CachedCustomer> renamed;
            renamed.reserve(current->size());
            for (const CachedCustomer &cached : *current) {
                if (cached.customer.id() != localId)
                    renamed << cached;
                else if (!serverHeld)
                    renamed << cachedFrom(cached.customer.copyWith({.id = serverId}));
            }
            auto write = self->writeCachedCustomers(std::move(renamed));
            co_await std::move(write);
        } catch (...) {
            qCWarning(lcCustomerRepository).noquote()
                << QStringLiteral("[CustomerRepository] Cache id replacement failed: ") +
                       describe(std::current_exception());
        }
    });
    co_await std::move(rename);
}

QCoro::Task<> CustomerRepository::clearCache()
{
    auto self = shared_from_this();
    ++m_generation;
    m_memory.clear();
    m_cached.reset();
    // After any merge already running, so the entry it writes is removed too.
    auto removal = m_cacheWrites.run([self]() -> QCoro::Task<> {
        try {
            auto remove = self->m_database->cacheDao().remove(cache_keys::customers);
            co_await std::move(remove);
        } catch (...) {
            qCWarning(lcCustomerRepository).noquote()
                << QStringLiteral("[CustomerRepository] Cache removal failed: ") +
                       describe(std::current_exception());
        }
        self->m_cached.reset();
    });
    co_await std::move(removal);
}

// ---- reading -------------------------------------------------------------------------------

QCoro::Task<CustomerListResult> CustomerRepository::getCustomers(int page, int perPage)
{
    auto self = shared_from_this();
    perPage = std::max(perPage, 1);
    const std::uint64_t generation = m_generation;

    if (!isOnline()) {
        auto read = readCachedCustomers();
        const CachedCustomers cached = co_await std::move(read);
        CustomerListResult result;
        const qsizetype from = qsizetype(perPage) * std::max(page - 1, 0);
        for (qsizetype i = from; i < cached->size() && i < from + perPage; ++i)
            result.customers << (*cached)[i].customer;
        result.total = cached->size();
        result.page = page;
        result.lastPage = std::max<std::int64_t>(1, (cached->size() + perPage - 1) / perPage);
        co_return result;
    }

    std::exception_ptr failure;
    try {
        auto request = m_api->getCustomers(page, perPage);
        const Json body = co_await std::move(request);
        CustomerListResult result;
        result.customers = customersFromList(json::member(body, "data"), "Customer list");
        const Json &meta = json::member(body, "meta");
        if (!meta.is_null() && !meta.is_object())
            throw RecordFormatException(QStringLiteral("Customer list: meta is not an object"));
        result.total = customerMetaInteger(meta, "total").value_or(result.customers.size());
        result.lastPage = customerMetaInteger(meta, "last_page").value_or(1);
        result.page = page;
        for (const CustomerModel &customer : result.customers)
            remember(customer, generation);
        if (page == 1) {
            auto merge = mergeIntoCache(result.customers, generation);
            co_await std::move(merge);
        }
        co_return result;
    } catch (...) {
        failure = std::current_exception();
    }

    if (page == 1) {
        auto read = readCachedCustomers();
        const CachedCustomers cached = co_await std::move(read);
        if (!cached->isEmpty()) {
            CustomerListResult result;
            for (qsizetype i = 0; i < cached->size() && i < perPage; ++i)
                result.customers << (*cached)[i].customer;
            result.total = cached->size();
            co_return result;
        }
    }
    customerFail(QStringLiteral("Failed to fetch customers: ") + customerFailureText(failure));
}

QCoro::Task<QList<CustomerModel>> CustomerRepository::localSearch(int limit, QString query)
{
    auto self = shared_from_this();
    auto read = readCachedCustomers();
    const CachedCustomers cached = co_await std::move(read);
    QList<CustomerModel> matches;
    const QString lowered = query.toLower();
    for (const CachedCustomer &entry : *cached) {
        if (matches.size() >= limit)
            break;
        const std::optional<QString> &phone = entry.customer.phone();
        if (entry.nameKey.contains(lowered) || entry.emailKey.contains(lowered) ||
            (phone && phone->contains(query)))
            matches << entry.customer;
    }
    co_return matches;
}

QCoro::Task<QList<CustomerModel>> CustomerRepository::searchCustomers(int limit, QString query)
{
    auto self = shared_from_this();
    if (!isOnline()) {
        auto local = localSearch(limit, query);
        co_return co_await std::move(local);
    }
    const std::uint64_t generation = m_generation;
    std::exception_ptr failure;
    try {
        auto request = m_api->searchCustomers(limit, query);
        const Json body = co_await std::move(request);
        QList<CustomerModel> hits;
        for (const Json &hit : customerSearchHits(body))
            hits << CustomerModel::fromJson(hit);
        for (const CustomerModel &customer : hits)
            remember(customer, generation);
        co_return hits;
    } catch (...) {
        failure = std::current_exception();
    }
    auto local = localSearch(limit, query);
    QList<CustomerModel> matches = co_await std::move(local);
    if (matches.isEmpty())
        customerFail(QStringLiteral("Failed to search customers: ") + customerFailureText(failure));
    co_return matches;
}

QCoro::Task<QList<CustomerSearchResult>> CustomerRepository::searchCustomerResults(QString query)
{
    auto self = shared_from_this();
    const auto wrap = [](const QList<CustomerModel> &customers) {
        QList<CustomerSearchResult> results;
        for (const CustomerModel &customer : customers)
            results << CustomerSearchResult{customer, std::nullopt};
        return results;
    };
    if (!isOnline()) {
        auto local = localSearch(kSearchResultsLimit, query);
        co_return wrap(co_await std::move(local));
    }
    const std::uint64_t generation = m_generation;
    std::exception_ptr failure;
    try {
        auto request = m_api->searchCustomers(kSearchResultsLimit, query);
        const Json body = co_await std::move(request);
        QList<CustomerSearchResult> hits;
        for (const Json &hit : customerSearchHits(body))
            hits << CustomerSearchResult::fromJson(hit);
        for (const CustomerSearchResult &hit : hits)
            remember(hit.customer, generation);
        co_return hits;
    } catch (...) {
        failure = std::current_exception();
    }
    auto local = localSearch(kSearchResultsLimit, query);
    const QList<CustomerModel> matches = co_await std::move(local);
    if (matches.isEmpty())
        customerFail(QStringLiteral("Failed to search customers: ") + customerFailureText(failure));
    co_return wrap(matches);
}

QCoro::Task<CustomerModel> CustomerRepository::getCustomer(QString id)
{
    auto self = shared_from_this();
    if (const auto held = m_memory.constFind(id); held != m_memory.constEnd())
        co_return CustomerModel(*held);
    const std::uint64_t generation = m_generation;
    auto read = readCachedCustomers();
    const CachedCustomers cached = co_await std::move(read);
    for (const CachedCustomer &entry : *cached) {
        if (entry.customer.id() == id) {
            remember(entry.customer, generation);
            co_return entry.customer;
        }
    }
    if (!isOnline())
        customerFail(QStringLiteral("Customer not found in cache and offline"));
    auto fetch = fetchCustomer(id, generation);
    co_return co_await std::move(fetch);
}

QCoro::Task<CustomerModel> CustomerRepository::refreshCustomer(QString id)
{
    auto self = shared_from_this();
    if (!isOnline()) {
        auto held = getCustomer(id);
        co_return co_await std::move(held);
    }
    auto fetch = fetchCustomer(id, m_generation);
    co_return co_await std::move(fetch);
}

QCoro::Task<CustomerModel> CustomerRepository::fetchCustomer(QString id, std::uint64_t generation)
{
    auto self = shared_from_this();
    const std::uint64_t writes = m_writes;
    std::exception_ptr failure;
    try {
        auto request = m_api->getCustomer(id);
        const Json body = co_await std::move(request);
        const CustomerModel customer = CustomerModel::fromJson(customerUnwrap(body));
        // A write answered meanwhile knows better than a read sent before it.
        if (writes == m_writes)
            remember(customer, generation);
        co_return customer;
    } catch (...) {
        failure = std::current_exception();
    }
    customerFail(QStringLiteral("Failed to fetch customer: ") + customerFailureText(failure));
}

// ---- creating and changing -----------------------------------------------------------------

QCoro::Task<CustomerModel> CustomerRepository::createCustomer(NewCustomer customer)
{
    auto self = shared_from_this();
    const std::uint64_t generation = m_generation;
    // One id for the whole creation: the POST's key, and the local id if it falls back.
    QString localId = customer.requestId && !customer.requestId->isEmpty() ? *customer.requestId
                                                                           : newCustomerRequestId();
    if (!CustomerModel::isOfflineId(localId))
        localId.prepend(kCustomerOfflineIdPrefix);
    // An earlier try of this creation already queued it; sending it again would make two.
    if (const auto held = m_memory.constFind(localId); held != m_memory.constEnd())
        co_return CustomerModel(*held);

    if (!isOnline()) {
        // A device copy keeps none of these; dropping them after "Created" would lose them.
        if (customerHasProtectedFields(customer))
            customerFail(QString::fromLatin1(kCustomerProtectedFieldsOffline));
        auto offline = createOffline(customer, localId, generation);
        co_return co_await std::move(offline);
    }

    CustomerWrite write;
    write.email = customer.email;
    write.firstName = customer.firstName;
    write.lastName = customer.lastName;
    write.phone = customer.phone;
    write.acceptsMarketing = customer.acceptsMarketing;
    write.note = customer.note;
    write.address = customerAddressObject(customer);
    write.customFields = customer.customFields;
    write.tags = customer.tags;
    write.taxExempt = customer.taxExempt;
    write.creditLimit = customer.creditLimit;
    write.elevatedToken = customer.elevatedToken;

    try {
        auto request = m_api->createCustomer(write, localId);
        const Json body = co_await std::move(request);
        const CustomerModel created = CustomerModel::fromJson(customerUnwrap(body));
        ++m_writes;
        remember(created, generation);
        co_return created;
    } catch (const RequestFailure &failure) {
        if (const auto duplicate = duplicateCustomerMessage(failure))
            throw DuplicateCustomerException(*duplicate);
        if (const auto forbidden = forbiddenFieldsMessage(failure))
            throw CustomerPermissionException(*forbidden);
        if (!customerCreateGotNoAnswer(failure))
            customerWriteFail(customerServerMessage(failure), keepsWriteKey(failure));
    } catch (...) {
        customerWriteFail(QStringLiteral("Failed to create customer: ") +
                              customerFailureText(std::current_exception()),
                          customerWriteKeepsKey(std::current_exception()));
    }
    // Only a creation that got no answer comes this far. The server may hold it with its
    // protected fields; a retry under the same id answers that one.
    if (customerHasProtectedFields(customer))
        customerWriteFail(QString::fromLatin1(kCustomerProtectedFieldsOffline), true);
    qCInfo(lcCustomerRepository).noquote()
        << QStringLiteral("[CustomerRepository] No answer to the creation; keeping it offline");
    NewCustomer offlineCustomer = customer;
    offlineCustomer.tags.reset();
    offlineCustomer.taxExempt.reset();
    offlineCustomer.creditLimit.reset();
    offlineCustomer.elevatedToken.reset();
    auto offline = createOffline(offlineCustomer, localId, generation);
    co_return co_await std::move(offline);
}

QCoro::Task<CustomerModel> CustomerRepository::createOffline(NewCustomer customer, QString localId,
                                                             std::uint64_t generation)
{
    auto self = shared_from_this();
    const std::optional<QString> line = customerAddressLine(customer.address);
    std::optional<CustomerAddress> defaultAddress;
    if (line) {
        defaultAddress = CustomerAddress(CustomerAddress::Fields{.firstName = customer.firstName,
                                                                 .lastName = customer.lastName,
                                                                 .address1 = line,
                                                                 .phone = customer.phone,
                                                                 .isDefault = true});
    }
    const CustomFieldValues customFields(customer.customFields);
    const QDateTime now = m_clock.now();
    const CustomerModel record(CustomerModel::Fields{
        .id = localId,
        .email = customer.email,
        .firstName = customer.firstName,
        .lastName = customer.lastName,
        .phone = customer.phone,
        .acceptsMarketing = customer.acceptsMarketing,
        .note = customer.note,
        .customFields = customFields,
        .defaultAddress = defaultAddress,
        .createdAt = now,
        .updatedAt = now,
    });

    Json payload = Json::object();
    payload["email"] = json::fromOptionalQString(customer.email);
    payload["first_name"] = json::fromOptionalQString(customer.firstName);
    payload["last_name"] = json::fromOptionalQString(customer.lastName);
    payload["phone"] = json::fromOptionalQString(customer.phone);
    payload["accepts_marketing"] = customer.acceptsMarketing;
    payload["note"] = json::fromOptionalQString(customer.note);
    payload["custom_fields"] = customFields.json();
    if (const std::optional<Json> address = customerAddressObject(customer))
        payload["addresses"] = *address;
    payload["local_id"] = localId.toStdString();

    // Queued first: a customer the outbox does not hold would never reach the server, so it
    // must not appear on the device either.
    auto enqueue = m_database->syncQueueDao().enqueue(
        sync_queue::entityCustomer, localId, sync_queue::operationCreate,
        QString::fromUtf8(json::dump(payload)), sync_queue::priorityCustomer);
    co_await std::move(enqueue);

    remember(record, generation);
    auto merge = mergeIntoCache({record}, generation);
    co_await std::move(merge);
    co_return record;
}

QCoro::Task<CustomerModel> CustomerRepository::updateCustomer(QString id, CustomerWrite customer)
{
    auto self = shared_from_this();
    const std::uint64_t generation = m_generation;
    std::optional<QString> forbidden;
    try {
        auto request = m_api->updateCustomer(id, customer);
        const Json body = co_await std::move(request);
        const CustomerModel updated = CustomerModel::fromJson(customerUnwrap(body));
        ++m_writes;
        if (generation == m_generation)
            m_memory.insert(id, updated);
        co_return updated;
    } catch (const RequestFailure &failure) {
        forbidden = forbiddenFieldsMessage(failure);
        if (!forbidden)
            throw;
    }
    throw CustomerPermissionException(*forbidden);
}

QCoro::Task<CustomerModel> CustomerRepository::addAddress(QString customerId, AddressWrite address,
                                                          std::optional<QString> requestId)
{
    auto self = shared_from_this();
    const std::uint64_t generation = m_generation;
    const QString key = requestId && !requestId->isEmpty()
                            ? *requestId
                            : QUuid::createUuid().toString(QUuid::WithoutBraces);
    CustomerAddress added;
    try {
        auto request = m_api->addCustomerAddress(customerId, address, key);
        const Json body = co_await std::move(request);
        added = CustomerAddress::fromJson(customerUnwrap(body));
    } catch (const RequestFailure &failure) {
        if (const auto forbidden = forbiddenFieldsMessage(failure))
            throw CustomerPermissionException(*forbidden);
        throw;
    }
    // The server's record: it knows which address is the default now, and what else moved.
    std::optional<CustomerModel> fetched;
    if (isOnline()) {
        try {
            auto fetch = fetchCustomer(customerId, generation);
            fetched = co_await std::move(fetch);
        } catch (...) {
            qCWarning(lcCustomerRepository).noquote()
                << QStringLiteral("[CustomerRepository] Re-read after an added address failed: ") +
                       describe(std::current_exception());
        }
    }
    if (fetched)
        co_return *fetched;
    auto read = getCustomer(customerId);
    const CustomerModel customer = co_await std::move(read);
    QList<CustomerAddress> addresses;
    for (const CustomerAddress &existing : customer.addresses()) {
        if (existing.id() != added.id())
            addresses << existing;
    }
    addresses << added;
    const CustomerModel updated = customer.copyWith(
        {.defaultAddress =
             added.isDefault() ? std::optional<CustomerAddress>(added) : customer.defaultAddress(),
         .addresses = addresses});
    ++m_writes;
    remember(updated, generation);
    co_return updated;
}

QCoro::Task<CustomerModel> CustomerRepository::afterAddressChange(QCoro::Task<Json> change,
                                                                  QString customerId)
{
    auto self = shared_from_this();
    const std::uint64_t generation = m_generation;
    try {
        co_await std::move(change);
    } catch (const RequestFailure &failure) {
        if (const auto forbidden = forbiddenFieldsMessage(failure))
            throw CustomerPermissionException(*forbidden);
        throw;
    }
    // Afresh from the server: neither the memory map nor the cache knows the change.
    auto fetch = fetchCustomer(customerId, generation);
    co_return co_await std::move(fetch);
}

QCoro::Task<CustomerModel> CustomerRepository::updateAddress(QString customerId, QString addressId,
                                                             AddressWrite address)
{
    auto task = afterAddressChange(m_api->updateCustomerAddress(customerId, addressId, address),
                                   customerId);
    co_return co_await std::move(task);
}

QCoro::Task<CustomerModel> CustomerRepository::deleteAddress(QString customerId, QString addressId)
{
    auto task = afterAddressChange(m_api->deleteCustomerAddress(customerId, addressId), customerId);
    co_return co_await std::move(task);
}

QCoro::Task<CustomerModel> CustomerRepository::setDefaultAddress(QString customerId,
                                                                 QString addressId)
{
    auto task =
        afterAddressChange(m_api->setDefaultCustomerAddress(customerId, addressId), customerId);
    co_return co_await std::move(task);
}

// ---- credit --------------------------------------------------------------------------------

bool CustomerRepository::keepsRequestId(std::exception_ptr failure)
{
    return failure && customerWriteKeepsKey(std::move(failure));
}

bool CustomerRepository::isTransientNetworkError(const RequestFailure &failure)
{
    switch (failure.kind()) {
    case FailureKind::ConnectionTimeout:
    case FailureKind::SendTimeout:
    case FailureKind::ReceiveTimeout:
    case FailureKind::ConnectionError:
        return true;
    case FailureKind::BadResponse: {
        const std::optional<int> status = failure.status();
        return status == 502 || status == 503 || status == 504;
    }
    default:
        return false;
    }
}

QString CustomerRepository::formatCreditDate(const QDate &date)
{
    return QStringLiteral("%1-%2-%3")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

QCoro::Task<CustomerCreditSummary> CustomerRepository::getCreditSummary(QString customerId)
{
    auto self = shared_from_this();
    if (CustomerModel::isOfflineId(customerId))
        customerFail(QStringLiteral(
            "Credit is not available for offline-created customers until they sync."));
    if (!isOnline())
        customerFail(QStringLiteral("Credit summary is only available while online"));
    std::exception_ptr failure;
    try {
        auto request = m_api->getCustomerCredit(customerId);
        const Json body = co_await std::move(request);
        co_return CustomerCreditSummary::fromJson(customerUnwrap(body));
    } catch (...) {
        failure = std::current_exception();
    }
    customerFail(QStringLiteral("Failed to fetch customer credit summary: ") +
                 customerFailureText(failure));
}

QCoro::Task<CustomerCreditRepaymentRecord> CustomerRepository::recordCreditRepayment(
    QString customerId, double amount, QString paymentMethod, std::optional<QString> reference,
    std::optional<QString> note, std::optional<QString> orderId,
    std::optional<QString> idempotencyKey)
{
    auto self = shared_from_this();
    // The server has no account for it yet: refused before any request.
    if (CustomerModel::isOfflineId(customerId))
        customerFail(QStringLiteral(
            "Credit is not available for offline-created customers until they sync."));
    if (!isOnline())
        customerFail(QStringLiteral("Credit repayment requires an online connection"));

    CreditRepaymentWrite repayment;
    repayment.idempotencyKey =
        idempotencyKey && !idempotencyKey->isEmpty() ? *idempotencyKey : newRepaymentKey();
    repayment.amount = amount;
    repayment.paymentMethod = paymentMethod;
    repayment.reference = reference;
    repayment.note = note;
    repayment.orderId = orderId;
    const QString prefix = QStringLiteral("Failed to record credit repayment: ");

    std::optional<Json> answer;
    try {
        auto first = m_api->createCreditRepayment(customerId, repayment);
        answer = co_await std::move(first);
    } catch (const RequestFailure &failure) {
        if (!isTransientNetworkError(failure))
            customerWriteFail(prefix + customerServerMessage(failure), keepsWriteKey(failure));
    } catch (...) {
        customerWriteFail(prefix + customerFailureText(std::current_exception()),
                          customerWriteKeepsKey(std::current_exception()));
    }
    if (!answer) {
        // The same key and body: the server records it once even if the first one landed.
        try {
            auto second = m_api->createCreditRepayment(customerId, repayment);
            answer = co_await std::move(second);
        } catch (const RequestFailure &failure) {
            customerWriteFail(prefix + customerServerMessage(failure), keepsWriteKey(failure));
        } catch (...) {
            customerWriteFail(prefix + customerFailureText(std::current_exception()),
                              customerWriteKeepsKey(std::current_exception()));
        }
    }
    try {
        co_return CustomerCreditRepaymentRecord::fromJson(customerUnwrap(*answer));
    } catch (...) {
        // Accepted, yet unreadable: the outcome is still not known for certain.
        customerWriteFail(prefix + customerFailureText(std::current_exception()), true);
    }
}

QCoro::Task<CustomerCreditStatement> CustomerRepository::getCreditStatement(QString customerId,
                                                                            QDate from, QDate to)
{
    auto self = shared_from_this();
    if (!isOnline())
        customerFail(QStringLiteral("Credit statement is only available while online"));
    std::exception_ptr failure;
    try {
        auto request = m_api->getCustomerCreditStatement(customerId, formatCreditDate(from),
                                                         formatCreditDate(to));
        const Json body = co_await std::move(request);
        co_return CustomerCreditStatement::fromJson(customerUnwrap(body));
    } catch (...) {
        failure = std::current_exception();
    }
    customerFail(QStringLiteral("Failed to fetch credit statement: ") +
                 customerFailureText(failure));
}

QCoro::Task<QByteArray> CustomerRepository::downloadCreditStatementPdf(QString customerId,
                                                                       QDate from, QDate to)
{
    auto self = shared_from_this();
    if (!isOnline())
        customerFail(QStringLiteral("Credit statement is only available while online"));
    std::exception_ptr failure;
    try {
        auto request = m_api->downloadCustomerCreditStatementPdf(customerId, formatCreditDate(from),
                                                                 formatCreditDate(to));
        co_return co_await std::move(request);
    } catch (...) {
        failure = std::current_exception();
    }
    customerFail(QStringLiteral("Failed to download credit statement PDF: ") +
                 customerFailureText(failure));
}

} // namespace kelvra
