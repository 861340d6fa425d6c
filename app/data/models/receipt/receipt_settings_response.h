#pragma once
// The receipt settings answer as the till keeps it: the settings and the branding the server
// resolved, together. Its JSON text is also the per-store cache entry.

#include "data/models/receipt/receipt_settings_model.h"

#include <QtCore/QString>

namespace kelvra {

struct ReceiptSettingsResponse {
    ReceiptSettingsModel receipt;
    ReceiptResolvedBranding resolved;

    // A part that is not a JSON object reads as its defaults.
    static ReceiptSettingsResponse fromJson(const Json &json);
    Json toJson() const;
    QString toJsonString() const;
    bool operator==(const ReceiptSettingsResponse &) const = default;
};

} // namespace kelvra
