#include "features/customers/state/customer_detail_controller.h"

#include "data/api/endpoints/customers_api.h"
#include "data/api/endpoints/pos_api.h"
#include "data/models/order_custom_field_model.h"
#include "data/repositories/customer_repository.h"
#include "data/repositories/loyalty_repository.h"
#include "features/customers/state/customer_changes_provider.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/format/formatting.h"
#include "foundation/utils/text_utils.h"
#include "session/entries/customer_repository_provider.h"

#include <QtCore/QSet>

#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

const QString kCustomerDetailNone = u"\u2014"_s;

// The read, or none when it fails: no dependent read may fail the page.
template<typename T>
QCoro::Task<std::optional<T>> customerDetailOrNone(std::function<QCoro::Task<T>()> read)
{
    try {
        auto task = read();
        T value = co_await std::move(task);
        co_return std::optional<T>(std::move(value));
    } catch (...) {
        co_return std::nullopt;
    }
}

// Every object of "data" that reads as an order; the others are skipped.
QList<OrderModel> customerDetailOrdersOf(const Json &answer)
{
    QList<OrderModel> orders;
    const Json &data = json::member(answer, "data");
    if (!data.is_array())
        return orders;
    for (const Json &element : data) {
        if (!element.is_object())
            continue;
        try {
            orders << OrderModel::fromJson(element);
        } catch (const std::exception &) {
        }
    }
    return orders;
}

QString customerDetailText(const std::optional<QString> &text)
{
    return hasText(text) ? *text : kCustomerDetailNone;
}

QString customFieldValueText(const Json &value)
{
    if (value.is_null())
        return kCustomerDetailNone;
    const QString text = json::textOf(value);
    return text.isEmpty() ? kCustomerDetailNone : text;
}

} // namespace

// ---- the load ----------------------------------------------------------------------------

CustomerDetailController::CustomerDetailController(ProviderContainer &container, QString customerId)
    : m_container(container)
    , m_customerId(std::move(customerId))
{
    m_changes = m_container.listen(customerChangesProvider,
                                   [this](const CustomerChange *, const CustomerChange &change) {
                                       if (change.customerId == m_customerId)
                                           takeChange(change.customer, change.creditMoved);
                                   });
}

CustomerDetailController::~CustomerDetailController()
{
    m_changes.close();
    m_tasks.end();
}

void CustomerDetailController::takeChange(const std::optional<CustomerModel> &customer,
                                          bool creditMoved)
{
    if (m_running) {
        if (customer)
            m_changedDuringLoad = customer;
        m_creditMovedDuringLoad = m_creditMovedDuringLoad || creditMoved;
        return;
    }
    // Before the first load there is nothing shown to correct: that load reads it.
    if (!m_state.customer)
        return;
    if (customer) {
        m_state.customer = customer;
        ++m_state.revision;
        changed();
    }
    if (creditMoved)
        m_tasks.start(readCreditAgain(), u"[Customers] detail credit"_s);
}

QCoro::Task<> CustomerDetailController::readCreditAgain()
{
    const std::weak_ptr<bool> alive = m_alive;
    const quint64 read = ++m_creditReads;
    const QString id = m_customerId;
    const std::shared_ptr<CustomerRepository> customers =
        m_container.read(customerRepositoryProvider);
    auto reading = customerDetailOrNone<CustomerCreditSummary>(
        [customers, id] { return customers->getCreditSummary(id); });
    std::optional<CustomerCreditSummary> credit = co_await std::move(reading);
    if (alive.expired() || read != m_creditReads || m_running)
        co_return;
    // Absent when it cannot be read: the card never shows figures the server no longer holds.
    m_state.credit = std::move(credit);
    ++m_state.revision;
    changed();
}

void CustomerDetailController::start()
{
    begin(CustomerRead::remembered);
}

void CustomerDetailController::reload()
{
    begin(CustomerRead::server);
}

void CustomerDetailController::begin(CustomerRead read)
{
    if (m_running)
        return;
    m_running = true;
    m_tasks.start(load(read), u"[Customers] detail load"_s);
}

QCoro::Task<> CustomerDetailController::load(CustomerRead read)
{
    const std::weak_ptr<bool> alive = m_alive;
    // A credit read still running is older than this load's.
    ++m_creditReads;
    m_changedDuringLoad.reset();
    m_creditMovedDuringLoad = false;
    m_state.isLoading = true;
    m_state.error.reset();
    changed();

    const QString id = m_customerId;
    const std::shared_ptr<CustomerRepository> customers =
        m_container.read(customerRepositoryProvider);
    std::optional<CustomerModel> customer;
    QString failure;
    try {
        auto task = read == CustomerRead::server ? customers->refreshCustomer(id)
                                                 : customers->getCustomer(id);
        customer = co_await std::move(task);
    } catch (...) {
        failure = failureTextForm(std::current_exception());
    }
    if (alive.expired())
        co_return;
    if (!customer) {
        m_running = false;
        m_state.isLoading = false;
        m_state.error = failure;
        m_changedDuringLoad.reset();
        m_creditMovedDuringLoad = false;
        changed();
        co_return;
    }

    // Started together: each runs from its first step before the next is made.
    const std::shared_ptr<CustomersApi> customersApi = m_container.read(customersApiProvider);
    const std::shared_ptr<LoyaltyRepository> loyalty = m_container.read(loyaltyRepositoryProvider);
    const std::shared_ptr<PosApi> pos = m_container.read(posApiProvider);
    auto credit = customerDetailOrNone<CustomerCreditSummary>(
        [customers, id] { return customers->getCreditSummary(id); });
    auto orders = customerDetailOrNone<QList<OrderModel>>(
        [customersApi, id]() -> QCoro::Task<QList<OrderModel>> {
            auto request = customersApi->getCustomerOrders(id);
            const Json answer = co_await std::move(request);
            co_return customerDetailOrdersOf(answer);
        });
    auto account =
        customerDetailOrNone<LoyaltyAccount>([loyalty, id] { return loyalty->getAccount(id); });
    auto transactions = customerDetailOrNone<QList<LoyaltyTransaction>>(
        [loyalty, id] { return loyalty->getTransactions(id); });
    auto fields = customerDetailOrNone<QList<OrderCustomFieldModel>>(
        [pos]() -> QCoro::Task<QList<OrderCustomFieldModel>> {
            auto request = pos->getCustomerFields();
            const Json answer = co_await std::move(request);
            co_return customerFieldsFromAnswer(answer);
        });
    std::optional<CustomerCreditSummary> creditRead = co_await std::move(credit);
    std::optional<QList<OrderModel>> ordersRead = co_await std::move(orders);
    std::optional<LoyaltyAccount> accountRead = co_await std::move(account);
    std::optional<QList<LoyaltyTransaction>> transactionsRead = co_await std::move(transactions);
    std::optional<QList<OrderCustomFieldModel>> fieldsRead = co_await std::move(fields);
    if (alive.expired())
        co_return;

    m_running = false;
    // A write answered during the load knows better than what the load read before it.
    m_state.customer = m_changedDuringLoad ? std::move(m_changedDuringLoad) : std::move(customer);
    m_changedDuringLoad.reset();
    m_state.credit = std::move(creditRead);
    m_state.orders = ordersRead.value_or(QList<OrderModel>());
    m_state.loyaltyAccount = std::move(accountRead);
    m_state.loyaltyTransactions = transactionsRead.value_or(QList<LoyaltyTransaction>());
    m_state.fieldDefinitions = fieldsRead.value_or(QList<OrderCustomFieldModel>());
    m_state.isLoading = false;
    ++m_state.revision;
    changed();
    if (std::exchange(m_creditMovedDuringLoad, false))
        m_tasks.start(readCreditAgain(), u"[Customers] detail credit"_s);
}

void CustomerDetailController::changed()
{
    if (m_onChanged)
        m_onChanged();
}

// ---- what the page shows ------------------------------------------------------------------

QString customerDetailCurrency(const AuthState &auth)
{
    if (auth.selectedStore() && hasText(auth.selectedStore()->currency()))
        return *auth.selectedStore()->currency();
    return QString::fromLatin1(kDefaultCurrency);
}

QString customerDetailMoney(double amount, const QString &currency)
{
    return formatMoney(amount, currency);
}

std::function<QString(double)> customerOrderMoneyFormat(const QString &currency)
{
    const QString code = currency.isEmpty() ? QString::fromLatin1(kDefaultCurrency) : currency;
    return [code](double amount) {
        return code + u' ' + formatAmountSeparated(amount, u","_s, u"."_s);
    };
}

QString customerDetailPoints(qint64 points)
{
    QString digits = QString::number(points < 0 ? -points : points);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, u',');
    return points < 0 ? u'-' + digits : digits;
}

QString customerMemberSince(const QDateTime &createdAt)
{
    const QDate day = createdAt.date();
    return u"%1-%2-%3"_s.arg(day.year())
        .arg(day.month(), 2, 10, QChar(u'0'))
        .arg(day.day(), 2, 10, QChar(u'0'));
}

QList<CustomerDetailRow> customerProfileRows(const CustomerModel &customer)
{
    QList<CustomerDetailRow> rows{
        {u"Name"_s, customer.fullName()},
        {u"Email"_s, customerDetailText(customer.email())},
        {u"Phone"_s, customerDetailText(customer.phone())},
        {u"Marketing"_s, customer.acceptsMarketing() ? u"Subscribed"_s : u"Not subscribed"_s},
    };
    if (customer.taxExempt())
        rows.append({u"Tax"_s, u"Exempt"_s});
    if (hasText(customer.note()))
        rows.append({u"Note"_s, *customer.note()});
    return rows;
}

QString customFieldLabelFromKey(const QString &key)
{
    QStringList words;
    for (const QString &part : key.split(u'_', Qt::SkipEmptyParts))
        words << part.left(1).toUpper() + part.mid(1);
    return words.join(u' ');
}

QList<CustomerDetailRow> customerCustomFieldRows(const QList<OrderCustomFieldModel> &definitions,
                                                 const CustomFieldValues &values)
{
    QList<CustomerDetailRow> rows;
    QSet<QString> defined;
    for (const OrderCustomFieldModel &definition : definitions) {
        defined.insert(definition.key());
        rows.append({definition.label(), customFieldValueText(values.value(definition.key()))});
    }
    for (const auto &[key, value] : values.json().items()) {
        const QString name = QString::fromStdString(key);
        if (!defined.contains(name))
            rows.append({customFieldLabelFromKey(name), customFieldValueText(value)});
    }
    return rows;
}

CustomerAddressLines customerAddressLines(const CustomerAddress &address)
{
    QStringList lines = address.formattedAddress().split(u'\n');
    if (lines.isEmpty() || lines.first().isEmpty())
        return {u"Address"_s, {}};
    const QString first = lines.takeFirst();
    return {first, lines};
}

QList<CustomerDetailRow> customerLifetimeRows(const CustomerModel &customer,
                                              const QString &currency)
{
    QList<CustomerDetailRow> rows{
        {u"Orders"_s, QString::number(customer.ordersCount())},
        {u"Total spent"_s, formatMoneyCents(customer.totalSpentCents().value_or(0), currency)},
    };
    if (customer.createdAt())
        rows.append({u"Member since"_s, customerMemberSince(*customer.createdAt())});
    return rows;
}

QList<CustomerDetailRow> customerLoyaltyRows(const LoyaltyAccount &account)
{
    QList<CustomerDetailRow> rows{{u"Available"_s, customerDetailPoints(account.availablePoints),
                                   account.availablePoints > 0}};
    if (account.pendingPoints > 0)
        rows.append({u"Pending"_s, customerDetailPoints(account.pendingPoints)});
    rows.append({u"Lifetime"_s, customerDetailPoints(account.lifetimePoints)});
    if (account.redeemedPoints > 0)
        rows.append({u"Redeemed"_s, customerDetailPoints(account.redeemedPoints)});
    if (account.enrolledAt)
        rows.append({u"Enrolled"_s, formatDate(account.enrolledAt->toLocalTime().date())});
    if (account.lastActivityAt)
        rows.append({u"Last activity"_s, formatDate(account.lastActivityAt->toLocalTime().date())});
    return rows;
}

QString customerLoyaltyTierBadge(const LoyaltyAccount &account)
{
    return account.tier ? account.tier->name.toUpper() : QString();
}

QList<CustomerDetailRow> customerCreditRows(const CustomerCreditSummary &credit,
                                            const QString &currency)
{
    return {
        {u"Limit"_s, customerDetailMoney(credit.creditLimit(), currency)},
        {u"Used"_s, customerDetailMoney(credit.creditUsed(), currency),
         toCents(credit.creditUsed()) > 0},
        {u"Available"_s, customerDetailMoney(credit.availableCredit(), currency)},
    };
}

QString loyaltyTransactionTitle(const LoyaltyTransaction &transaction)
{
    if (hasText(transaction.description))
        return *transaction.description;
    const QString &type = transaction.type;
    if (type == u"earn"_s)
        return u"Earned"_s;
    if (type == u"redeem"_s)
        return u"Redeemed"_s;
    if (type == u"adjust"_s)
        return u"Adjustment"_s;
    if (type == u"expire"_s)
        return u"Expired"_s;
    if (type == u"refund"_s)
        return u"Refunded"_s;
    if (type == u"referral"_s)
        return u"Referral"_s;
    if (type.isEmpty())
        return u"Activity"_s;
    return type.left(1).toUpper() + type.mid(1);
}

LoyaltyTransactionIcon loyaltyTransactionIcon(const QString &type)
{
    if (type == u"earn"_s || type == u"referral"_s)
        return LoyaltyTransactionIcon::plusCircle;
    if (type == u"redeem"_s)
        return LoyaltyTransactionIcon::gift;
    if (type == u"expire"_s)
        return LoyaltyTransactionIcon::hourglass;
    if (type == u"refund"_s)
        return LoyaltyTransactionIcon::undo;
    if (type == u"adjust"_s)
        return LoyaltyTransactionIcon::sliders;
    return LoyaltyTransactionIcon::star;
}

QString loyaltyTransactionSubtitle(const LoyaltyTransaction &transaction)
{
    QStringList parts;
    if (transaction.createdAt)
        parts << formatDateTime(transaction.createdAt->toLocalTime());
    if (!transaction.status.isEmpty() &&
        transaction.status.compare(u"available"_s, Qt::CaseInsensitive) != 0)
        parts << transaction.status;
    return parts.join(u" \u00b7 "_s);
}

QString loyaltyTransactionPoints(qint64 points)
{
    return points > 0 ? u'+' + customerDetailPoints(points) : customerDetailPoints(points);
}

LoyaltyPointsTone loyaltyTransactionTone(qint64 points)
{
    if (points > 0)
        return LoyaltyPointsTone::positive;
    if (points < 0)
        return LoyaltyPointsTone::negative;
    return LoyaltyPointsTone::neutral;
}

} // namespace kelvra
