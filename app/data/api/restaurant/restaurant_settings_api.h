#pragma once
// The restaurant's own documents on the restaurant backend: the profile (name, currency, time
// zone, address, concept), the opening hours and the settings (service settings, feature
// flags, tax, tip and receipt configuration), plus the backend's receipt preview. The session
// holder keeps the selected restaurant's name, currency and time zone in step with the
// profile; the settings holder and the service profile read the rest.
//
// Every document call gives the answer body, an empty object for an answer without a body,
// and fails with FormatException for a body that is not an object. Request failures reach the
// caller unchanged.

#include "foundation/utils/json.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>

namespace kelvra {

class ApiClient;

class RestaurantSettingsApi {
public:
    explicit RestaurantSettingsApi(std::shared_ptr<ApiClient> client);

    static QString profilePath() { return QStringLiteral("/api/v1/restaurant"); }
    static QString settingsPath() { return QStringLiteral("/api/v1/restaurant/settings"); }
    static QString hoursPath() { return QStringLiteral("/api/v1/restaurant/hours"); }
    static QString receiptPreviewPath()
    {
        return QStringLiteral("/api/v1/restaurant/settings/receipt-preview");
    }
    static QString noPreviewMessage()
    {
        return QStringLiteral("The backend returned no document preview.");
    }

    QCoro::Task<Json> getProfile();
    QCoro::Task<Json> getSettings();
    QCoro::Task<Json> getHours();

    // PUT the given map unchanged as the body.
    QCoro::Task<Json> updateProfile(Json changes);
    QCoro::Task<Json> updateSettings(Json changes);
    QCoro::Task<Json> updateHours(Json hours);

    // POST {"receipt_config": config, "document": document} asking for a PDF; the bytes as
    // they came (not checked to be a PDF). An empty answer fails with AppException
    // noPreviewMessage().
    QCoro::Task<QByteArray> previewReceipt(Json receiptConfig, QString document);

private:
    std::shared_ptr<ApiClient> m_client;
};

} // namespace kelvra
