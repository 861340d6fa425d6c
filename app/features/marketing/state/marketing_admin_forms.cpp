#include "features/marketing/state/marketing_admin_forms.h"

#include "data/api/uncertain_outcome.h"
#include "features/marketing/state/marketing_admin_texts.h"
#include "foundation/utils/format/formatting.h"

#include <QtCore/QMap>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

Json marketingNumber(std::int64_t hundredths)
{
    return centsToDouble(hundredths);
}

QString marketingConfigText(const Json &config, const char *key, const QString &fallback)
{
    const Json &value = json::member(config, key);
    return value.is_null() ? fallback : json::textOf(value);
}

} // namespace

const MarketingChoices &discountTriggerChoices()
{
    static const MarketingChoices choices{{u"code"_s, u"Code"_s}, {u"automatic"_s, u"Automatic"_s}};
    return choices;
}

const MarketingChoices &discountTypeChoices()
{
    static const MarketingChoices choices{{u"percentage"_s, u"Percentage"_s},
                                          {u"fixed_amount"_s, u"Fixed amount"_s},
                                          {u"free_shipping"_s, u"Free shipping"_s},
                                          {u"buy_x_get_y"_s, u"Buy X Get Y"_s}};
    return choices;
}

const MarketingChoices &discountStatusChoices()
{
    static const MarketingChoices choices{{u"active"_s, u"Active"_s},
                                          {u"disabled"_s, u"Disabled"_s},
                                          {u"scheduled"_s, u"Scheduled"_s},
                                          {u"expired"_s, u"Expired"_s}};
    return choices;
}

const MarketingChoices &discountScopeChoices()
{
    static const MarketingChoices choices{{u"all"_s, u"All products"_s},
                                          {u"collection"_s, u"Specific collections"_s},
                                          {u"product"_s, u"Specific products"_s}};
    return choices;
}

const MarketingChoices &discountEligibilityChoices()
{
    static const MarketingChoices choices{{u"all"_s, u"All customers"_s},
                                          {u"customer_tags"_s, u"Customers with matching tags"_s}};
    return choices;
}

const MarketingChoices &discountCombinationChoices()
{
    static const MarketingChoices choices{
        {u"product"_s, u"Product"_s}, {u"order"_s, u"Order"_s}, {u"shipping"_s, u"Shipping"_s}};
    return choices;
}

const MarketingChoices &discountChannelChoices()
{
    static const MarketingChoices choices{{u"storefront"_s, u"Storefront"_s},
                                          {u"pos"_s, u"POS"_s},
                                          {u"quotation"_s, u"Quotation"_s},
                                          {u"manual"_s, u"Manual"_s}};
    return choices;
}

const MarketingChoices &discountBuyTargetChoices()
{
    static const MarketingChoices choices{{u"any"_s, u"Any product"_s},
                                          {u"product"_s, u"Specific products"_s},
                                          {u"collection"_s, u"Specific collections"_s}};
    return choices;
}

const MarketingChoices &discountGetTargetChoices()
{
    static const MarketingChoices choices{{u"same"_s, u"Same as buy set"_s},
                                          {u"any"_s, u"Any product"_s},
                                          {u"product"_s, u"Specific products"_s},
                                          {u"collection"_s, u"Specific collections"_s}};
    return choices;
}

const QStringList &giftCardCurrencies()
{
    static const QStringList currencies{u"MVR"_s, u"USD"_s, u"EUR"_s, u"GBP"_s};
    return currencies;
}

QString marketingIntegerText(const std::optional<std::int64_t> &value)
{
    return value ? QString::number(*value) : QString();
}

QString marketingDecimalText(const std::optional<std::int64_t> &hundredths)
{
    if (!hundredths)
        return {};
    QString text = formatMarketingNumber(*hundredths);
    if (!text.contains(u'.'))
        text += u".0"_s;
    return text;
}

QString marketingDateInput(const std::optional<QDateTime> &moment)
{
    return moment ? formatMarketingDate(moment) : QString();
}

std::optional<QString> marketingDatePayload(const std::optional<QDateTime> &moment)
{
    if (!moment || !moment->isValid())
        return std::nullopt;
    const QDate day = moment->date();
    const int year = day.year();
    QString text = year >= 0 && year <= 9999 ? u"%1"_s.arg(year, 4, 10, QChar(u'0'))
                                             : (year < 0 ? u"-"_s : u"+"_s) +
                                                   u"%1"_s.arg(std::abs(year), 6, 10, QChar(u'0'));
    text += moment->toString(u"-MM-dd'T'HH:mm:ss.zzz"_s);
    if (moment->timeSpec() == Qt::UTC)
        text += u'Z';
    return text;
}

std::optional<QString> marketingRequiredNumber(const QString &text)
{
    const std::optional<std::int64_t> number = typedHundredths(text);
    if (!number)
        return u"Enter a number"_s;
    if (*number < 0)
        return u"Must be zero or greater"_s;
    return std::nullopt;
}

QString discountTargetNoun(const QString &kind)
{
    if (kind == u"collection"_s)
        return u"collections"_s;
    if (kind == u"product"_s)
        return u"products"_s;
    return u"items"_s;
}

QList<MarketingSelectionOption>
mergeMarketingOptions(const QList<MarketingSelectionOption> &results,
                      const QList<MarketingSelectionOption> &chosen)
{
    QList<MarketingSelectionOption> merged;
    QMap<QString, qsizetype> places;
    for (const QList<MarketingSelectionOption> *list : {&chosen, &results}) {
        for (const MarketingSelectionOption &option : *list) {
            if (const auto place = places.constFind(option.id); place != places.cend()) {
                merged[*place] = option;
                continue;
            }
            places.insert(option.id, merged.size());
            merged.append(option);
        }
    }
    return merged;
}

DiscountEditorForm::DiscountEditorForm() = default;

DiscountEditorForm::DiscountEditorForm(const AdminDiscountCode &discount)
    : trigger(discount.trigger)
    , type(discount.type)
    , status(discount.status)
    , eligibility(discount.eligibilityType)
    , buyTarget(marketingConfigText(discount.bxgyConfig, "buy_target", u"any"_s))
    , getTarget(marketingConfigText(discount.bxgyConfig, "get_target", u"same"_s))
    , oncePerCustomer(discount.oncePerCustomer)
    , exclusive(discount.exclusive)
    , combinesWith(discount.combinesWith)
    , channels(discount.channels)
    , startsAt(discount.startsAt)
    , endsAt(discount.endsAt)
    , code(discount.code.value_or(QString()))
    , title(discount.title.value_or(QString()))
    , value(marketingDecimalText(discount.valueHundredths))
    , minimumAmount(marketingDecimalText(discount.minimumAmountCents))
    , minimumQuantity(marketingIntegerText(discount.minimumQuantity))
    , usageLimit(marketingIntegerText(discount.usageLimit))
    , customerTags(discount.eligibleCustomerTags.join(u", "_s))
    , priority(QString::number(discount.priority))
    , buyQuantity(marketingConfigText(discount.bxgyConfig, "buy_quantity", u"1"_s))
    , getQuantity(marketingConfigText(discount.bxgyConfig, "get_quantity", u"1"_s))
    , getDiscountPercent(marketingConfigText(discount.bxgyConfig, "get_discount_percent", u"100"_s))
    , maxUsesPerOrder(marketingConfigText(discount.bxgyConfig, "max_uses_per_order", u"0"_s))
    , m_id(discount.id)
    , m_appliesTo(discount.appliesTo)
{
    // Stored targets are named by their ids until a search brings their names.
    for (const QString &target : discount.appliesToIds)
        targets.append({target, target, std::nullopt});
}

void DiscountEditorForm::setAppliesTo(const QString &scope)
{
    if (scope == m_appliesTo)
        return;
    m_appliesTo = scope;
    targets.clear();
}

bool DiscountEditorForm::showsValue() const
{
    return type == u"percentage"_s || type == u"fixed_amount"_s;
}

QStringList DiscountEditorForm::customerTagsList() const
{
    QStringList tags;
    for (const QString &piece : customerTags.split(u',')) {
        const QString tag = piece.trimmed();
        if (!tag.isEmpty() && !tags.contains(tag))
            tags.append(tag);
    }
    return tags;
}

QList<DiscountEditorForm::Problem> DiscountEditorForm::problems() const
{
    QList<Problem> found;
    if (showsCode() && code.trimmed().isEmpty())
        found.append({u"code"_s, u"Required for code-triggered discounts"_s});
    if (showsValue())
        if (auto problem = marketingRequiredNumber(value))
            found.append({u"value"_s, *problem});
    if (showsTags() && customerTagsList().isEmpty())
        found.append({u"customer_tags"_s, u"Enter at least one customer tag"_s});
    if (showsBuyXGetY()) {
        const std::pair<const char *, const QString *> numbers[] = {
            {"buy_quantity", &buyQuantity},
            {"get_quantity", &getQuantity},
            {"get_discount_percent", &getDiscountPercent}};
        for (const auto &[field, text] : numbers)
            if (auto problem = marketingRequiredNumber(*text))
                found.append({QString::fromLatin1(field), *problem});
    }
    return found;
}

std::optional<QString> DiscountEditorForm::missingTargets() const
{
    if (m_appliesTo == u"all"_s || !targets.isEmpty())
        return std::nullopt;
    return u"Select at least one "_s + discountTargetNoun(m_appliesTo) + u'.';
}

Json DiscountEditorForm::payload() const
{
    Json body = Json::object();
    body["trigger"] = json::fromQString(trigger);
    if (showsCode())
        body["code"] = json::fromQString(code.trimmed().toUpper());
    if (!title.trimmed().isEmpty())
        body["title"] = json::fromQString(title.trimmed());
    body["type"] = json::fromQString(type);
    if (showsValue())
        if (auto hundredths = typedHundredths(value))
            body["value"] = marketingNumber(*hundredths);
    body["status"] = json::fromQString(status);
    if (auto starts = marketingDatePayload(startsAt))
        body["starts_at"] = json::fromQString(*starts);
    if (auto ends = marketingDatePayload(endsAt))
        body["ends_at"] = json::fromQString(*ends);
    if (auto minimum = typedHundredths(minimumAmount))
        body["minimum_amount"] = marketingNumber(*minimum);
    if (auto quantity = typedInteger(minimumQuantity))
        body["minimum_quantity"] = *quantity;
    body["applies_to"] = json::fromQString(m_appliesTo);
    Json ids = Json::array();
    if (m_appliesTo != u"all"_s)
        for (const MarketingSelectionOption &target : targets)
            ids.push_back(json::fromQString(target.id));
    body["applies_to_ids"] = std::move(ids);
    if (auto limit = typedInteger(usageLimit))
        body["usage_limit"] = *limit;
    body["once_per_customer"] = oncePerCustomer;
    body["eligibility_type"] = json::fromQString(eligibility);
    Json tags = Json::array();
    if (showsTags())
        for (const QString &tag : customerTagsList())
            tags.push_back(json::fromQString(tag));
    body["eligible_customer_tags"] = std::move(tags);
    body["priority"] = typedInteger(priority).value_or(0);
    body["exclusive"] = exclusive;
    const auto list = [](const QStringList &values) {
        Json array = Json::array();
        for (const QString &value : values)
            array.push_back(json::fromQString(value));
        return array;
    };
    if (!combinesWith.isEmpty())
        body["combines_with"] = list(combinesWith);
    body["channels"] = list(channels);
    if (showsBuyXGetY()) {
        Json config = Json::object();
        config["buy_quantity"] = typedInteger(buyQuantity).value_or(1);
        config["buy_target"] = json::fromQString(buyTarget);
        config["get_quantity"] = typedInteger(getQuantity).value_or(1);
        config["get_target"] = json::fromQString(getTarget);
        config["get_discount_percent"] =
            marketingNumber(typedHundredths(getDiscountPercent).value_or(10000));
        config["max_uses_per_order"] = typedInteger(maxUsesPerOrder).value_or(0);
        body["bxgy_config"] = std::move(config);
    }
    return body;
}

GiftCardEditorForm::GiftCardEditorForm(const QString &storeCurrency)
    : initialValue(u"25"_s)
    , currency(storeCurrency)
    , m_idempotencyKey(newIdempotencyKey())
{}

GiftCardEditorForm::GiftCardEditorForm(const AdminGiftCard &card)
    : code(card.code)
    , initialValue(marketingDecimalText(card.initialValueCents))
    , currency(card.currency)
    , expiresAt(card.expiresAt)
    , note(card.note.value_or(QString()))
    , status(card.isDisabled() ? u"disabled"_s : u"active"_s)
    , m_id(card.id)
    , m_idempotencyKey(newIdempotencyKey())
{
    if (card.customerId && !card.customerId->isEmpty())
        m_customer = MarketingSelectionOption{
            *card.customerId, card.customerLabel.value_or(*card.customerId), std::nullopt};
}

void GiftCardEditorForm::setCustomer(std::optional<MarketingSelectionOption> customer)
{
    m_customer = std::move(customer);
    m_customerChanged = true;
}

std::optional<QString> GiftCardEditorForm::initialValueProblem() const
{
    return isNew() ? marketingRequiredNumber(initialValue) : std::nullopt;
}

Json GiftCardEditorForm::payload() const
{
    Json body = Json::object();
    if (isNew()) {
        if (auto hundredths = typedHundredths(initialValue))
            body["initial_value"] = marketingNumber(*hundredths);
        if (const QString trimmed = code.trimmed(); !trimmed.isEmpty())
            body["code"] = json::fromQString(trimmed.toUpper());
        body["currency"] = json::fromQString(currency);
    }
    if (m_customer)
        body["customer_id"] = json::fromQString(m_customer->id);
    if (auto expires = marketingDatePayload(expiresAt))
        body["expires_at"] = json::fromQString(*expires);
    if (const QString trimmed = note.trimmed(); !trimmed.isEmpty())
        body["note"] = json::fromQString(trimmed);
    if (!isNew())
        body["status"] = json::fromQString(status);
    // Only a removed owner is sent as null: the server then takes the card from its customer.
    if (m_customerChanged && !m_customer)
        body["customer_id"] = nullptr;
    return body;
}

GiftCardAdjustmentForm::GiftCardAdjustmentForm()
    : m_idempotencyKey(newIdempotencyKey())
{}

std::optional<QString> GiftCardAdjustmentForm::problem(const QString &amount,
                                                       const QString &reason) const
{
    const std::optional<std::int64_t> cents = typedHundredths(amount);
    if (!cents || *cents <= 0)
        return u"Enter an amount greater than zero."_s;
    if (reason.trimmed().isEmpty())
        return u"Enter a reason."_s;
    return std::nullopt;
}

std::int64_t GiftCardAdjustmentForm::signedCents(const QString &amount) const
{
    const std::int64_t cents = typedHundredths(amount).value_or(0);
    return credit ? cents : -cents;
}

} // namespace kelvra
