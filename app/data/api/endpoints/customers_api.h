#pragma once
// The retail backend's customer calls: list, search, detail, create and update, addresses,
// recent orders and the credit account. Answers are the decoded bodies; an answer without a
// JSON object body fails (except a deletion, which gives an empty object). Failures are the
// client's RequestFailure.

#include "data/models/customer_address_write.h"
#include "foundation/state/provider.h"
#include "foundation/utils/json.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace kelvra {

class ApiClient;

// What a create or update sends. "Given" means present; an empty text is sent unchanged.
// A create always sends the marketing flag and the extra fields (false and {} when not
// given); an update sends them only when given, so an editor can send what it changed alone.
// Not an aggregate: a temporary of it inside a co_await would be destroyed twice (GCC 12).
struct CustomerWrite {
    CustomerWrite() {}

    std::optional<QString> email;
    std::optional<QString> firstName;
    std::optional<QString> lastName;
    std::optional<QString> phone;
    std::optional<bool> acceptsMarketing;
    std::optional<QString> note;
    // Create only: the address object, sent as "address".
    std::optional<Json> address;
    std::optional<Json> customFields;
    std::optional<QStringList> tags;
    std::optional<bool> taxExempt;
    std::optional<double> creditLimit;
    // A step-up token: sent as this one request's bearer token when not empty.
    std::optional<QString> elevatedToken;
};

// A credit repayment; the key goes in the body and as the "Idempotency-Key" header.
struct CreditRepaymentWrite {
    CreditRepaymentWrite() {}

    QString idempotencyKey;
    double amount = 0;
    QString paymentMethod;
    std::optional<QString> reference;
    std::optional<QString> note;
    std::optional<QString> orderId;
};

class CustomersApi {
public:
    explicit CustomersApi(std::shared_ptr<ApiClient> client);

    QCoro::Task<Json> getCustomers(int page, int perPage);
    QCoro::Task<Json> searchCustomers(int limit, QString query);
    QCoro::Task<Json> getCustomer(QString id);
    // `idempotencyKey`, when given, goes as the "Idempotency-Key" header: the id the customer
    // would be queued under offline, so a retry or the outbox replay is not a second customer.
    QCoro::Task<Json> createCustomer(CustomerWrite customer,
                                     std::optional<QString> idempotencyKey = std::nullopt);
    QCoro::Task<Json> updateCustomer(QString id, CustomerWrite customer);
    // Page 1 of 10.
    QCoro::Task<Json> getCustomerOrders(QString id);

    QCoro::Task<Json> addCustomerAddress(QString customerId, AddressWrite address,
                                         std::optional<QString> idempotencyKey = std::nullopt);
    QCoro::Task<Json> updateCustomerAddress(QString customerId, QString addressId,
                                            AddressWrite address);
    QCoro::Task<Json> deleteCustomerAddress(QString customerId, QString addressId);
    QCoro::Task<Json> setDefaultCustomerAddress(QString customerId, QString addressId);

    QCoro::Task<Json> getCustomerCredit(QString id);
    QCoro::Task<Json> createCreditRepayment(QString customerId, CreditRepaymentWrite repayment);
    // `from` and `to` go only when not empty; "format" is "json".
    QCoro::Task<Json> getCustomerCreditStatement(QString id, QString from, QString to);
    // The same statement as the server's PDF; an answer without a body gives no bytes.
    QCoro::Task<QByteArray> downloadCustomerCreditStatementPdf(QString id, QString from,
                                                               QString to);

    // The bodies in their key order, for the replay and tests.
    static Json createBody(const CustomerWrite &customer);
    // Only the given fields: what the server does not receive, it keeps.
    static Json updateBody(const CustomerWrite &customer);
    static Json addAddressBody(const AddressWrite &address);
    static Json updateAddressBody(const AddressWrite &address);
    static Json repaymentBody(const CreditRepaymentWrite &repayment);

private:
    std::shared_ptr<ApiClient> m_client;
};

extern const Provider<std::shared_ptr<CustomersApi>> customersApiProvider;

} // namespace kelvra
