#pragma once
// What the delivery address of an order decides without widgets: its fields, their start
// values from the order, their checks, the payload priced by the server and the rows shown
// from its preview.

#include "data/models/order_model.h"
#include "features/orders/state/order_adjustment_form.h"
#include "foundation/utils/json.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace kelvra {

struct DeliveryAddressField {
    QString key; // "first_name", ...
    QString label;
    bool required = false;
    int maxLength = 255;
};

// The ten address fields, in the dialog's and the payload's order.
const QList<DeliveryAddressField> &deliveryAddressFields();

struct DeliveryAddressDraft {
    QHash<QString, QString> values; // field key to its text
    QString country;
    std::optional<QString> countryCode;
    QString reason;
};

// The order's billing address (the order's own phone first), and its country; empty without
// one. The reason starts empty.
DeliveryAddressDraft deliveryAddressStart(const OrderModel &order);

// "Required" for an empty required field (trimmed), else none.
std::optional<QString> deliveryAddressFieldError(const DeliveryAddressField &field,
                                                 const QString &text);
// "Select a country" without a code.
std::optional<QString> deliveryAddressCountryError(const std::optional<QString> &countryCode);

// {"reason", "shipping_address": {ten keys, trimmed or null, "province_code" upper-cased,
// "country", "country_code"}}.
Json deliveryAddressPayload(const DeliveryAddressDraft &draft);

// "Add delivery address · #1042".
QString deliveryAddressTitle(const OrderModel &order);
// The preview's rows; "Refund due" only when it reads above 0. "New total" is emphasised.
QList<CorrectionPreviewRow> deliveryAddressPreviewRows(const Json &preview,
                                                       const QString &currency);
// The delivery address preview as its dialog shows it: the rows.
PreviewCommitController::ReadPreview deliveryAddressPreviewReader(QString currency);

} // namespace kelvra
