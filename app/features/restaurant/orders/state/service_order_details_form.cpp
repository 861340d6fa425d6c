#include "features/restaurant/orders/state/service_order_details_form.h"

#include "features/restaurant/orders/state/restaurant_customer_book.h"
#include "features/restaurant/orders/state/restaurant_customer_name.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"

#include <QtCore/QRegularExpression>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

struct ServiceOrderFieldRule {
    const char *key;
    const char *label;
    int limit;
    bool requiredForDelivery;
};

const ServiceOrderFieldRule kServiceOrderFields[] = {
    {"guest_name", "Contact name", 100, true},
    {"guest_phone", "Contact phone", 20, true},
    {"guest_email", "Email", 255, false},
    {"street", "Address", 255, true},
    {"line2", "Apartment / suite", 255, false},
    {"city", "City", 100, true},
    {"state", "State / region", 50, true},
    {"zip", "Postal code", 20, true},
    {"country", "Country", 50, false},
    {"delivery_instructions", "Delivery instructions", 500, false},
};

const ServiceOrderFieldRule *serviceOrderField(const QString &key)
{
    for (const ServiceOrderFieldRule &rule : kServiceOrderFields)
        if (key == QLatin1String(rule.key))
            return &rule;
    return nullptr;
}

// The text form of a value; null reads as the empty text.
QString serviceOrderText(const Json &value)
{
    return value.is_null() ? QString() : json::textOf(value);
}

// The value of `key` in `object` when the object holds it with a value.
const Json *serviceOrderValue(const Json &object, const QString &key)
{
    const Json &value = json::member(object, key.toStdString());
    return value.is_null() ? nullptr : &value;
}

} // namespace

const QStringList &ServiceOrderDetailsForm::fieldKeys()
{
    static const QStringList keys = [] {
        QStringList all;
        for (const ServiceOrderFieldRule &rule : kServiceOrderFields)
            all.append(QString::fromLatin1(rule.key));
        return all;
    }();
    return keys;
}

const QStringList &ServiceOrderDetailsForm::addressKeys()
{
    static const QStringList keys{u"street"_s, u"line2"_s, u"city"_s,
                                  u"state"_s,  u"zip"_s,   u"country"_s};
    return keys;
}

QString ServiceOrderDetailsForm::fieldLabel(const QString &key)
{
    const ServiceOrderFieldRule *rule = serviceOrderField(key);
    return rule ? QString::fromLatin1(rule->label) : key;
}

QString ServiceOrderDetailsForm::shownLabel(const QString &key, bool delivery)
{
    return fieldLabel(key) + (isRequired(key, delivery) ? u" *"_s : QString());
}

int ServiceOrderDetailsForm::maxLength(const QString &key)
{
    const ServiceOrderFieldRule *rule = serviceOrderField(key);
    return rule ? rule->limit : 255;
}

bool ServiceOrderDetailsForm::isRequired(const QString &key, bool delivery)
{
    const ServiceOrderFieldRule *rule = serviceOrderField(key);
    return delivery && rule && rule->requiredForDelivery;
}

QString ServiceOrderDetailsForm::title(RestaurantOrderType type)
{
    return isDelivery(type) ? u"Delivery details"_s : u"Takeout details"_s;
}

ServiceOrderDetailsForm::Start
ServiceOrderDetailsForm::start(const std::optional<QString> &countryCode,
                               const Json &regionDefaults,
                               const ServiceOrderDetails &initialDetails,
                               const std::optional<RestaurantCustomerRecord> &customer)
{
    Start start;
    start.customer = customer;
    const QMap<QString, QString> address =
        initialDetails.deliveryAddress.value_or(QMap<QString, QString>());
    const std::optional<QString> held[] = {initialDetails.guestName, initialDetails.guestPhone,
                                           initialDetails.guestEmail,
                                           initialDetails.deliveryInstructions};
    const QString heldKeys[] = {u"guest_name"_s, u"guest_phone"_s, u"guest_email"_s,
                                u"delivery_instructions"_s};
    const auto heldValue = [&](const QString &key) -> const std::optional<QString> * {
        for (std::size_t i = 0; i < std::size(heldKeys); ++i)
            if (heldKeys[i] == key)
                return &held[i];
        return nullptr;
    };

    const auto addressValue = [&](const QString &key) -> std::optional<QString> {
        const auto found = address.constFind(key);
        if (found != address.cend())
            return *found;
        if (const Json *value = serviceOrderValue(regionDefaults, key))
            return serviceOrderText(*value);
        return std::nullopt;
    };
    start.regionExpanded = false;
    for (const QString &key : {u"city"_s, u"state"_s, u"zip"_s})
        if (addressValue(key).value_or(QString()).trimmed().isEmpty())
            start.regionExpanded = true;

    for (const QString &key : fieldKeys()) {
        QString text;
        if (addressKeys().contains(key)) {
            if (const std::optional<QString> value = addressValue(key))
                text = *value;
            else if (key == u"country"_s && countryCode)
                text = *countryCode;
        } else if (const std::optional<QString> *value = heldValue(key); value && *value) {
            text = **value;
        }
        start.texts.insert(key, text);
    }

    // A linked customer fills the contact fields the earlier details never held at all.
    if (customer) {
        const Texts contact = contactOf(*start.customer);
        for (auto it = contact.begin(); it != contact.end(); ++it)
            if (const std::optional<QString> *value = heldValue(it.key()); !value || !*value)
                start.texts[it.key()] = it.value();
    }

    if (initialDetails.scheduledAt) {
        const QDateTime at = QDateTime::fromString(*initialDetails.scheduledAt, Qt::ISODate);
        if (at.isValid())
            start.scheduledAt = at.toLocalTime();
    }
    return start;
}

std::optional<QString> ServiceOrderDetailsForm::validate(const QString &key, const QString &value,
                                                         bool delivery)
{
    static const QRegularExpression emailPattern(u"^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"_s);
    const QString trimmed = value.trimmed();
    if (isRequired(key, delivery) && trimmed.isEmpty())
        return u"Required"_s;
    const int limit = maxLength(key);
    if (trimmed.size() > limit)
        return u"Must be "_s + QString::number(limit) + u" characters or fewer"_s;
    if (key == u"guest_email"_s && !trimmed.isEmpty() && !emailPattern.match(trimmed).hasMatch())
        return u"Enter a valid email address"_s;
    return std::nullopt;
}

QMap<QString, QString> ServiceOrderDetailsForm::validateAll(const Texts &texts, bool delivery)
{
    static const QStringList takeoutKeys{u"guest_name"_s, u"guest_phone"_s, u"guest_email"_s};
    QMap<QString, QString> errors;
    for (const QString &key : delivery ? fieldKeys() : takeoutKeys)
        if (const std::optional<QString> error = validate(key, texts.value(key), delivery))
            errors.insert(key, *error);
    return errors;
}

ServiceOrderDetailsAnswer
ServiceOrderDetailsForm::result(bool delivery, const Texts &texts,
                                const std::optional<RestaurantCustomerRecord> &customer,
                                const std::optional<QDateTime> &scheduledAt)
{
    const auto filled = [&texts](const QString &key) -> std::optional<QString> {
        const QString value = texts.value(key).trimmed();
        return value.isEmpty() ? std::nullopt : std::optional<QString>(value);
    };
    ServiceOrderDetailsAnswer result;
    result.customer = customer;
    ServiceOrderDetails &details = result.details;
    details.guestName = filled(u"guest_name"_s);
    details.guestPhone = filled(u"guest_phone"_s);
    details.guestEmail = filled(u"guest_email"_s);
    if (scheduledAt)
        details.scheduledAt = scheduledAtText(*scheduledAt);
    if (delivery) {
        QMap<QString, QString> address;
        for (const QString &key : addressKeys())
            if (const std::optional<QString> value = filled(key))
                address.insert(key, *value);
        details.deliveryAddress = std::move(address);
        details.deliveryInstructions = filled(u"delivery_instructions"_s);
    }
    return result;
}

QString ServiceOrderDetailsForm::scheduledAtText(const QDateTime &at)
{
    const QDateTime local = at.toLocalTime();
    return QDateTime(local.date(), QTime(local.time().hour(), local.time().minute()))
        .toString(u"yyyy-MM-ddTHH:mm:ss"_s);
}

QString ServiceOrderDetailsForm::regionSubtitle(const QString &city, const QString &state,
                                                const QString &zip)
{
    QStringList parts;
    for (const QString &part : {city, state, zip})
        if (!part.trimmed().isEmpty())
            parts.append(part.trimmed());
    return parts.isEmpty() ? u"City, region and postal code"_s : parts.join(u" · "_s);
}

ServiceOrderDetailsForm::Texts
ServiceOrderDetailsForm::contactOf(const RestaurantCustomerRecord &customer)
{
    return Texts{{u"guest_name"_s, customer.name},
                 {u"guest_phone"_s, customer.phone},
                 {u"guest_email"_s, customer.email}};
}

ServiceOrderPhoneLookup::ServiceOrderPhoneLookup(ProviderContainer &container,
                                                 std::function<void()> changed)
    : m_container(container)
    , m_changed(std::move(changed))
{}

ServiceOrderPhoneLookup::~ServiceOrderPhoneLookup() = default;

void ServiceOrderPhoneLookup::clearShown()
{
    if (m_timer)
        m_timer->stop();
    m_loads.begin();
    m_matches.clear();
    m_error.reset();
    m_searching = false;
}

void ServiceOrderPhoneLookup::phoneChanged(const QString &phone, bool customerLinked)
{
    if (m_closed)
        return;
    clearShown();
    const LatestLoad::Ticket ticket = m_loads.action();
    const QString trimmed = phone.trimmed();
    if (!customerLinked && trimmed.size() > 2) {
        if (!m_timer)
            m_timer = m_container.read(clockProvider)->createTimer();
        m_timer->start(kDelay, false, [this, trimmed, ticket] {
            m_tasks.start(findMatches(trimmed, ticket), u"[Restaurant] phone look-up"_s);
        });
    }
    if (m_changed)
        m_changed();
}

void ServiceOrderPhoneLookup::reset()
{
    if (m_closed)
        return;
    clearShown();
    if (m_changed)
        m_changed();
}

void ServiceOrderPhoneLookup::close()
{
    m_closed = true;
    m_timer.reset();
}

QCoro::Task<> ServiceOrderPhoneLookup::findMatches(QString phone, LatestLoad::Ticket ticket)
{
    const TaskScope::Token open = m_tasks.token();
    if (m_closed || !m_loads.isLatest(ticket))
        co_return;
    m_searching = true;
    if (m_changed)
        m_changed();
    try {
        auto listing = listRestaurantCustomers(m_container, kPageSize, phone, 1);
        const RestaurantCustomerPage answer = co_await std::move(listing);
        if (!open || m_closed || !m_loads.isLatest(ticket))
            co_return;
        if (!answer.listed)
            throw RestaurantCustomerAnswerError(u"Customer list was not returned"_s);
        m_matches = answer.customers.mid(0, kPageSize);
        m_searching = false;
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (!open || m_closed || !m_loads.isLatest(ticket))
            co_return;
        qCWarning(lcRestaurantCustomers).noquote() << u"Service-order customer lookup failed: "_s +
                                                          restaurantCustomerFailureForLog(failure);
        m_searching = false;
        m_error = failureText();
    }
    if (m_changed)
        m_changed();
}

} // namespace kelvra
