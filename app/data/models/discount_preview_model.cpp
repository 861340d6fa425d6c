#include "data/models/discount_preview_model.h"

#include "data/models/record_fields.h"
#include "foundation/utils/format/formatting.h"

namespace kelvra {

namespace {

std::optional<double> previewNumber(const Json &object, const char *key, const QString &where)
{
    const Json &value = json::member(object, key);
    if (value.is_null())
        return std::nullopt;
    if (!value.is_number())
        record::fail(where + QLatin1String(key), QStringLiteral("expected a number"));
    return value.get<double>();
}

std::optional<QString> previewText(const Json &object, const char *key, const QString &where)
{
    return field::OptionalText::read(json::member(object, key), where + QLatin1String(key));
}

} // namespace

DiscountPreviewApplication DiscountPreviewApplication::fromJson(const Json &json)
{
    const QString where = QStringLiteral("DiscountPreviewApplication.");
    if (!json.is_object())
        record::fail(where, QStringLiteral("expected an object"));
    DiscountPreviewApplication out;
    out.discountCodeId = previewText(json, "discount_code_id", where);
    out.code = previewText(json, "code", where);
    out.title = previewText(json, "title", where);
    out.type = previewText(json, "type", where);
    out.target = previewText(json, "target", where);
    if (const std::optional<double> amount = previewNumber(json, "amount", where))
        out.amountCents = toCents(*amount);
    out.lineId = previewText(json, "line_id", where);
    const Json &meta = json::member(json, "meta");
    if (!meta.is_null()) {
        if (!meta.is_object())
            record::fail(where + QStringLiteral("meta"), QStringLiteral("expected an object"));
        out.meta = meta;
    }
    return out;
}

DiscountPreviewTotals DiscountPreviewTotals::fromJson(const Json &json)
{
    const QString where = QStringLiteral("DiscountPreviewTotals.");
    if (!json.is_object())
        record::fail(where, QStringLiteral("expected an object"));
    for (const char *key :
         {"subtotal", "line_discount", "order_discount", "shipping_discount", "shipping"})
        previewNumber(json, key, where);
    DiscountPreviewTotals out;
    const double totalDiscount = previewNumber(json, "total_discount", where).value_or(0.0);
    // The checkout total subtracts it: a negative one would charge more than the cart.
    if (totalDiscount < 0 || totalDiscount > kMaxMoneyAmount)
        record::fail(
            where + QStringLiteral("total_discount"),
            QStringLiteral("a discount from 0 to %1 expected").arg(formatAmount(kMaxMoneyAmount)));
    out.totalDiscountCents = toCents(totalDiscount);
    return out;
}

DiscountPreviewResult DiscountPreviewResult::fromJson(const Json &json)
{
    const QString where = QStringLiteral("DiscountPreviewResult.");
    if (!json.is_object())
        record::fail(where, QStringLiteral("expected an object"));
    const Json &applications = json::member(json, "applications");
    if (!applications.is_null()) {
        if (!applications.is_array())
            record::fail(where + QStringLiteral("applications"), QStringLiteral("expected a list"));
        for (const Json &entry : applications) {
            if (entry.is_object())
                DiscountPreviewApplication::fromJson(entry);
        }
    }
    DiscountPreviewResult out;
    const Json &totals = json::member(json, "totals");
    if (!totals.is_null())
        out.totals = DiscountPreviewTotals::fromJson(totals);
    return out;
}

} // namespace kelvra
