#pragma once
// The back office's discount and gift card administration as the retail backend sends it:
// discount definitions, gift cards, a discount's uses, a card's movements and the rows of the
// customer, product and collection pickers. Read leniently: a member of an unexpected kind
// takes its fallback, except a nested "customer", "order" or "meta" that is not an object,
// which fails the record (FormatException). Amounts are whole cents; a discount's value is in
// hundredths (cents of a fixed amount, hundredths of a percent).

#include "foundation/errors/exceptions.h"
#include "foundation/utils/json.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <optional>

namespace kelvra {

// The lenient readers every record here reads its members with.
namespace marketing_read {
// The value's text form; absent or empty gives the fallback.
QString text(const Json &value, const QString &fallback = {});
// The value's text form; absent or empty gives none. No trimming.
std::optional<QString> nullableText(const Json &value);
// A number, or a text holding a whole decimal integer ("7.5" gives none); a real is truncated.
// Beyond ±1e9 gives none.
std::optional<std::int64_t> optionalInt(const Json &value);
std::int64_t integer(const Json &value);
// A number, or a text holding one, as whole hundredths; anything else (or beyond the shop's
// money range) gives none.
std::optional<std::int64_t> optionalHundredths(const Json &value);
std::int64_t hundredths(const Json &value);
// A boolean; a number not zero; the texts "1" and (any case) "true". Else false.
bool flag(const Json &value);
// An ISO 8601 date or date-time; a zone designator reads in UTC, none as local time.
std::optional<QDateTime> date(const Json &value);
// A list's elements' text forms, empty ones dropped; anything else gives an empty list.
QStringList textList(const Json &value);
// The object itself, anything else an empty object.
Json object(const Json &value);
} // namespace marketing_read

class AdminDiscountCode {
public:
    QString id;
    std::optional<QString> code;
    std::optional<QString> title;
    QString trigger = QStringLiteral("code");
    QString type = QStringLiteral("percentage");
    std::optional<std::int64_t> valueHundredths;
    std::optional<std::int64_t> minimumAmountCents;
    std::optional<std::int64_t> minimumQuantity;
    QString appliesTo = QStringLiteral("all");
    QStringList appliesToIds;
    // None: unlimited.
    std::optional<std::int64_t> usageLimit;
    std::int64_t usageCount = 0;
    bool oncePerCustomer = false;
    QString eligibilityType = QStringLiteral("all");
    QStringList eligibleCustomerTags;
    std::optional<QDateTime> startsAt;
    std::optional<QDateTime> endsAt;
    QString status = QStringLiteral("active");
    std::int64_t priority = 0;
    bool exclusive = false;
    QStringList combinesWith;
    QStringList channels;
    Json bxgyConfig = Json::object();

    static AdminDiscountCode fromJson(const Json &json);

    // The trimmed title, else the trimmed code, else "Automatic discount".
    QString label() const;
    // "12.25%", "5.00", "Free shipping", "Buy X Get Y"; "-" without a value.
    QString displayValue() const;
    // "3 used", "3 / 10 used".
    QString usageText() const;
    bool operator==(const AdminDiscountCode &other) const;
};

class AdminGiftCard {
public:
    QString id;
    QString code;
    std::int64_t initialValueCents = 0;
    std::int64_t balanceCents = 0;
    QString currency = QStringLiteral("USD");
    std::optional<QString> customerId;
    std::optional<QString> customerLabel;
    std::optional<QDateTime> expiresAt;
    std::optional<QString> note;
    // The server's, else derived at reading: "disabled", "expired", "empty" or "active".
    QString status;

    // `now` decides whether an expiry has passed.
    static AdminGiftCard fromJson(const Json &json, const QDateTime &now);

    bool isDisabled() const { return status == QStringLiteral("disabled"); }
    bool operator==(const AdminGiftCard &other) const = default;
};

class DiscountApplicationRecord {
public:
    QString id;
    std::optional<QDateTime> createdAt;
    std::optional<QString> orderNumber;
    QString type = QStringLiteral("discount");
    QString target = QStringLiteral("order");
    std::int64_t amountCents = 0;

    static DiscountApplicationRecord fromJson(const Json &json);
    bool operator==(const DiscountApplicationRecord &other) const = default;
};

class GiftCardTransactionRecord {
public:
    QString id;
    // Signed as the server sends it.
    std::int64_t amountCents = 0;
    std::optional<QString> orderNumber;
    std::optional<QString> note;
    std::optional<QDateTime> createdAt;

    static GiftCardTransactionRecord fromJson(const Json &json);
    bool operator==(const GiftCardTransactionRecord &other) const = default;
};

// One row of the customer, product and collection pickers.
class MarketingSelectionOption {
public:
    QString id;
    QString label;
    std::optional<QString> subtitle;

    static MarketingSelectionOption fromJson(const Json &json);
    bool operator==(const MarketingSelectionOption &other) const = default;
};

// The first page of a list, with the server's count of every match.
template<class Record> struct MarketingPage {
    QList<Record> items;
    std::int64_t total = 0;
    bool operator==(const MarketingPage &other) const = default;
};

// "data" read with `read` (its non-object elements skipped), "meta"."total" else the count.
template<class Read>
auto readMarketingPage(const Json &answer, Read read) -> MarketingPage<decltype(read(Json()))>
{
    MarketingPage<decltype(read(Json()))> page;
    const Json &data = json::member(answer, "data");
    if (data.is_array()) {
        for (const Json &element : data)
            if (element.is_object())
                page.items.append(read(element));
    }
    const Json &meta = json::member(answer, "meta");
    if (!meta.is_null() && !meta.is_object())
        throw FormatException(QStringLiteral("MarketingPage.meta: expected an object"));
    page.total =
        marketing_read::optionalInt(json::member(meta, "total")).value_or(page.items.size());
    return page;
}

// "2024-03-05 09:07" in local time; "-" for none.
QString formatMarketingDate(const std::optional<QDateTime> &moment);
// "MVR 10.00"; the amount alone when the currency is empty.
QString formatMarketingMoney(const QString &currency, std::int64_t cents);
// Hundredths without trailing zeros: 1000 "10", 1250 "12.5", 1225 "12.25", 10 "0.1".
QString formatMarketingNumber(std::int64_t hundredths);

} // namespace kelvra
