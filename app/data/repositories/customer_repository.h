#pragma once
// The one way the program reads and changes retail customers. It chooses between the server,
// a memory map by id and the device's "customers" cache entry (read and written whole, one
// read-merge-write at a time, and kept decoded), creates customers while offline (a local
// record plus an outbox row the replay sends later), and runs the credit-account calls,
// which work online only.

#include "data/api/endpoints/customers_api.h"
#include "data/models/customer_model.h"
#include "data/repositories/customer_credit.h"
#include "foundation/utils/async/fifo_serializer.h"

#include <QtCore/QByteArray>
#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace kelvra {

class AppDatabase;
class Clock;
class RequestFailure;

struct CustomerListResult {
    QList<CustomerModel> customers;
    std::int64_t total = 0;
    int page = 1;
    std::int64_t lastPage = 1;
};

struct CustomerSearchResult {
    CustomerModel customer;
    std::optional<QString> loyaltyTierName;

    // The customer from the whole hit; the tier name only when it is a text.
    static CustomerSearchResult fromJson(const Json &hit);
    bool operator==(const CustomerSearchResult &) const = default;
};

// The server refused fields this staff member may not set (403). Screens show `message()`.
class CustomerPermissionException : public AppException {
public:
    explicit CustomerPermissionException(QString message)
        : AppException(std::move(message), QStringLiteral("FORBIDDEN"))
    {}
};

// The server already holds this customer. Screens show `message()`.
class DuplicateCustomerException : public AppException {
public:
    explicit DuplicateCustomerException(QString message)
        : AppException(std::move(message), QStringLiteral("DUPLICATE_CUSTOMER"))
    {}
};

// A creation or a repayment whose key must be kept: it may have happened (no answer, a
// time-out, a 408 or 5xx, after the repository's own retry where it has one, or an answer that
// cannot be read), or the server put it off (429). Its text reads like any plain failure's;
// the caller offers the same write again under the same key, never a new one.
class CustomerWriteUncertainException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A customer to create. Not an aggregate: a temporary of it inside a co_await would be
// destroyed twice (GCC 12).
struct NewCustomer {
    NewCustomer() {}

    std::optional<QString> email;
    std::optional<QString> firstName;
    std::optional<QString> lastName;
    std::optional<QString> phone;
    std::optional<QString> note;
    // One free-text address line; blank means none.
    std::optional<QString> address;
    bool acceptsMarketing = false;
    Json customFields = Json::object();
    // Sent by an online creation only.
    std::optional<QStringList> tags;
    std::optional<bool> taxExempt;
    std::optional<double> creditLimit;
    std::optional<QString> elevatedToken;
    // Made once per dialog (newCustomerRequestId) and passed on every try: the online
    // request's "Idempotency-Key" and the local id should it fall back to the outbox. None
    // makes one for this call.
    std::optional<QString> requestId;
};

inline constexpr const char *kCustomerProtectedFieldsOffline =
    "Connect to save tags, tax exemption or a credit limit.";

class CustomerRepository : public std::enable_shared_from_this<CustomerRepository> {
public:
    static constexpr int kSearchResultsLimit = 20;

    // Asked before every request (the connectivity service's combined test).
    using OnlineCheck = std::function<bool()>;

    CustomerRepository(std::shared_ptr<CustomersApi> api, std::shared_ptr<AppDatabase> database,
                       OnlineCheck isOnline, Clock &clock);

    // "offline_" + a random UUID: a creation's request id, made once per dialog.
    static QString newCustomerRequestId();
    // "rpmt_" + a random UUID: a repayment's key, made once per repayment dialog.
    static QString newRepaymentKey();

    QCoro::Task<CustomerListResult> getCustomers(int page, int perPage);
    QCoro::Task<QList<CustomerModel>> searchCustomers(int limit, QString query);
    QCoro::Task<QList<CustomerSearchResult>> searchCustomerResults(QString query);
    QCoro::Task<CustomerModel> getCustomer(QString id);
    // The server's copy while online (and remembered); offline as getCustomer.
    QCoro::Task<CustomerModel> refreshCustomer(QString id);
    // Tags, an exemption or a credit limit cannot be kept by a customer made on the device:
    // offline, or when the server's answer was lost, such a creation fails with
    // kCustomerProtectedFieldsOffline instead of being queued without them (uncertain when the
    // answer was lost: the server may hold it). A 408, 429, 5xx or unreadable answer throws
    // CustomerWriteUncertainException.
    QCoro::Task<CustomerModel> createCustomer(NewCustomer customer);
    // `customer.address` is not sent.
    QCoro::Task<CustomerModel> updateCustomer(QString id, CustomerWrite customer);
    // `requestId`: the "Idempotency-Key", made once per dialog; none makes one for this call.
    // Answers the customer read again from the server (the server decides which address is the
    // default); the remembered copy with the address added when that read fails.
    QCoro::Task<CustomerModel> addAddress(QString customerId, AddressWrite address,
                                          std::optional<QString> requestId = std::nullopt);
    QCoro::Task<CustomerModel> updateAddress(QString customerId, QString addressId,
                                             AddressWrite address);
    QCoro::Task<CustomerModel> deleteAddress(QString customerId, QString addressId);
    QCoro::Task<CustomerModel> setDefaultAddress(QString customerId, QString addressId);

    // Once the replay has the server's id for a customer made offline: the memory map and the
    // "customers" entry take it, so the customer later chosen for a sale names the server's.
    QCoro::Task<> replaceOfflineId(QString localId, QString serverId);

    // Empties the memory map and removes the "customers" entry; work started before it stores
    // nothing afterwards.
    QCoro::Task<> clearCache();

    // Credit, online only.
    QCoro::Task<CustomerCreditSummary> getCreditSummary(QString customerId);
    // `idempotencyKey`: made once per repayment dialog (newRepaymentKey) and reused on every
    // tap; none makes one for this call. A transient failure is retried once at once with the
    // same key and body. An uncertain outcome or a 429 throws CustomerWriteUncertainException.
    QCoro::Task<CustomerCreditRepaymentRecord>
    recordCreditRepayment(QString customerId, double amount, QString paymentMethod,
                          std::optional<QString> reference = std::nullopt,
                          std::optional<QString> note = std::nullopt,
                          std::optional<QString> orderId = std::nullopt,
                          std::optional<QString> idempotencyKey = std::nullopt);
    QCoro::Task<CustomerCreditStatement> getCreditStatement(QString customerId, QDate from,
                                                            QDate to);
    QCoro::Task<QByteArray> downloadCreditStatementPdf(QString customerId, QDate from, QDate to);

    // Whether a failed creation or repayment keeps its request id for the next attempt; after
    // any other failure (a duplicate, a refusal, a validation error) the next one is new.
    static bool keepsRequestId(std::exception_ptr failure);

    // Time-outs, a connection that could not be made, and 502/503/504.
    static bool isTransientNetworkError(const RequestFailure &failure);
    // "2025-03-01" from the date's own calendar fields.
    static QString formatCreditDate(const QDate &date);

private:
    struct CachedCustomer {
        CustomerModel customer;
        // Lower-cased once, when the entry is read or written, for the offline search.
        QString nameKey;
        QString emailKey;
    };
    using CachedCustomers = std::shared_ptr<const QList<CachedCustomer>>;

    bool isOnline() const;
    void remember(const CustomerModel &customer, std::uint64_t generation);
    QCoro::Task<CachedCustomers> readCachedCustomers();
    QCoro::Task<CachedCustomers> loadCachedCustomers();
    QCoro::Task<> mergeIntoCache(QList<CustomerModel> customers, std::uint64_t generation);
    QCoro::Task<> writeCachedCustomers(QList<CachedCustomer> customers);
    QCoro::Task<QList<CustomerModel>> localSearch(int limit, QString query);
    QCoro::Task<CustomerModel> fetchCustomer(QString id, std::uint64_t generation);
    QCoro::Task<CustomerModel> createOffline(NewCustomer customer, QString localId,
                                             std::uint64_t generation);
    QCoro::Task<CustomerModel> afterAddressChange(QCoro::Task<Json> change, QString customerId);

    static CachedCustomer cachedFrom(const CustomerModel &customer);

    std::shared_ptr<CustomersApi> m_api;
    std::shared_ptr<AppDatabase> m_database;
    OnlineCheck m_isOnline;
    Clock &m_clock;

    QHash<QString, CustomerModel> m_memory;
    // The decoded "customers" entry once read; none until then and after a clear.
    CachedCustomers m_cached;
    FifoSerializer m_cacheWrites;
    // Bumped by clearCache: work started under an older value stores nothing.
    std::uint64_t m_generation = 0;
    // Bumped by every write the memory map takes: a read sent before it remembers nothing.
    std::uint64_t m_writes = 0;
};

} // namespace kelvra
