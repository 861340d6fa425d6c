#include "features/orders/state/delivery_address_form.h"

#include "data/models/customer_model.h"

using namespace Qt::StringLiterals;

namespace kelvra {

const QList<DeliveryAddressField> &deliveryAddressFields()
{
    static const QList<DeliveryAddressField> fields{
        {u"first_name"_s, u"First name"_s},
        {u"last_name"_s, u"Last name"_s},
        {u"company"_s, u"Company (optional)"_s},
        {u"address1"_s, u"Address line 1"_s, true},
        {u"address2"_s, u"Address line 2 (optional)"_s},
        {u"city"_s, u"City"_s, true},
        {u"province"_s, u"State / province (optional)"_s},
        {u"province_code"_s, u"State / province code (optional)"_s},
        {u"zip"_s, u"Postal code (optional)"_s},
        {u"phone"_s, u"Recipient phone (optional)"_s, false, 50},
    };
    return fields;
}

DeliveryAddressDraft deliveryAddressStart(const OrderModel &order)
{
    DeliveryAddressDraft draft;
    const Json billing = order.billingAddress() ? order.billingAddress()->toJson() : Json::object();
    for (const DeliveryAddressField &field : deliveryAddressFields())
        draft.values.insert(field.key,
                            json::toQString(json::member(billing, field.key.toStdString())));
    if (order.phone())
        draft.values.insert(u"phone"_s, *order.phone());
    draft.country = json::toQString(json::member(billing, "country"));
    const QString code = json::toQString(json::member(billing, "country_code"));
    if (!code.isEmpty())
        draft.countryCode = code;
    return draft;
}

std::optional<QString> deliveryAddressFieldError(const DeliveryAddressField &field,
                                                 const QString &text)
{
    if (field.required && text.trimmed().isEmpty())
        return u"Required"_s;
    return std::nullopt;
}

std::optional<QString> deliveryAddressCountryError(const std::optional<QString> &countryCode)
{
    if (!countryCode || countryCode->isEmpty())
        return u"Select a country"_s;
    return std::nullopt;
}

Json deliveryAddressPayload(const DeliveryAddressDraft &draft)
{
    Json address = Json::object();
    for (const DeliveryAddressField &field : deliveryAddressFields()) {
        QString text = draft.values.value(field.key).trimmed();
        if (field.key == u"province_code"_s)
            text = text.toUpper();
        address[field.key.toStdString()] = text.isEmpty() ? Json() : json::fromQString(text);
    }
    address["country"] = draft.country.trimmed().toStdString();
    address["country_code"] = json::fromOptionalQString(draft.countryCode);
    Json payload = Json::object();
    payload["reason"] = draft.reason.trimmed().toStdString();
    payload["shipping_address"] = std::move(address);
    return payload;
}

QString deliveryAddressTitle(const OrderModel &order)
{
    return u"Add delivery address · "_s + order.displayOrderNumber();
}

QList<CorrectionPreviewRow> deliveryAddressPreviewRows(const Json &preview, const QString &currency)
{
    const Json &before = json::member(preview, "before");
    const Json &after = json::member(preview, "after");
    QList<CorrectionPreviewRow> rows{
        {u"Current total"_s, correctionMoney(json::member(before, "total_price"), currency)},
        {u"New total"_s, correctionMoney(json::member(after, "total_price"), currency), true},
        {u"Current tax"_s, correctionMoney(json::member(before, "total_tax"), currency)},
        {u"New tax"_s, correctionMoney(json::member(after, "total_tax"), currency)},
        {u"Shipping (unchanged)"_s,
         correctionMoney(json::member(after, "total_shipping"), currency)},
        {u"Additional payment due"_s,
         correctionMoney(json::member(preview, "amount_due"), currency)},
    };
    const Json &refund = json::member(preview, "refund_due");
    std::optional<double> refundValue;
    if (refund.is_number())
        refundValue = refund.get<double>();
    else if (refund.is_string())
        refundValue = json::parseRealText(json::toQString(refund).trimmed());
    if (refundValue && *refundValue > 0)
        rows.push_back({u"Refund due"_s, correctionMoney(refund, currency)});
    return rows;
}

PreviewCommitController::ReadPreview deliveryAddressPreviewReader(QString currency)
{
    return [currency](const Json &answer) {
        return CorrectionPreview{{}, deliveryAddressPreviewRows(answer, currency), std::nullopt};
    };
}

} // namespace kelvra
