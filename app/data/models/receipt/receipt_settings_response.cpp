#include "data/models/receipt/receipt_settings_response.h"

namespace kelvra {

namespace {

Json receiptResponsePart(const Json &json, const char *key)
{
    const Json &part = json::member(json, key);
    return part.is_object() ? part : Json::object();
}

} // namespace

ReceiptSettingsResponse ReceiptSettingsResponse::fromJson(const Json &json)
{
    return ReceiptSettingsResponse{
        ReceiptSettingsModel::fromJson(receiptResponsePart(json, "receipt")),
        ReceiptResolvedBranding::fromJson(receiptResponsePart(json, "resolved"))};
}

Json ReceiptSettingsResponse::toJson() const
{
    Json out = Json::object();
    out["receipt"] = receipt.toJson();
    out["resolved"] = resolved.toJson();
    return out;
}

QString ReceiptSettingsResponse::toJsonString() const
{
    return QString::fromUtf8(json::dump(toJson()));
}

} // namespace kelvra
