#pragma once
// The restaurant's check and receipt layout as the receipt panel edits it: the texts, choices,
// switches and logo read from the settings' "receipt_config", and the configuration sent back
// once its checks pass. The backend renders the documents; nothing here prints.

#include "data/models/restaurant/restaurant_settings_records.h"
#include "foundation/utils/json.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QPair>
#include <QtCore/QString>

#include <exception>
#include <optional>

namespace kelvra {

struct RestaurantReceiptTextKey {
    QString key;
    QString label;
    int maxLength = 0;
    int lines = 1;
    // Taken when the configuration has no value for the key.
    QString fallback;
};

struct RestaurantReceiptChoiceKey {
    QString key;
    QString label;
    // Value and how it is shown, in the drop-down's order.
    QList<QPair<QString, QString>> values;
    QString fallback;
};

struct RestaurantReceiptSwitchKey {
    QString key;
    QString label;
    bool fallback = true;
};

// In the order the panel shows them and checks their lengths.
const QList<RestaurantReceiptTextKey> &restaurantReceiptTextKeys();
const QList<RestaurantReceiptChoiceKey> &restaurantReceiptChoiceKeys();
const QList<RestaurantReceiptSwitchKey> &restaurantReceiptSwitchKeys();

// Empty, or https with a host.
bool restaurantReceiptQrLinkAccepted(const QString &trimmed);

struct RestaurantReceiptPayload {
    std::optional<Json> config;
    // Why nothing may be sent; empty when `config` is set.
    QString refusal;
};

struct RestaurantReceiptSettingsForm {
    QMap<QString, QString> texts;
    QMap<QString, QString> choices;
    std::optional<QString> logoDataUri;
    QMap<QString, bool> visibility;

    // Missing texts and choices take their fallbacks, and so do switches.
    static RestaurantReceiptSettingsForm fromConfig(const RestaurantReceiptConfig &config);
    // The QR link first, then each text's length in table order.
    RestaurantReceiptPayload payload() const;

    static QString qrLinkRefusal()
    {
        return QStringLiteral("Use an HTTPS URL for the custom QR link.");
    }
};

// A chosen logo file: its data URI, or the refusal to show.
struct RestaurantReceiptLogo {
    std::optional<QString> dataUri;
    QString refusal;
};

inline constexpr qsizetype kRestaurantReceiptLogoMaxBytes = 262'144;
inline constexpr int kRestaurantReceiptLogoMaxSide = 2048;

// Judged by the bytes (PNG or JPEG signature), never by the file's name; its first frame
// must decode.
RestaurantReceiptLogo restaurantReceiptLogo(const QByteArray &bytes);
// Whether a stored data URI decodes to an image.
bool restaurantReceiptLogoDecodes(const QString &dataUri);

// The message of a failed save or preview: the server's field errors one per line (repeats
// dropped), else its message, else the failure's own text.
QString restaurantReceiptFailureMessage(std::exception_ptr failure);

} // namespace kelvra
