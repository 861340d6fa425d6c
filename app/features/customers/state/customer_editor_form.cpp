#include "features/customers/state/customer_editor_form.h"

#include "data/api/endpoints/pos_api.h"
#include "data/models/order_custom_field_model.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/format/formatting.h"
#include "foundation/utils/format/parsing.h"
#include "session/entries/customer_repository_provider.h"

#include <QtCore/QRegularExpression>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

QString customerEditorText(const std::optional<QString> &value)
{
    return value.value_or(QString());
}

// A stored extra field's value as the text its input shows.
QString customerEditorFieldText(const Json &value)
{
    if (value.is_null())
        return QString();
    if (value.is_string() || value.is_number() || value.is_boolean())
        return json::textOf(value);
    return QString::fromStdString(value.dump());
}

// Given when the trimmed text differs from what the customer holds.
std::optional<QString> customerEditorChangedText(const QString &typed,
                                                 const std::optional<QString> &stored)
{
    const QString trimmed = typed.trimmed();
    if (trimmed == customerEditorText(stored).trimmed())
        return std::nullopt;
    return trimmed;
}

std::optional<QString> customerEditorNonBlank(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

} // namespace

CustomerEditorForm::CustomerEditorForm(std::optional<QString> customerId)
    : m_customerId(std::move(customerId))
    , m_requestId(CustomerRepository::newCustomerRequestId())
{}

void CustomerEditorForm::creationFailed(std::exception_ptr failure)
{
    if (!CustomerRepository::keepsRequestId(std::move(failure)))
        m_requestId = CustomerRepository::newCustomerRequestId();
}

void CustomerEditorForm::start(const CustomerModel &customer)
{
    m_customer = customer;
    m_start = customer;
    firstName = customerEditorText(customer.firstName());
    lastName = customerEditorText(customer.lastName());
    email = customerEditorText(customer.email());
    phone = customerEditorText(customer.phone());
    note = customerEditorText(customer.note());
    streetAddress = customer.defaultAddress()
                        ? customerEditorText(customer.defaultAddress()->address1())
                        : QString();
    acceptsMarketing = customer.acceptsMarketing();
    taxExempt = customer.taxExempt();
    m_tags = customer.tags();
    setDefinitions(m_definitions);
}

void CustomerEditorForm::setDefinitions(QList<OrderCustomFieldModel> definitions)
{
    m_definitions = std::move(definitions);
    m_customTexts.clear();
    m_startCustomTexts.clear();
    for (const OrderCustomFieldModel &definition : std::as_const(m_definitions)) {
        QString text;
        if (m_start)
            text = customerEditorFieldText(m_start->customFields().value(definition.key()));
        // A stored value no option names shows no choice.
        if (definition.type() == CustomFieldType::select && !definition.options().contains(text))
            text.clear();
        m_customTexts.insert(definition.key(), text);
        m_startCustomTexts.insert(definition.key(), text);
    }
}

bool CustomerEditorForm::addTag(const QString &text)
{
    const QString tag = text.trimmed();
    if (tag.isEmpty() || m_tags.contains(tag))
        return false;
    m_tags.append(tag);
    return true;
}

void CustomerEditorForm::removeTag(const QString &tag)
{
    m_tags.removeAll(tag);
}

std::optional<QString> CustomerEditorForm::emailError(const QString &text)
{
    static const QRegularExpression pattern(u"^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"_s);
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || pattern.match(trimmed).hasMatch())
        return std::nullopt;
    return u"Enter a valid email"_s;
}

std::optional<QString>
CustomerEditorForm::customFieldError(const OrderCustomFieldModel &definition) const
{
    return definition.validate(m_customTexts.value(definition.key()));
}

bool CustomerEditorForm::fieldsValid() const
{
    if (emailError(email))
        return false;
    for (const OrderCustomFieldModel &definition : m_definitions) {
        if (customFieldError(definition))
            return false;
    }
    return true;
}

std::optional<double> CustomerEditorForm::newCreditLimit() const
{
    const QString text = creditLimitText.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // A minus is read so that "-5" is refused as below zero, as the message says.
    TypedDecimalRule rule = typedMoneyRule();
    rule.allowNegative = true;
    const std::optional<qint64> cents = readTypedDecimal(text, rule).scaled;
    if (!cents || *cents < 0)
        return std::nullopt;
    return centsToDouble(*cents);
}

std::optional<QString> CustomerEditorForm::saveRefusal() const
{
    if (email.trimmed().isEmpty() && phone.trimmed().isEmpty())
        return u"Provide at least an email or phone."_s;
    if (!creditLimitText.trimmed().isEmpty() && !newCreditLimit())
        return u"Credit limit must be a positive number."_s;
    return std::nullopt;
}

bool CustomerEditorForm::tagsChanged() const
{
    // Order counts: a tag removed and added again has moved.
    return m_tags != (m_start ? m_start->tags() : QStringList());
}

bool CustomerEditorForm::taxExemptChanged() const
{
    return taxExempt != (m_start ? m_start->taxExempt() : false);
}

QStringList CustomerEditorForm::missingPermissions(const CustomerEditorRights &rights) const
{
    QStringList missing;
    if ((tagsChanged() || taxExemptChanged()) && !rights.powerFields)
        missing << u"customers:write"_s;
    if (newCreditLimit() && !rights.creditLimit)
        missing << u"customers:credit_limit"_s;
    return missing;
}

QString CustomerEditorForm::approvalMessage()
{
    return u"Editing tags, tax-exempt status, or credit limit requires a manager. Enter a "
           u"manager\u2019s PIN or your account password to continue."_s;
}

QString CustomerEditorForm::approvalReason() const
{
    if (isNew())
        return u"Create customer with elevated fields"_s;
    return u"Edit customer "_s + (m_customer ? m_customer->displayName() : *m_customerId);
}

std::optional<QString> CustomerEditorForm::approvalHint(const CustomerEditorRights &rights)
{
    QStringList items;
    if (!rights.powerFields)
        items << u"tags"_s << u"tax-exempt"_s;
    if (!rights.creditLimit)
        items << u"credit limit"_s;
    if (items.isEmpty())
        return std::nullopt;
    QString list = items.takeLast();
    if (!items.isEmpty())
        list = items.join(u", "_s) + u" or "_s + list;
    return u"Saving changes to "_s + list +
           u" will prompt a manager PIN (or your account password) for approval."_s;
}

Json CustomerEditorForm::customFieldsJson() const
{
    Json fields = Json::object();
    for (const OrderCustomFieldModel &definition : m_definitions)
        fields[definition.key().toStdString()] =
            m_customTexts.value(definition.key()).trimmed().toStdString();
    return fields;
}

bool CustomerEditorForm::customFieldsChanged() const
{
    for (const OrderCustomFieldModel &definition : m_definitions) {
        if (m_customTexts.value(definition.key()).trimmed() !=
            m_startCustomTexts.value(definition.key()).trimmed())
            return true;
    }
    return false;
}

bool CustomerEditorForm::sendsPowerFields(const CustomerEditorRights &rights,
                                          const std::optional<QString> &elevatedToken) const
{
    return rights.powerFields || (elevatedToken && !elevatedToken->isEmpty());
}

CustomerWrite CustomerEditorForm::updateWrite(const CustomerEditorRights &rights,
                                              std::optional<QString> elevatedToken) const
{
    const CustomerModel start = m_start.value_or(CustomerModel());
    CustomerWrite write;
    // A blank email or phone is never sent: an edit cannot clear them.
    if (const auto changed = customerEditorChangedText(email, start.email());
        changed && !changed->isEmpty())
        write.email = changed;
    if (const auto changed = customerEditorChangedText(phone, start.phone());
        changed && !changed->isEmpty())
        write.phone = changed;
    write.firstName = customerEditorChangedText(firstName, start.firstName());
    write.lastName = customerEditorChangedText(lastName, start.lastName());
    write.note = customerEditorChangedText(note, start.note());
    if (acceptsMarketing != start.acceptsMarketing())
        write.acceptsMarketing = acceptsMarketing;
    if (customFieldsChanged())
        write.customFields = customFieldsJson();
    if (sendsPowerFields(rights, elevatedToken)) {
        if (tagsChanged())
            write.tags = m_tags;
        if (taxExemptChanged())
            write.taxExempt = taxExempt;
    }
    write.creditLimit = newCreditLimit();
    if (elevatedToken && !elevatedToken->isEmpty())
        write.elevatedToken = std::move(elevatedToken);
    return write;
}

NewCustomer CustomerEditorForm::newCustomer(const CustomerEditorRights &rights,
                                            std::optional<QString> elevatedToken) const
{
    NewCustomer customer;
    customer.email = customerEditorNonBlank(email);
    customer.phone = customerEditorNonBlank(phone);
    customer.firstName = firstName.trimmed();
    customer.lastName = lastName.trimmed();
    customer.note = note.trimmed();
    customer.address = streetAddress.trimmed();
    customer.acceptsMarketing = acceptsMarketing;
    customer.customFields = customFieldsJson();
    if (sendsPowerFields(rights, elevatedToken)) {
        if (tagsChanged())
            customer.tags = m_tags;
        if (taxExemptChanged())
            customer.taxExempt = taxExempt;
    }
    customer.creditLimit = newCreditLimit();
    if (elevatedToken && !elevatedToken->isEmpty())
        customer.elevatedToken = std::move(elevatedToken);
    customer.requestId = m_requestId;
    return customer;
}

QString CustomerEditorForm::saveFailureText(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const DuplicateCustomerException &duplicate) {
        return duplicate.message().isEmpty() ? u"Customer already exists"_s : duplicate.message();
    } catch (const CustomerPermissionException &refused) {
        return refused.message().isEmpty() ? u"You do not have permission to set these fields."_s
                                           : refused.message();
    } catch (...) {
    }
    return u"Failed to save: "_s + failureTextForm(failure);
}

QCoro::Task<CustomerModel> CustomerEditorForm::loadCustomer(ProviderContainer &container,
                                                            QString id)
{
    std::shared_ptr<CustomerRepository> repository = container.read(customerRepositoryProvider);
    auto reading = repository->refreshCustomer(std::move(id));
    co_return co_await std::move(reading);
}

QCoro::Task<QList<OrderCustomFieldModel>>
CustomerEditorForm::loadDefinitions(ProviderContainer &container)
{
    std::shared_ptr<PosApi> api = container.read(posApiProvider);
    try {
        auto request = api->getCustomerFields();
        const Json answer = co_await std::move(request);
        co_return customerFieldsFromAnswer(answer);
    } catch (...) {
        // No extra fields: the rest of the form still saves.
    }
    co_return QList<OrderCustomFieldModel>();
}

QList<CustomerAddress> customerAddressesDefaultFirst(const CustomerModel &customer)
{
    std::optional<QString> defaultId;
    if (customer.defaultAddress() && customer.defaultAddress()->id() &&
        !customer.defaultAddress()->id()->isEmpty())
        defaultId = customer.defaultAddress()->id();
    QList<CustomerAddress> defaults;
    QList<CustomerAddress> others;
    for (const CustomerAddress &address : customer.addresses()) {
        const bool isDefault = defaultId ? address.id() == defaultId : address.isDefault();
        CustomerAddress shown = address.copyWith({.isDefault = isDefault});
        (isDefault ? defaults : others) << shown;
    }
    return defaults + others;
}

QString customerAddressDeleteMessage(bool isDefault)
{
    QString message = u"This will remove the address."_s;
    if (isDefault)
        message += u"\nIt is the default address \u2014 another address will be promoted."_s;
    return message;
}

AddressWrite customerAddressWrite(const CustomerAddress &typed)
{
    AddressWrite write;
    write.address1 = typed.address1().value_or(QString());
    write.address2 = typed.address2();
    write.city = typed.city().value_or(QString());
    write.province = typed.province();
    write.country = typed.country().value_or(QString());
    write.countryCode = typed.countryCode().value_or(QString());
    write.zip = typed.zip();
    write.firstName = typed.firstName();
    write.lastName = typed.lastName();
    write.phone = typed.phone();
    write.company = typed.company();
    write.isDefault = typed.isDefault();
    return write;
}

} // namespace kelvra
