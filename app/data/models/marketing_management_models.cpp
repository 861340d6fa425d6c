#include "data/models/marketing_management_models.h"

#include "foundation/utils/format/formatting.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr double kMarketingLargestCount = 1e9;

// The customer's name with its e-mail in brackets, the name alone or the e-mail; none without
// a customer object.
std::optional<QString> marketingCustomerLabel(const Json &customer)
{
    if (customer.is_null())
        return std::nullopt;
    if (!customer.is_object())
        throw FormatException(u"AdminGiftCard.customer: expected an object"_s);
    const QString name =
        (marketing_read::nullableText(json::member(customer, "first_name")).value_or(QString()) +
         u' ' +
         marketing_read::nullableText(json::member(customer, "last_name")).value_or(QString()))
            .trimmed();
    const std::optional<QString> email =
        marketing_read::nullableText(json::member(customer, "email"));
    if (!name.isEmpty())
        return email ? name + u" ("_s + *email + u')' : name;
    return email;
}

// The nested order's number; none without an order object.
std::optional<QString> marketingOrderNumber(const Json &json, const char *record)
{
    const Json &order = json::member(json, "order");
    if (order.is_null())
        return std::nullopt;
    if (!order.is_object())
        throw FormatException(QString::fromLatin1(record) + u".order: expected an object"_s);
    return marketing_read::nullableText(json::member(order, "order_number"));
}

// Hundredths as a decimal text without trailing zeros, keeping `minimumDecimals` (0 or 1).
QString marketingDecimal(std::int64_t hundredths, int minimumDecimals)
{
    QString text = formatAmountCents(hundredths);
    while (text.endsWith(u'0') && text.indexOf(u'.') < text.size() - 1 - minimumDecimals)
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

} // namespace

namespace marketing_read {

QString text(const Json &value, const QString &fallback)
{
    if (value.is_null())
        return fallback;
    const QString result = json::textOf(value);
    return result.isEmpty() ? fallback : result;
}

std::optional<QString> nullableText(const Json &value)
{
    if (value.is_null())
        return std::nullopt;
    QString result = json::textOf(value);
    if (result.isEmpty())
        return std::nullopt;
    return result;
}

std::optional<std::int64_t> optionalInt(const Json &value)
{
    if (value.is_number_integer()) {
        if (value.is_number_unsigned() && value.get<std::uint64_t>() > kMarketingLargestCount)
            return std::nullopt;
        const std::int64_t number = value.get<std::int64_t>();
        if (std::abs(static_cast<double>(number)) > kMarketingLargestCount)
            return std::nullopt;
        return number;
    }
    if (value.is_number()) {
        const double number = value.get<double>();
        if (!std::isfinite(number) || std::abs(number) > kMarketingLargestCount)
            return std::nullopt;
        return static_cast<std::int64_t>(std::trunc(number));
    }
    if (value.is_string()) {
        const std::optional<std::int64_t> number =
            json::parseIntegerText(json::toQString(value).trimmed());
        if (!number || std::abs(static_cast<double>(*number)) > kMarketingLargestCount)
            return std::nullopt;
        return number;
    }
    return std::nullopt;
}

std::int64_t integer(const Json &value)
{
    return optionalInt(value).value_or(0);
}

std::optional<std::int64_t> optionalHundredths(const Json &value)
{
    std::optional<double> number;
    if (value.is_number())
        number = value.get<double>();
    else if (value.is_string())
        number = json::parseRealText(json::toQString(value).trimmed());
    if (!number || !std::isfinite(*number) || std::abs(*number) > kMaxMoneyAmount)
        return std::nullopt;
    return toCents(*number);
}

std::int64_t hundredths(const Json &value)
{
    return optionalHundredths(value).value_or(0);
}

bool flag(const Json &value)
{
    if (value.is_boolean())
        return value.get<bool>();
    if (value.is_number())
        return value.get<double>() != 0;
    if (value.is_string()) {
        const QString text = json::toQString(value);
        return text == u"1"_s || text.toLower() == u"true"_s;
    }
    return false;
}

std::optional<QDateTime> date(const Json &value)
{
    if (value.is_null())
        return std::nullopt;
    const QString text = json::textOf(value);
    if (text.isEmpty())
        return std::nullopt;
    QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid()) {
        const QDate day = QDate::fromString(text, Qt::ISODate);
        if (!day.isValid())
            return std::nullopt;
        parsed = day.startOfDay();
    }
    if (parsed.timeSpec() == Qt::OffsetFromUTC)
        parsed = parsed.toUTC();
    return parsed;
}

QStringList textList(const Json &value)
{
    QStringList list;
    if (!value.is_array())
        return list;
    for (const Json &element : value) {
        const QString text = element.is_null() ? QString() : json::textOf(element);
        if (!text.isEmpty())
            list.append(text);
    }
    return list;
}

Json object(const Json &value)
{
    return value.is_object() ? value : Json::object();
}

} // namespace marketing_read

AdminDiscountCode AdminDiscountCode::fromJson(const Json &json)
{
    namespace read = marketing_read;
    AdminDiscountCode discount;
    discount.id = read::text(json::member(json, "id"));
    discount.code = read::nullableText(json::member(json, "code"));
    discount.title = read::nullableText(json::member(json, "title"));
    discount.trigger = read::text(json::member(json, "trigger"), u"code"_s);
    discount.type = read::text(json::member(json, "type"), u"percentage"_s);
    discount.valueHundredths = read::optionalHundredths(json::member(json, "value"));
    discount.minimumAmountCents = read::optionalHundredths(json::member(json, "minimum_amount"));
    discount.minimumQuantity = read::optionalInt(json::member(json, "minimum_quantity"));
    discount.appliesTo = read::text(json::member(json, "applies_to"), u"all"_s);
    discount.appliesToIds = read::textList(json::member(json, "applies_to_ids"));
    discount.usageLimit = read::optionalInt(json::member(json, "usage_limit"));
    discount.usageCount = read::integer(json::member(json, "usage_count"));
    discount.oncePerCustomer = read::flag(json::member(json, "once_per_customer"));
    discount.eligibilityType = read::text(json::member(json, "eligibility_type"), u"all"_s);
    discount.eligibleCustomerTags = read::textList(json::member(json, "eligible_customer_tags"));
    discount.startsAt = read::date(json::member(json, "starts_at"));
    discount.endsAt = read::date(json::member(json, "ends_at"));
    discount.status = read::text(json::member(json, "status"), u"active"_s);
    discount.priority = read::integer(json::member(json, "priority"));
    discount.exclusive = read::flag(json::member(json, "exclusive"));
    discount.combinesWith = read::textList(json::member(json, "combines_with"));
    discount.channels = read::textList(json::member(json, "channels"));
    discount.bxgyConfig = read::object(json::member(json, "bxgy_config"));
    return discount;
}

QString AdminDiscountCode::label() const
{
    const QString trimmedTitle = title.value_or(QString()).trimmed();
    if (!trimmedTitle.isEmpty())
        return trimmedTitle;
    const QString trimmedCode = code.value_or(QString()).trimmed();
    if (!trimmedCode.isEmpty())
        return trimmedCode;
    return u"Automatic discount"_s;
}

QString AdminDiscountCode::displayValue() const
{
    if (type == u"free_shipping"_s)
        return u"Free shipping"_s;
    if (type == u"buy_x_get_y"_s)
        return u"Buy X Get Y"_s;
    if (!valueHundredths)
        return u"-"_s;
    if (type == u"percentage"_s)
        return formatMarketingNumber(*valueHundredths) + u'%';
    if (type == u"fixed_amount"_s)
        return formatAmountCents(*valueHundredths);
    return marketingDecimal(*valueHundredths, 1);
}

QString AdminDiscountCode::usageText() const
{
    if (!usageLimit)
        return QString::number(usageCount) + u" used"_s;
    return QString::number(usageCount) + u" / "_s + QString::number(*usageLimit) + u" used"_s;
}

bool AdminDiscountCode::operator==(const AdminDiscountCode &other) const
{
    return id == other.id && code == other.code && title == other.title &&
           trigger == other.trigger && type == other.type &&
           valueHundredths == other.valueHundredths &&
           minimumAmountCents == other.minimumAmountCents &&
           minimumQuantity == other.minimumQuantity && appliesTo == other.appliesTo &&
           appliesToIds == other.appliesToIds && usageLimit == other.usageLimit &&
           usageCount == other.usageCount && oncePerCustomer == other.oncePerCustomer &&
           eligibilityType == other.eligibilityType &&
           eligibleCustomerTags == other.eligibleCustomerTags && startsAt == other.startsAt &&
           endsAt == other.endsAt && status == other.status && priority == other.priority &&
           exclusive == other.exclusive && combinesWith == other.combinesWith &&
           channels == other.channels && json::contentEqual(bxgyConfig, other.bxgyConfig);
}

AdminGiftCard AdminGiftCard::fromJson(const Json &json, const QDateTime &now)
{
    namespace read = marketing_read;
    AdminGiftCard card;
    card.id = read::text(json::member(json, "id"));
    card.code = read::text(json::member(json, "code"));
    card.initialValueCents = read::hundredths(json::member(json, "initial_value"));
    card.balanceCents = read::hundredths(json::member(json, "balance"));
    card.currency = read::text(json::member(json, "currency"), u"USD"_s);
    card.customerId = read::nullableText(json::member(json, "customer_id"));
    card.customerLabel = marketingCustomerLabel(json::member(json, "customer"));
    card.expiresAt = read::date(json::member(json, "expires_at"));
    card.note = read::nullableText(json::member(json, "note"));
    card.status = read::text(json::member(json, "status"));
    if (card.status.isEmpty()) {
        // The server's status wins; without one the card's own dates and balance tell.
        if (read::date(json::member(json, "disabled_at")))
            card.status = u"disabled"_s;
        else if (card.expiresAt && *card.expiresAt < now)
            card.status = u"expired"_s;
        else if (card.balanceCents <= 0)
            card.status = u"empty"_s;
        else
            card.status = u"active"_s;
    }
    return card;
}

DiscountApplicationRecord DiscountApplicationRecord::fromJson(const Json &json)
{
    namespace read = marketing_read;
    DiscountApplicationRecord record;
    record.id = read::text(json::member(json, "id"));
    record.createdAt = read::date(json::member(json, "created_at"));
    record.orderNumber = marketingOrderNumber(json, "DiscountApplicationRecord");
    record.type = read::text(json::member(json, "type"), u"discount"_s);
    record.target = read::text(json::member(json, "target"), u"order"_s);
    record.amountCents = read::hundredths(json::member(json, "amount"));
    return record;
}

GiftCardTransactionRecord GiftCardTransactionRecord::fromJson(const Json &json)
{
    namespace read = marketing_read;
    GiftCardTransactionRecord record;
    record.id = read::text(json::member(json, "id"));
    record.amountCents = read::hundredths(json::member(json, "amount"));
    record.orderNumber = marketingOrderNumber(json, "GiftCardTransactionRecord");
    record.note = read::nullableText(json::member(json, "note"));
    record.createdAt = read::date(json::member(json, "created_at"));
    return record;
}

MarketingSelectionOption MarketingSelectionOption::fromJson(const Json &json)
{
    namespace read = marketing_read;
    MarketingSelectionOption option;
    option.id = read::text(json::member(json, "id"));
    QStringList nameParts;
    for (const char *key : {"first_name", "last_name"})
        if (const auto part = read::nullableText(json::member(json, key)))
            nameParts.append(*part);
    const QString fullName = nameParts.join(u' ');
    QStringList contactParts;
    for (const char *key : {"email", "phone"})
        if (const auto part = read::nullableText(json::member(json, key)))
            contactParts.append(*part);
    // The first present of these names the row; a present but empty title gives an empty label.
    const auto raw = [&json](const char *key) -> std::optional<QString> {
        const Json &value = json::member(json, key);
        if (value.is_null())
            return std::nullopt;
        return json::textOf(value);
    };
    if (auto title = raw("title"))
        option.label = *title;
    else if (auto name = raw("name"))
        option.label = *name;
    else if (!fullName.isEmpty())
        option.label = fullName;
    else if (auto email = read::nullableText(json::member(json, "email")))
        option.label = *email;
    else if (auto phone = read::nullableText(json::member(json, "phone")))
        option.label = *phone;
    else if (auto code = raw("code"))
        option.label = *code;
    else
        option.label = raw("id").value_or(QString());
    if (!contactParts.isEmpty())
        option.subtitle = contactParts.join(u" | "_s);
    return option;
}

QString formatMarketingDate(const std::optional<QDateTime> &moment)
{
    if (!moment || !moment->isValid())
        return u"-"_s;
    const QDateTime local = moment->toLocalTime();
    const QDate day = local.date();
    const QTime time = local.time();
    const auto two = [](int number) { return u"%1"_s.arg(number, 2, 10, QChar(u'0')); };
    return QString::number(day.year()) + u'-' + two(day.month()) + u'-' + two(day.day()) + u' ' +
           two(time.hour()) + u':' + two(time.minute());
}

QString formatMarketingMoney(const QString &currency, std::int64_t cents)
{
    const QString amount = formatAmountCents(cents);
    return currency.isEmpty() ? amount : currency + u' ' + amount;
}

QString formatMarketingNumber(std::int64_t hundredths)
{
    return marketingDecimal(hundredths, 0);
}

} // namespace kelvra
