#include "data/models/credit_validation_model.h"

#include "data/models/record_fields.h"
#include "foundation/utils/format/formatting.h"

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

// A number, or the number a text spells; anything else is 0.
double creditBalanceReal(const Json &value)
{
    if (value.is_number())
        return value.get<double>();
    if (value.is_string())
        return json::parseRealText(json::toQString(value)).value_or(0.0);
    return 0.0;
}

} // namespace

GiftCardValidation::GiftCardValidation(bool valid, QString code, const Money &balance,
                                       QString currency, std::optional<QString> message)
    : valid(valid)
    , code(std::move(code))
    , balance(Money::fromCents(balance.cents(), currency))
    , currency(std::move(currency))
    , message(std::move(message))
{}

GiftCardValidation GiftCardValidation::fromJson(const Json &body)
{
    const Json &data = json::member(body, "data");
    if (data.is_null())
        return invalid(json::messageOr(body, u"Invalid response"_s));
    if (!data.is_object())
        record::fail(u"GiftCardValidation.data"_s, u"expected an object"_s);
    const bool valid =
        field::Flag::read(json::member(data, "valid"), u"GiftCardValidation.valid"_s);
    const QString code =
        field::OptionalText::read(json::member(data, "code"), u"GiftCardValidation.code"_s)
            .value_or(QString());
    const QString currency =
        field::OptionalText::read(json::member(data, "currency"), u"GiftCardValidation.currency"_s)
            .value_or(u"MVR"_s);
    // A refusal's reason is at the top level; one inside "data" is not the server's message.
    std::optional<QString> message;
    if (!valid)
        message = field::OptionalText::read(json::member(body, "message"),
                                            u"GiftCardValidation.message"_s);
    const double balance = creditBalanceReal(json::member(data, "balance"));
    // A usable card's balance is what a tender may take from it.
    if (valid && !(balance >= 0 && balance <= kMaxMoneyAmount))
        record::fail(u"GiftCardValidation.balance"_s,
                     u"a balance from 0 to %1 expected"_s.arg(formatAmount(kMaxMoneyAmount)));
    // A refused card's balance is never used; one past the range is none.
    const Money cents = isMoneyInRange(balance) ? Money::fromReal(balance) : Money();
    return GiftCardValidation(valid, code, cents, currency, message);
}

GiftCardValidation GiftCardValidation::invalid(std::optional<QString> message)
{
    return GiftCardValidation(false, QString(), Money(), u"MVR"_s, std::move(message));
}

StoreCreditValidation::StoreCreditValidation(bool available, QString customerId,
                                             const Money &balance, QString currency,
                                             std::optional<QString> message)
    : available(available)
    , customerId(std::move(customerId))
    , balance(Money::fromCents(balance.cents(), currency))
    , currency(std::move(currency))
    , message(std::move(message))
{}

StoreCreditValidation StoreCreditValidation::fromJson(const Json &body, const QString &customerId)
{
    const Json &data = json::member(body, "data");
    if (!data.is_object())
        return invalid(customerId, json::messageOr(body, u"Invalid response"_s));
    const bool serverAvailable =
        field::Flag::read(json::member(data, "available"), u"StoreCreditValidation.available"_s);
    const double real = creditBalanceReal(json::member(data, "balance"));
    // A tender may take up to the balance, so one no sum can hold is refused, not clipped.
    if (!isMoneyInRange(real))
        record::fail(u"StoreCreditValidation.balance"_s,
                     u"a balance within ±%1 expected"_s.arg(formatAmount(kMaxMoneyAmount)));
    const Money balance = Money::fromReal(real);
    const QString currency = field::OptionalText::read(json::member(data, "currency"),
                                                       u"StoreCreditValidation.currency"_s)
                                 .value_or(u"MVR"_s);
    std::optional<QString> message;
    if (!serverAvailable)
        message = u"No store credit available"_s;
    return StoreCreditValidation(serverAvailable && balance.cents() > 0, customerId, balance,
                                 currency, message);
}

StoreCreditValidation StoreCreditValidation::invalid(QString customerId,
                                                     std::optional<QString> message)
{
    return StoreCreditValidation(false, std::move(customerId), Money(), u"MVR"_s,
                                 std::move(message));
}

} // namespace kelvra
